// COPY statements and area-A level numbers of the extended dialect.
#include "files/extended_lines.h"

#include <algorithm>
#include <cstring>

#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/source_context.h"

void CopyStatementScan::line(const CardImage& card) {
  if (isCommentLine(card)) return;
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
  // Copied as the source has it: a library name keeps its case.
  CopyStatementScan scan;
  for (;;) {
    scan.line(ctx.currentCard);
    std::memcpy(ctx.outputLine.text, ctx.sourceCard.text, kCardColumns);
    writeLine(ctx);
    if (scan.ended) return;
    readCard(ctx);
    if (ctx.endOfInput) return;
  }
}

int levelNumberAt8(const CardImage& card) {
  auto digit = [&](int column) { return card.at(column) >= '0' && card.at(column) <= '9'; };
  if (!digit(8)) return 0;
  if (card.at(9) == ' ') return card.at(8) - '0';
  if (digit(9) && card.at(10) == ' ') return (card.at(8) - '0') * 10 + (card.at(9) - '0');
  return 0;
}

void writeWrappedClause(SourceContext& ctx, int column, const std::string& text, char separator) {
  OutputLine& out = ctx.outputLine;
  std::string rest = text + separator;
  int at = column;
  for (;;) {
    const int room = 72 - at + 1;
    if (static_cast<int>(rest.size()) <= room) {
      out.put(at, rest);
      writeLine(ctx);
      return;
    }
    // The last blank outside a literal that leaves the piece within room.
    int cut = -1;
    char quote = ' ';
    for (int i = 0; i < static_cast<int>(rest.size()) && i <= room; ++i) {
      char c = rest[static_cast<std::size_t>(i)];
      if (quote != ' ') {
        if (c == quote) quote = ' ';
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == ' ' && i > 0) {
        cut = i;
      }
    }
    if (cut < 0) {
      // No blank to break at: a word longer than the room. Start further
      // left when that gives it room, else cut it at the margin.
      const std::size_t blank = rest.find(' ');
      const int word = static_cast<int>(blank == std::string::npos ? rest.size() : blank);
      const int left = std::max(12, 72 - word + 1);
      if (left < at) {
        at = left;
        continue;
      }
      out.put(at, rest.substr(0, static_cast<std::size_t>(room)));
      writeLine(ctx);
      rest.erase(0, static_cast<std::size_t>(room));
    } else {
      out.put(at, rest.substr(0, static_cast<std::size_t>(cut)));
      writeLine(ctx);
      rest.erase(0, static_cast<std::size_t>(cut) + 1);
    }
    at = std::min(column + 4, 60);
  }
}
