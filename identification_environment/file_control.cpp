// Placeholder until this module is built.
#include "identification_environment/file_control.h"
#include "run/run_driver.h"

void fileControlParagraph(RunContext& ctx) { fatalError(ctx, 'K'); }
