// Placeholder until this module is built.
#include "run/run_driver.h"
#include "run/run_context.h"
#include "run/dialog.h"

void fatalError(RunContext& ctx, char code) { ctx.fatalCode = code; throw RunEnded{RunEnded::Fatal}; }
void cancelRun(RunContext&) { throw RunEnded{RunEnded::Cancelled}; }
void finishRun(RunContext&) { throw RunEnded{RunEnded::Finished}; }
int closeRun(RunContext&, RunEnded::How how) { return how == RunEnded::Finished ? 0 : 1; }
void mainPass(RunContext& ctx) { fatalError(ctx, 'K'); }
int runReformatter(RunContext& ctx) { try { runDialog(ctx); mainPass(ctx); } catch (const RunEnded& e) { return closeRun(ctx, e.how); } }
int runProgram(Variant) { return 0; }
