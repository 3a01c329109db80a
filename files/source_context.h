// The source layer's part of a run: the options and files every module
// reads through, the line reader's and writer's state, and the entry
// gatherer's buffer. One object for the whole run; the division contexts
// build on it (IdentEnvContext, DataContext, ProcedureContext) and the run
// driver's RunContext holds them all, so that nothing is allocated while a
// run goes on.
#pragma once

#include <cstdint>

#include "decimal/decimal_field.h"
#include "files/card_image.h"
#include "files/console.h"
#include "files/host_file_system.h"
#include "files/record_file.h"
#include "files/run_options.h"

// The files of a run: the input source, the work file, the output source.
constexpr FileNumber kInputFile = FileNumber::File1;
constexpr FileNumber kWorkFile = FileNumber::File2;
constexpr FileNumber kOutputFile = FileNumber::File3;

constexpr int kEntryBufferSize = 10000;

struct EntryBuffer {
  // Room for one line beyond the limit: the limit is tested before each line.
  char text[kEntryBufferSize + 80];
  int position = 0;      // next write index
  bool complete = true;  // entryComplete: the next line starts a new entry
  int end = 0;           // entryEnd: length of the completed entry's text
  bool inLiteral = false;
  char literalQuote = ' ';  // the quote character that opened the literal
};

struct SourceContext {
  SourceContext(Variant v, Console& c, HostFileSystem& fs) : variant(v), console(c), files(fs) {}
  SourceContext(const SourceContext&) = delete;
  SourceContext& operator=(const SourceContext&) = delete;

  bool is612() const { return variant == Variant::Zr612; }

  Variant variant;
  Console& console;
  RecordFiles files;
  RunOptions options;

  // Line reader and writer.
  CardImage currentCard;
  bool endOfInput = false;
  // How many columns readCard moved the line in currentCard to the left to
  // bring its area-A text to column 8; the columns it emptied at the line's
  // end are no text of the line.
  int shiftedColumns = 0;
  // Extended dialect: an EJECT line read outside the Procedure Division waits
  // here for the next line, which the Procedure Division header is (it
  // brings an EJECT line of its own, and the EJECT is dropped) or is not
  // (the EJECT is written before that line is delivered).
  bool ejectHeld = false;
  CardImage heldEject;
  // Extended dialect: the line as it stands in the source (its letters
  // outside literals are delivered in upper case in currentCard), and the
  // quote of a literal left open at the end of the last line read.
  CardImage sourceCard;
  char readerLiteral = ' ';
  RecordStatus inputStatus = RecordStatus::Ready;
  // Input lines read so far (blank, EJECT and SKIP lines included): the
  // line number of currentCard in the input file.
  long inputLineNumber = 0;
  OutputLine outputLine;
  std::uint64_t sequenceCounter = 0;  // lines written with a sequence number

  // Entry gatherer.
  EntryBuffer entry{};
};
