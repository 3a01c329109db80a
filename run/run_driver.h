// Run driver: one run from the dialog to the exit. After the dialog it walks
// the lines before the Identification Division header (or, in Procedure-
// Division-only mode, every line before the Procedure Division header) and
// hands over to the division modules, which pass control on and never return.
//
// The three ends of a run (fatalError, cancelRun, finishRun) leave the
// division code by throwing RunEnded; runReformatter catches it and performs
// closeRun. A RecordFileFailure ends the program at once with the layer's
// message and nothing flushed.
//
// Console texts at the end: "ZR611 Finished." after a normal end or a cancel,
// "ZR611 Terminating With Error(s)." after a fatal error or when an error
// block was written ("ZR612 ..." in zr612). Exit status: 0 finished, 1 fatal
// error / error block / file failure, 2 cancelled. The XREF report is offered
// only after finishRun, with the answer "Y" and no error block.
#pragma once

#include "files/host_file_system.h"
#include "run/console.h"
#include "run/run_options.h"

struct RunContext;

struct RunEnded {
  enum How { Finished, Fatal, Cancelled } how;
};

// Writes currentCard unnumbered and "TERMINATING WITH ERROR " with the code
// in column 24, then ends the run.
[[noreturn]] void fatalError(RunContext& ctx, char code);
// Ends the run at once; nothing more is written.
[[noreturn]] void cancelRun(RunContext& ctx);
// Lays out pending statements, writes the closing lines ending with
// "END-OF-SOURCE-LISTING.", closes the work file (erased unless the report
// is due) and ends the run.
[[noreturn]] void finishRun(RunContext& ctx);
// Extended dialect: pass 2 of one program has ended before the end of the
// input (currentCard holds the next program's Identification Division
// header, or the END PROGRAM line that ended it). Writes the line left in
// hand, copies END PROGRAM and comment lines, and starts the next program
// with run state of its own (Identification block, labels); at the end of
// the input it ends the run as finishRun does.
[[noreturn]] void nextProgram(RunContext& ctx);
// The closing sequence: closes FILE1/FILE3 if open, runs the report when
// due, shows the final message; returns the exit status.
int closeRun(RunContext& ctx, RunEnded::How how);

// Main pass after the dialog: pre-Identification loop or the copy loop of
// Procedure-Division-only mode, then the divisions. Ends by throwing RunEnded.
[[noreturn]] void mainPass(RunContext& ctx);

// The whole run on an already built context: dialog, main pass, closing.
int runReformatter(RunContext& ctx);
// Program entry: builds the console and the context for the variant.
int runProgram(Variant variant);
