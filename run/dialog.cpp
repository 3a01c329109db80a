// Placeholder until this module is built.
#include "run/dialog.h"
#include "run/run_context.h"

void runDialog(RunContext&) {}
