// Placeholder until this module is built.
#include "data_division/data_entry.h"
#include "run/run_context.h"

void formatDataEntry(RunContext& ctx) { parseDataEntry(ctx); writeDataEntry(ctx); }
void parseDataEntry(RunContext&) {}
void writeDataEntry(RunContext&) {}
