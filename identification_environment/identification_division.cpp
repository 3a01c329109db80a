// Placeholder until this module is built.
#include "identification_environment/identification_division.h"
#include "run/run_driver.h"

void identificationDivision(RunContext& ctx) { fatalError(ctx, 'K'); }
void writeIdentificationBlock(RunContext&) {}
