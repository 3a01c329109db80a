// Placeholder until this module is built.
#include "data_division/file_section.h"
#include "run/run_driver.h"

void fileSection(RunContext& ctx) { fatalError(ctx, 'K'); }
