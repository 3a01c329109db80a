// Line tests and steps shared by the Data Division section loops.
#include "data_division/section_lines.h"

#include "data_division/data_entry.h"
#include "files/card_io.h"
#include "data_division/data_context.h"

bool isCommentLine(const CardImage& card) { return card.at(7) == '*' || card.at(7) == '/'; }

bool isPassThroughLine(const CardImage& card) {
  return isCommentLine(card) || card.has(12, "COPY ") || card.has(16, "COPY ") || card.has(12, "++") ||
         card.has(16, "++");
}

void readSectionLine(DataContext& ctx) { readRequiredCard(ctx); }

void gatherDataLine(DataContext& ctx) {
  // A new entry starts with no parsed fields left from the last one.
  if (ctx.entry.complete) ctx.dataEntry.clear();
  gatherEntryText(ctx);
  if (ctx.entry.complete) formatDataEntry(ctx);
}
