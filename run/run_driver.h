// Run driver: one run from the dialog to the exit. After the dialog it walks
// the lines before the Identification Division header (or, in Procedure-
// Division-only mode, every line before the Procedure Division header) and
// hands over to the division modules, which pass control on and never return.
//
// The three ends of a run (fatalError, cancelRun, finishRun) leave the
// division code by throwing RunEnded; runProgram catches it and performs
// closeRun. A RecordFileFailure ends the program at once with the layer's
// message. Exit status: 0 finished, 1 fatal error / error block / file
// failure, 2 cancelled.
#pragma once

#include "files/host_file_system.h"
#include "run/console.h"
#include "run/run_options.h"

struct RunContext;

struct RunEnded {
  enum How { Finished, Fatal, Cancelled } how;
};

[[noreturn]] void fatalError(RunContext& ctx, char code);
[[noreturn]] void cancelRun(RunContext& ctx);
[[noreturn]] void finishRun(RunContext& ctx);
// The closing sequence; returns the exit status.
int closeRun(RunContext& ctx, RunEnded::How how);

// Main pass after the dialog: pre-Identification loop or the copy loop of
// Procedure-Division-only mode, then the divisions. Ends by throwing RunEnded.
[[noreturn]] void mainPass(RunContext& ctx);

// The whole run on an already built context: dialog, main pass, closing.
int runReformatter(RunContext& ctx);
// Program entry: builds the console and the context for the variant.
int runProgram(Variant variant);
