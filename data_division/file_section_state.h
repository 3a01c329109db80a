// Working state of the FILE SECTION module kept across lines: the clause
// values of the FD or SD entry in hand (FileEntry), the entry's text as it
// is compacted line by line, the comment lines held until the entry is
// written, and where the section loop stands.
//
// The text and held-comment areas are reserved once for the run; an entry
// longer than the reserve grows them and loses nothing.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "files/card_image.h"

// The clause values of one FD or SD entry; fixed-width, blank-padded.
struct FileEntry {
  char levelIndicator[2];  // "FD" or "SD"; blank when no entry is pending
  char recordKind[1];      // "R" for REPORT IS / REPORTS ARE
  char fileName[30];
  char recordName[30];
  char minimumSize[5];
  char maximumSize[5];
  char blockRecords[4];
  char blockCharacters[4];
  char label[1];
  char recordingMode[1];

  FileEntry() { clear(); }
  void clear() { std::memset(this, ' ', sizeof *this); }
  bool pending() const { return levelIndicator[0] != ' '; }
};
// clear() blanks the whole object.
static_assert(std::is_trivially_copyable_v<FileEntry> && std::is_standard_layout_v<FileEntry>);

// Where the section loop stands.
enum class FileSectionPhase {
  NoEntry,            // before the first FD or SD entry
  Gathering,          // lines in area B are added to the entry text
  RecordDescription,  // lines in area B go to the data entry gatherer
};

// The entry text, compacted as each line is added: leading blanks skipped,
// commas and semicolons dropped, a run of blanks kept as its last blank,
// everything from the first period outside a literal on left out.
struct CompactedText {
  std::string text;
  bool started = false;       // first non-blank character met
  bool pendingBlank = false;  // a blank waits for the next character
  bool ended = false;         // the terminating period has been met
  char literalQuote = ' ';    // quote character of the open literal

  CompactedText() { text.reserve(10080); }
  void clear() {
    text.clear();
    started = pendingBlank = ended = false;
    literalQuote = ' ';
  }
};

// Extended dialect: the text of an FD or SD entry that no form took, after
// the clause it followed (0 file name, 1 record name, 2 record contains, 3
// block, 4 label, 5 recording mode), and the clauses without a rebuilt form
// (RECORD IS VARYING, LINAGE, CODE-SET, VALUE OF, BLOCK CONTAINS n TO m) as
// they stand.
struct FileEntryRest {
  static constexpr int kSlots = 6;
  std::string tails[kSlots];
  std::vector<std::string> extras;
  void clear() {
    for (std::string& t : tails) t.clear();
    extras.clear();
  }
};

struct FileSectionState {
  FileEntry entry;
  FileEntryRest rest;
  FileSectionPhase phase = FileSectionPhase::NoEntry;
  // Set when an entry has been written, cleared by the first line of a
  // record description. Whether a 01 line gets a blank line before it is
  // decided by whether an entry is pending when it comes and no comment line
  // is held with it (a held comment stands between the entry and the record).
  bool justWritten = false;
  CompactedText entryText;
  std::vector<CardImage> heldComments;

  FileSectionState() { heldComments.reserve(32); }
};
