// Placeholder until this module is built.
#include "identification_environment/environment_division.h"
#include "run/run_driver.h"

void environmentDivision(RunContext& ctx) { fatalError(ctx, 'K'); }
