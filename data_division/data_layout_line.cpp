// Placing rules of the data description entry layout: keywords, names,
// separators and the period, with the line breaks they need.
#include <algorithm>

#include "data_division/data_context.h"
#include "data_division/data_layout.h"
#include "files/card_io.h"

DataLayout::DataLayout(DataContext& ctx, int column, int clauseColumn)
    : ctx_(ctx), line_(ctx.outputLine), c_(column), clauseColumn_(clauseColumn) {}

char DataLayout::at(int column) const { return column >= 1 && column <= kOutputColumns ? line_.at(column) : ' '; }

void DataLayout::blankAt(int column) {
  if (column >= 1 && column <= kOutputColumns) line_.at(column) = ' ';
}

bool DataLayout::lineEmpty() const { return line_.blank(7, kLastTextColumn); }

void DataLayout::emitLine() {
  writeLine(ctx_);
  ++linesWritten_;
}

void DataLayout::startClauseLine() {
  emitLine();
  c_ = clauseColumn_;
}

void DataLayout::writeLineAsItStands() { emitLine(); }

void DataLayout::newLine() {
  if (!lineEmpty()) emitLine();
  c_ = clauseColumn_;
}

void DataLayout::breakLineAtWord() {
  blankAt(kLastTextColumn);
  for (int col = kLastTextColumn - 1; col >= 1 && at(col) != ' '; --col) blankAt(col);
  newLine();
}

void DataLayout::continueLiteralLine() {
  emitLine();
  line_.at(7) = '-';
  int quoteAt = std::clamp(quoteColumn_, 8, kLastTextColumn);
  line_.at(quoteAt) = literalQuote_ != ' ' ? literalQuote_ : ctx_.options.quoteChar;
  c_ = quoteAt + 1;
}

void DataLayout::putText(std::string_view text) {
  int n = static_cast<int>(text.size());
  if (c_ + n - 1 > kLastTextColumn) newLine();
  if (c_ + n - 1 <= kLastTextColumn) {
    line_.put(c_, text);
    c_ += n;
    return;
  }
  // Longer than the room even on a fresh line: break at its blanks.
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string_view::npos) to = text.size();
    std::string_view word = text.substr(from, to - from);
    if (from > 0) ++c_;
    if (c_ + static_cast<int>(word.size()) - 1 > kLastTextColumn) newLine();
    line_.put(c_, word);
    c_ += static_cast<int>(word.size());
    from = to + 1;
  }
}

void DataLayout::putKeywordBeforeText(std::string_view keyword) {
  int n = static_cast<int>(keyword.size());
  // The value's first character must find room by column 71.
  if (c_ + n + 1 > kLastTextColumn - 1) newLine();
  putText(keyword);
  skip();
}

void DataLayout::placeWord(const char* word, int n, int lastAllowed) {
  if (c_ + n - 1 > lastAllowed) {
    if (!lineEmpty()) {
      if (c_ <= kLastTextColumn - 1) {
        // Written up to column 71, then taken off the line again.
        for (int i = 0; c_ + i <= kLastTextColumn - 1; ++i) line_.at(c_ + i) = word[i];
        breakLineAtWord();
      } else {
        newLine();
      }
    }
    // Too long even for a fresh line: start far enough left to end by 71.
    if (c_ + n - 1 > lastAllowed) c_ = std::max(kLeftmostShift, std::min(c_, kLastTextColumn - n));
  }
  for (int i = 0; i < n; ++i) line_.at(c_ + i) = word[i];
  c_ += n;
}

static int fieldWordLength(const char* field, int width) {
  int n = 0;
  while (n < width && field[n] != ' ') ++n;
  return n;
}

void DataLayout::putName(const char* field, int width) {
  int n = fieldWordLength(field, width);
  if (n > 0) placeWord(field, n, kLastTextColumn - 2);
}

void DataLayout::putNameAfterKeyword(const char* field, int width) {
  int n = fieldWordLength(field, width);
  if (n > 0) placeWord(field, n, kLastTextColumn - 1);
}

void DataLayout::putSeparator() {
  if (c_ > kLastTextColumn) newLine();
  line_.at(c_) = ',';
  c_ += 2;
}

void DataLayout::putPeriodAndWrite() {
  if (c_ > kLastTextColumn) newLine();
  line_.at(c_) = '.';
  emitLine();
}
