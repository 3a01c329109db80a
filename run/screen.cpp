/*
 * Holds the screen as a character grid in which setCursor clamps a position outside it and put
 * ignores one, so write can index the cursor's row unchecked.
 */
#include "run/screen.h"

#include <algorithm>
#include <cstring>

Screen::Screen() { std::memset(cells_, ' ', sizeof cells_); }

void Screen::scrollUp() {
  // The source and target rows overlap, which memmove allows and memcpy does not.
  std::memmove(cells_[0], cells_[1], sizeof(cells_[0]) * (kScreenRows - 1));
  std::memset(cells_[kScreenRows - 1], ' ', kScreenColumns);
}

void Screen::setCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 0, kScreenRows - 1);
  cursorColumn_ = std::clamp(column, 0, kScreenColumns - 1);
}

void Screen::write(std::string_view text) {
  int column = cursorColumn_;
  for (char ch : text) {
    if (column >= kScreenColumns) break;
    cells_[cursorRow_][column++] = ch;
  }
  // From column 78, "ABC" stores A and B, and the cursor stops at 79.
  cursorColumn_ = std::min(column, kScreenColumns - 1);
}

void Screen::put(int row, int column, char ch) {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return;
  cells_[row][column] = ch;
}

std::string_view Screen::trimmedRow(int r) const {
  int n = kScreenColumns;
  while (n > 0 && cells_[r][n - 1] == ' ') --n;
  return std::string_view(cells_[r], static_cast<std::size_t>(n));
}
