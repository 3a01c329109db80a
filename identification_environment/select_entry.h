// SELECT entries of the FILE-CONTROL paragraph: the clause values of one
// sentence (SelectEntry), the clause table that recognises them in the
// compacted text, and the layout that writes the entry in the house form.
//
// parseSelectSentence never reads outside the sentence it is given: text past
// the sentence's period reads as blanks. layOutSelectEntry writes the entry
// through writeLine: SELECT and ASSIGN on the first line from column 12, then
// one clause per line, each two columns right of the one before, each ended
// by a comma, or by a period after the last present clause.
#pragma once

#include <string>
#include <vector>

#include "identification_environment/ident_env_state.h"

struct IdentEnvContext;

// Room for a word: a quoted word is kept whole and a literal never spans more
// than one source line's 65 characters.
constexpr int kSelectWordRoom = 72;

struct SelectWord {
  char text[kSelectWordRoom];
  bool present() const { return text[0] != ' '; }
  // Length up to the last non-blank character.
  int length() const;
};

struct SelectEntry {
  SelectWord fileName;        // 30
  bool optional;              // SELECT OPTIONAL
  SelectWord assignment;      // 25
  char organization;          // first letter of the organization word
  SelectWord fileStatus;      // 30
  char multiple;              // "R" reel, "U" unit
  char access;                // first letter of the access-mode word
  char processing;            // "X" when PROCESSING was given
  SelectWord recordKey;       // 30
  SelectWord nominalKey;      // 30, NOMINAL KEY or SYMBOLIC KEY
  SelectWord actualKey;       // 30
  char reserve;               // first character of the RESERVE word
  SelectWord fileLimit;       // 30
  SelectWord upperFileLimit;  // 30, after THRU in FILE-LIMITS
  SelectWord trackArea;       // 30
  SelectWord trackLimit;      // 5
  // Extended dialect: the text after each clause that no form took, in
  // source order (slot 0 after the file name, 1 after the assignment, 2..13
  // after the clauses from organization on), and the clauses without a
  // rebuilt form (RELATIVE KEY, ALTERNATE RECORD KEY, RECORD DELIMITER,
  // PADDING CHARACTER, LOCK MODE, RESERVE, ...) as they stand, each with the
  // text that followed it.
  static constexpr int kTailSlots = 14;
  std::string tails[kTailSlots];
  std::vector<std::string> extras;

  SelectEntry() { clear(); }
  void clear();
};

// A sentence of the compacted text: from index `first` to `end`, the index of
// the period that ended it (a blank in the text).
struct SentenceText {
  const char* text;
  int first;
  int end;
  const LiteralSpan* literals;  // all spans of the paragraph, ascending
  int literalCount;
  char quoteChar;
  bool extended = false;  // forms only at word starts; nothing dropped
};

// Blanks `entry` and fills it from the clauses recognised in the sentence.
void parseSelectSentence(const SentenceText& sentence, SelectEntry& entry);

// Writes the entry through writeLine (uses ctx.outputLine and textEnd).
void layOutSelectEntry(IdentEnvContext& ctx, const SelectEntry& entry);

// Packs the entry at the end of `to`: its letters, then each word as a
// length and the characters up to its last non-blank one.
void packSelectEntry(const SelectEntry& entry, PackedEntries& to);
// Unpacks the entry that begins at `from` (as packSelectEntry left it) and
// returns where the next one begins.
const char* unpackSelectEntry(const char* from, SelectEntry& entry);
