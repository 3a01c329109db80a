// The value text of a data description entry: a VALUE clause's literal or
// word, or the condition values of a level-88 entry, written character by
// character. Literals run from one quote character to the next; a literal
// that reaches column 72 is continued on the next line with a hyphen in
// column 7 and a quote under its opening quote. A literal never opens in
// column 71 nor closes in column 72 when it can move whole to the next line,
// and a word outside literals is moved whole rather than split.
#include "data_division/data_context.h"
#include "data_division/data_layout.h"
#include "files/extended_lines.h"

void DataLayout::putValueText(const char* text, int length) {
  const char quote = ctx_.options.quoteChar;
  // The extended dialect opens a literal at either quote character; it
  // closes at the one that opened it.
  const bool eitherQuote = isExtended(ctx_.options);
  char open = quote;
  auto at = [&](int i) { return i >= 0 && i < length ? text[i] : ' '; };

  bool inLiteral = false;
  // The last blank outside a literal: its place in the text, its column and
  // the line it was written on. At the start: just before the text.
  int breakIndex = -1;
  int breakColumn = c_ - 1;
  int breakLine = linesWritten_;

  // Goes back to the last blank: the line is blanked from its column on and
  // written, and the text after it is written again on the next line.
  auto goBack = [&](int& i) {
    for (int col = breakColumn; col <= kLastTextColumn; ++col) blankAt(col);
    inLiteral = false;
    newLine();
    i = breakIndex + 1;
  };

  bool first = true;
  for (int i = 0;;) {
    if (!first) {
      if (i >= length) return;
      if (!inLiteral && at(i) == ' ' && at(i + 1) == ' ') return;
    }
    first = false;
    char ch = at(i);
    if (eitherQuote && inLiteral && ch == open && at(i + 1) == open) {
      // Extended dialect: a doubled quote is one character of the literal
      // and is never split over two lines.
      if (c_ + 1 > kLastTextColumn) continueLiteralLine();
      line_.at(c_++) = ch;
      line_.at(c_++) = ch;
      i += 2;
      if (c_ > kLastTextColumn) continueLiteralLine();
      continue;
    }
    if (!inLiteral && eitherQuote && (ch == '\'' || ch == '"')) open = ch;
    if (ch == open) {
      quoteColumn_ = c_;
      literalQuote_ = open;
      inLiteral = !inLiteral;
    } else if (ch == ' ' && !inLiteral) {
      breakIndex = i;
      breakColumn = c_;
      breakLine = linesWritten_;
    }
    line_.at(c_) = ch;
    ++c_;
    if (c_ < kLastTextColumn) {
      ++i;
      continue;
    }
    if (c_ > kLastTextColumn) {
      // A character took column 72: an open literal is continued; after a
      // closing quote the text goes on at the clause column.
      if (inLiteral) {
        continueLiteralLine();
      } else {
        newLine();
      }
      ++i;
      continue;
    }
    // The character went into column 71.
    // Going back needs the blank on this line with text before it, so that
    // the line written is not empty.
    bool breakOnThisLine = breakLine == linesWritten_ && breakColumn > 7 && !line_.blank(7, breakColumn - 1);
    if (inLiteral) {
      if ((ch == open || at(i + 1) == open) && breakOnThisLine) {
        goBack(i);
        continue;
      }
      ++i;  // the next character takes column 72 and continues the literal
      continue;
    }
    if (ch == ' ') {
      newLine();
      ++i;
      continue;
    }
    if (at(i + 1) == ' ' && at(i + 2) == ' ') return;  // the period takes column 72
    if (breakOnThisLine) {
      goBack(i);
    } else {
      newLine();
      ++i;
    }
  }
}
