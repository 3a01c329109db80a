// Screen model: the 25-row, 80-column text screen as a plain character grid
// with a cursor, and the renderer interface through which it reaches a real
// device (an ANSI terminal or a plain transcript).
//
// Promise to callers: every operation stays inside rows 0-24 and columns
// 0-79 whatever it is given; text that would run past column 79 is cut.
// The model never talks to a device itself; the console tells its renderer
// after each scroll and after each change it wants shown.
#pragma once

#include <string_view>

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

class Screen {
 public:
  Screen();

  // Moves every row up by one; the new bottom row (24) is blank.
  void scrollUp();
  // Puts the cursor at the position (clamped to the screen).
  void setCursor(int row, int column);
  // Writes text from the cursor onward on the cursor's row; the cursor ends
  // after the text (at most on column 79).
  void write(std::string_view text);
  // Puts one character at the position without moving the cursor.
  void put(int row, int column, char ch);

  char at(int row, int column) const { return cells_[row][column]; }
  // The 80 characters of a row.
  std::string_view row(int r) const { return std::string_view(cells_[r], kScreenColumns); }
  // The row with trailing blanks removed (empty when the row is blank).
  std::string_view trimmedRow(int r) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

 private:
  char cells_[kScreenRows][kScreenColumns];
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

// A device that shows the screen model.
class ScreenRenderer {
 public:
  virtual ~ScreenRenderer() = default;
  // The model has just scrolled up by one row: the row that left row 23 is
  // now row 22.
  virtual void scrolled(const Screen& screen) = 0;
  // The model has changed (text, cursor); show it as it now stands.
  virtual void present(const Screen& screen) = 0;
  // The program leaves the screen; called once.
  virtual void finish(const Screen& screen) = 0;
};
