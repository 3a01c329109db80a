// Placeholder until this module is built.
#include "procedure_division/procedure_scan.h"
#include "procedure_division/paragraph_table.h"
#include "run/run_driver.h"

void scanProcedureDivision(RunContext& ctx) { fatalError(ctx, 'K'); }
void labelText(const RunContext&, const ParagraphEntry&, char (&label)[6]) { for (char& c : label) c = ' '; }
