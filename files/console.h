// Console: the 25-row, 80-column text screen and the keyboard, with the
// dialog primitives every module uses (showMessage, writeAt, acceptField,
// keyWaiting, readKey) and the record layer's two-line failure report.
//
// Promise to callers: none of the primitives fails. acceptField returns false
// only when the keyboard has ended (standard input closed) before anything was
// typed at the question; characters typed before the end count as an answer.
#pragma once

#include <string_view>

struct Key {
  enum Kind {
    Character,  // a printable or control character in `ch`
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Tab,
    Escape,
    NoIdentity,  // a character entered without a key identity (ignored)
    EndOfInput,  // the keyboard has ended
  };
  Kind kind = Character;
  char ch = 0;
};

class Console {
 public:
  virtual ~Console() = default;
  // Scrolls the screen up one row and writes text at row 23, column 0.
  virtual void showMessage(std::string_view text) = 0;
  // Writes text at row, column without scrolling.
  virtual void writeAt(int row, int column, std::string_view text) = 0;
  // Lets the user edit answer[0..length] (answer has 30 positions) in the
  // field at row, column. Returns false when input ended with nothing typed.
  virtual bool acceptField(char* answer, int row, int column, int length) = 0;
  // True when a key is waiting; never blocks.
  virtual bool keyWaiting() = 0;
  virtual Key readKey() = 0;
  // The record layer's end: message on row 24 after a scroll, then another
  // scroll and "Program Terminated By WK305 (QSAM)".
  virtual void showFailure(std::string_view message) = 0;
  // Leaves the screen (transcript flushed, terminal restored). Call it once
  // at every end of the program; further calls do nothing, and destroying
  // the standard console finishes it too.
  virtual void finish() = 0;
};
