// Placeholder until this module is built.
#include "data_division/data_division.h"
#include "run/run_driver.h"

void dataDivision(RunContext& ctx) { fatalError(ctx, 'K'); }
void dataDivisionSection(RunContext& ctx) { fatalError(ctx, 'K'); }
