// Line tests and steps shared by the Data Division section loops.
#include "data_division/section_lines.h"

#include "data_division/data_context.h"
#include "data_division/data_entry.h"
#include "files/card_io.h"

void gatherDataLine(DataContext& ctx) {
  // A new entry starts with no parsed fields left from the last one.
  if (ctx.entry.complete) ctx.dataEntry.clear();
  gatherEntryText(ctx);
  if (ctx.entry.complete) formatDataEntry(ctx);
}
