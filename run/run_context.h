// The run context: one object that owns every fixed buffer and table of a
// run (currentCard, OutputLine, EntryBuffer, WorkRecord, DataEntry, the two
// IndentTables, the ParagraphTable) and the run-wide flags. It is created once
// before the dialog and passed explicitly to every module; nothing else holds
// mutable state.
#pragma once

#include "data_division/data_entry.h"
#include "data_division/data_state.h"
#include "data_division/file_section_state.h"
#include "decimal/decimal_field.h"
#include "files/card_image.h"
#include "files/card_io.h"
#include "files/indent_table.h"
#include "files/record_file.h"
#include "identification_environment/ident_env_state.h"
#include "procedure_division/paragraph_table.h"
#include "procedure_division/procedure_state.h"
#include "procedure_division/statement_layout.h"
#include "run/console.h"
#include "run/run_options.h"

struct RunContext {
  RunContext(Variant v, Console& c, HostFileSystem& fs) : variant(v), console(c), files(fs) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  bool is612() const { return variant == Variant::Zr612; }
  // "ZR611" or "ZR612", for the console texts.
  const char* programTitle() const { return is612() ? "ZR612" : "ZR611"; }

  Variant variant;
  Console& console;
  RecordFiles files;
  RunOptions options;

  // Line reader and writer.
  CardImage currentCard;
  bool endOfInput = false;
  bool keepBlankLines = false;
  // Set by the Procedure Division scan: readCard then hands "EJECT" lines to
  // its caller as they stand instead of writing them, so that they keep their
  // place among the statements.
  bool deliverEjectLines = false;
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
  char inputStatus = ' ';
  // Input lines read so far (blank, EJECT and SKIP lines included): the
  // line number of currentCard in the input file.
  long inputLineNumber = 0;
  OutputLine outputLine;
  std::uint64_t sequenceCounter = 0;  // lines written with a sequence number

  // Work file transfer.
  WorkRecord workRecord{};
  bool endOfWork = false;
  char workStatus = ' ';

  // Entry gatherer and the parsed data description entry.
  EntryBuffer entry{};
  DataEntry dataEntry;

  // Keyword tables and paragraph labels.
  IndentTable primaryTable{};
  IndentTable auxiliaryTable{};
  IndentLookup lookup;
  ParagraphTable paragraphs{};

  // Run-wide flags.
  bool identificationWritten = false;
  bool errorsFlagged = false;

  // Per-division working state.
  IdentEnvState identEnv;
  DataDivisionState data;
  FileSectionState fileSection;
  ProcedureState procedure;
  LayoutState layout;
};
