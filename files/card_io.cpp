// Placeholder until this module is built.
#include "files/card_io.h"
#include "run/run_context.h"

void readCard(RunContext& ctx) { ctx.endOfInput = true; }
void writeLine(RunContext& ctx) { ctx.outputLine.clear(); }
void writeUnnumbered(RunContext& ctx) { ctx.outputLine.clear(); }
void copyCard(RunContext& ctx) { writeLine(ctx); }
int textEnd(const RunContext&) { return 1; }
void putWorkRecord(RunContext&) {}
void getWorkRecord(RunContext& ctx) { ctx.endOfWork = true; }
void gatherEntryText(RunContext& ctx) { ctx.entry.complete = true; }
void pollKeyboard(RunContext&) {}
