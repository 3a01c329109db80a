// Run driver: one run from the dialog to the exit. It owns the order of the
// stages: after the dialog it runs the stage loop, from the lines before the
// Identification Division header (or, in Procedure-Division-only mode, every
// line before the Procedure Division header) through the divisions to the
// end of pass 2. Each stage function returns the next stage; none calls
// another division.
//
// The ends of a run are handled here and only here (endOf): a SourceError
// raised anywhere below gets the line in hand and "TERMINATING WITH ERROR "
// with its letter in column 24 written; a RunCancelled writes nothing more;
// the normal end (Stage::End) writes the closing lines (finishRun). The
// closing sequence (closeRun) then runs as plain code. A RecordFileFailure
// ends the run at once with the layer's message and nothing flushed.
//
// Console texts at the end: "ZR611 Finished." after a normal end or a cancel,
// "ZR611 Terminating With Error(s)." after a fatal error or when an error
// block was written ("ZR612 ..." in zr612). Exit status: 0 finished, 1 fatal
// error / error block / file failure, 2 cancelled. The XREF report is offered
// only after a normal end, with the answer "Y" and no error block.
#pragma once

#include <functional>
#include <string>

#include "files/host_file_system.h"
#include "files/run_flow.h"
#include "run/console.h"
#include "run/run_options.h"

struct RunContext;

// How a run ended.
struct RunEnding {
  enum How { Finished, Fatal, Cancelled, FileFailure } how = Finished;
  char letter = ' ';    // Fatal: the source error's letter
  long line = 0;        // Fatal: the input line number it was raised at
  std::string failure;  // FileFailure: the record layer's message
  int exitStatus = 0;   // closeRun's status; 1 for a file failure
};

// The stage a run starts with: BeforeProcedure in Procedure-Division-only
// mode, else BeforeIdentification.
Stage firstStage(const RunOptions& options);
// Runs one stage, entered with the line that begins it in currentCard, and
// returns the next.
Stage runStage(RunContext& ctx, Stage stage);
// The stages from `first` up to Stage::End, then finishRun.
void runStagesFrom(RunContext& ctx, Stage first);
// Resets the run's working areas and runs the stages from the first one.
void mainPass(RunContext& ctx);

// The one handler of the ends raised while `body` runs: Finished when it
// returns, Fatal (its two lines written) for a SourceError, Cancelled for a
// RunCancelled. A RecordFileFailure passes through.
RunEnding endOf(RunContext& ctx, const std::function<void(RunContext&)>& body);

// The normal end: writes the OutputLine as it stands (a numbered blank line
// unless pass 2 left a line in hand) and "END-OF-SOURCE-LISTING.", closes
// the work file and erases it unless the report is due.
void finishRun(RunContext& ctx);
// The closing sequence: closes FILE1/FILE3 if open, runs the report when
// due, shows the final message; returns the exit status.
int closeRun(RunContext& ctx, const RunEnding& ending);

// A whole run: `start` (the dialog, or a front end's file steps), the main
// pass and the closing sequence; a file failure is shown on the console.
RunEnding runWhole(RunContext& ctx, void (*start)(RunContext&));
// The whole run of the dialog programs on an already built context.
int runReformatter(RunContext& ctx);
// Program entry: builds the console and the context for the variant.
int runProgram(Variant variant);
