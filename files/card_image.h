// Card images and the output line: fixed 80- and 110-column character areas
// addressed by 1-based column numbers, with the compare-at-column helper that
// every recognition test of the system uses and the one way of putting text
// at a column (put, putChar, ColumnCursor), which never writes outside the
// line.
#pragma once

#include <cstring>
#include <string_view>

constexpr int kCardColumns = 80;
constexpr int kOutputColumns = 110;

// The card's geometry: columns 1-6 sequence number, 7 indicator, 8-11
// area A, 12-72 area B, 73-80 identification.
constexpr int kIndicatorColumn = 7;
constexpr int kAreaAColumn = 8;
constexpr int kAreaBColumn = 12;
constexpr int kLastTextColumn = 72;
constexpr int kIdentificationColumn = 73;

template <int Columns>
struct ColumnLine {
  char text[Columns];

  ColumnLine() { clear(); }
  void clear() { std::memset(text, ' ', Columns); }
  // Column numbers count from 1.
  char& at(int column) { return text[column - 1]; }
  char at(int column) const { return text[column - 1]; }
  // True when the columns from `column` on read exactly `word`.
  bool has(int column, std::string_view word) const {
    if (column < 1 || column - 1 + static_cast<int>(word.size()) > Columns) return false;
    return std::memcmp(text + column - 1, word.data(), word.size()) == 0;
  }
  // Puts `word` from `column` on; characters that would fall outside the
  // line are left out. Returns the column after the word.
  int put(int column, std::string_view word) {
    const int end = column + static_cast<int>(word.size());
    const int first = column < 1 ? 1 : column;
    const int last = end - 1 > Columns ? Columns : end - 1;
    if (first <= last)
      std::memcpy(text + first - 1, word.data() + (first - column), static_cast<std::size_t>(last - first + 1));
    return end;
  }
  // Puts one character at `column`, unless the column lies outside the line.
  void putChar(int column, char c) {
    if (column >= 1 && column <= Columns) text[column - 1] = c;
  }
  // True when columns first..last are all blank.
  bool blank(int first, int last) const {
    for (int c = first; c <= last; ++c)
      if (text[c - 1] != ' ') return false;
    return true;
  }
};

using CardImage = ColumnLine<kCardColumns>;
using OutputLine = ColumnLine<kOutputColumns>;

// Writes text into a line from a column on, one character after another;
// characters outside the line are left out, the column still advances.
struct ColumnCursor {
  OutputLine& line;
  int column;

  void put(char c) { line.putChar(column++, c); }
  void text(std::string_view t) {
    for (char c : t) put(c);
  }
};
