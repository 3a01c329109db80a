// The stages of a run and the ends that cut one short.
//
// Every stage function of a division is entered with the line that begins
// its stage in currentCard and returns the stage that follows, with the line
// that begins that one still in currentCard; only the run driver knows the
// order and calls the stage functions.
//
// A run that cannot go on raises one of two values as an exception, from
// wherever it is found (deep in the reader or the entry gatherer as much as
// in a division's loop), and the run driver alone catches them:
// - SourceError: a source line that cannot stand where it is; the driver
//   writes the line in hand and the "TERMINATING WITH ERROR" line.
// - RunCancelled: Esc at a keyboard poll, or a cancelling dialog answer.
// A failure of the record layer arrives as its own RecordFileFailure.
#pragma once

enum class Stage {
  BeforeIdentification,  // lines before the Identification Division header
  BeforeProcedure,       // Procedure-Division-only mode: lines up to its header
  Identification,        // entered with the ID/IDENTIFICATION DIVISION header
  Environment,           // ENVIRONMENT DIVISION header
  DataDivision,          // DATA DIVISION header
  FileSection,           // FILE SECTION. header
  WorkingStorage,        // WORKING-STORAGE SECTION. header
  Linkage,               // LINKAGE SECTION. header
  ReportSection,         // REPORT SECTION. header
  CommunicationSection,  // COMMUNICATION SECTION. header
  ProcedureScan,         // PROCEDURE DIVISION header: pass 1
  ProcedureLayout,       // the work file complete: pass 2
  NextProgram,           // extended dialect: pass 2 done, a further program
                         // follows (its ID DIVISION header or the END
                         // PROGRAM line that ended the last one in hand)
  End,                   // the work file laid out: the normal end
};

struct SourceError {
  char letter;  // the one-letter code
  long line;    // the input line number of currentCard when it was raised
};

struct RunCancelled {};
