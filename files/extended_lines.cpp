// COPY statements and area-A level numbers of the extended dialect.
#include "files/extended_lines.h"

#include "files/card_io.h"
#include "files/source_context.h"

void CopyStatementScan::line(const CardImage& card) {
  if (card.at(7) == '*' || card.at(7) == '/') return;
  for (int column = 8; column <= 72 && !ended; ++column) {
    char c = card.at(column);
    char next = column < 72 ? card.at(column + 1) : ' ';
    if (quote != ' ') {
      if (c == quote) quote = ' ';
    } else if (c == '=' && next == '=') {
      pseudoText = !pseudoText;
      ++column;
    } else if (pseudoText) {
      // periods inside pseudo-text end nothing
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '.' && next == ' ') {
      ended = true;
    }
  }
  // A literal left open at the end of its line ends there.
  quote = ' ';
}

bool beginsCopyStatement(const CardImage& card) {
  if (card.at(7) != ' ') return false;
  int column = 8;
  while (column <= 72 && card.at(column) == ' ') ++column;
  return column <= 68 && card.has(column, "COPY ");
}

void copyStatementThrough(SourceContext& ctx) {
  CopyStatementScan scan;
  scan.line(ctx.currentCard);
  copyCard(ctx);
  while (!scan.ended) {
    readCard(ctx);
    if (ctx.endOfInput) return;
    scan.line(ctx.currentCard);
    copyCard(ctx);
  }
}

int levelNumberAt8(const CardImage& card) {
  auto digit = [&](int column) { return card.at(column) >= '0' && card.at(column) <= '9'; };
  if (!digit(8)) return 0;
  if (card.at(9) == ' ') return card.at(8) - '0';
  if (digit(9) && card.at(10) == ' ') return (card.at(8) - '0') * 10 + (card.at(9) - '0');
  return 0;
}
