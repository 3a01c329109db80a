// Placeholder until this module is built.
#include "procedure_division/xref_report.h"
#include "run/run_context.h"

void writeXrefReport(RunContext&) {}
