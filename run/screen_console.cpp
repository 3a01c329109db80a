/*
 * Runs the console on a screen model: each output changes the model first and then has the
 * renderer show it. acceptField edits the caller's answer and its echo in the model together,
 * redrawing before it waits for each key. finish() reaches the renderer once, whether called
 * directly or by the destructor.
 */
#include "run/screen_console.h"

#include <algorithm>

namespace {
constexpr int kMessageRow = 23;
constexpr int kBottomRow = 24;
constexpr int kAnswerArea = 30;
constexpr std::string_view kTerminatedText = "Program Terminated By WK305 (QSAM)";
}  // namespace

ScreenConsole::~ScreenConsole() { finish(); }

void ScreenConsole::scroll() {
  screen_.scrollUp();
  renderer_.scrolled(screen_);
}

void ScreenConsole::showMessage(std::string_view text) {
  scroll();
  screen_.setCursor(kMessageRow, 0);
  screen_.write(text);
  renderer_.present(screen_);
}

void ScreenConsole::writeAt(int row, int column, std::string_view text) {
  screen_.setCursor(row, column);
  screen_.write(text);
  renderer_.present(screen_);
}

// The answer is edited in place and never cleared, so positions not typed keep what the caller put
// there.
bool ScreenConsole::acceptField(char* answer, int row, int column, int length) {
  // Keep the field and its extra position inside the screen row and inside
  // the 30-position answer area.
  column = std::clamp(column, 0, kScreenColumns - 2);
  // A column of at most 78 keeps the upper bound at 1 or more, as clamp requires. At column 60 the
  // bound is 19, and position 20 is column 79.
  length = std::clamp(length, 1, std::min(kAnswerArea - 1, kScreenColumns - 1 - column));
  int position = 1;  // 1 .. length + 1
  bool typed = false;
  for (;;) {
    screen_.setCursor(row, column + position - 1);
    renderer_.present(screen_);
    Key key = keys_.readKey();
    switch (key.kind) {
      case Key::EndOfInput: return typed;  // what was typed counts as an answer
      case Key::Enter: return true;
      case Key::Backspace:
      case Key::Left:
        if (position > 1) --position;
        break;
      case Key::Right:
        if (position <= length) ++position;
        break;
      // Blanks the character before the cursor and steps onto it, while Backspace only moves.
      case Key::Delete:
        if (position > 1) {
          --position;
          answer[position - 1] = ' ';
          screen_.put(row, column + position - 1, ' ');
          typed = true;
        }
        break;
      case Key::Character:
        // At position length + 1 the character goes to answer[length] and the position stays, so
        // the next one replaces it.
        if (key.ch >= ' ' && key.ch <= '~') {
          answer[position - 1] = key.ch;
          screen_.put(row, column + position - 1, key.ch);
          typed = true;
          if (position <= length) ++position;
        }
        break;
      case Key::Tab:
      case Key::Escape:
      case Key::NoIdentity: break;
    }
  }
}

bool ScreenConsole::keyWaiting() { return keys_.keyWaiting(); }

Key ScreenConsole::readKey() { return keys_.readKey(); }

void ScreenConsole::showFailure(std::string_view message) {
  scroll();
  screen_.setCursor(kBottomRow, 0);
  screen_.write(message);
  // Lifts the message to row 23, freeing the bottom row for the closing text.
  scroll();
  screen_.setCursor(kBottomRow, 0);
  screen_.write(kTerminatedText);
  renderer_.present(screen_);
}

void ScreenConsole::finish() {
  if (finished_) return;
  finished_ = true;
  renderer_.finish(screen_);
}
