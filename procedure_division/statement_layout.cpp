// Placeholder until this module is built.
#include "procedure_division/statement_layout.h"

#include "run/run_context.h"

void layOutStatementText(RunContext&, const char*, int) {}
