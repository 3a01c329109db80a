// Placeholder until this module is built.
#include "procedure_division/procedure_pass2.h"
#include "run/run_driver.h"

void layoutProcedureDivision(RunContext& ctx) { finishRun(ctx); }
void layOutStatements(RunContext&) {}
const ParagraphEntry* findParagraph(const RunContext&, const char (&)[7]) { return nullptr; }
