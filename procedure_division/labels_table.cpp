// Placeholder until this module is built.
#include "procedure_division/labels_table.h"
#include "run/run_context.h"

void loadLabelCodes(RunContext& ctx) { ctx.files.CLOSE(1); }
