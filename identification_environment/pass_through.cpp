/*
 * Reads the next card, treating the end of input as fatal.
 */
#include "identification_environment/pass_through.h"

#include "files/card_io.h"
#include "run/run_context.h"
#include "run/run_driver.h"

void readIdentEnvLine(RunContext& ctx) {
  readCard(ctx);
  if (ctx.endOfInput) fatalError(ctx, 'K');
}
