// The console over a screen model, a key source and a renderer: the dialog
// primitives (showMessage, writeAt, acceptField), the keyboard check, the
// record layer's failure report and the finish of the screen.
//
// Promise to callers: the model always holds what the user would see; the
// renderer is told after every scroll and shown every change before the
// console waits for a key. acceptField keeps the cursor on positions 1 to
// length + 1 of the field and changes only those positions of the answer.
#pragma once

#include "run/console.h"
#include "run/keyboard.h"
#include "run/screen.h"

class ScreenConsole : public Console {
 public:
  ScreenConsole(KeySource& keys, ScreenRenderer& renderer) : keys_(keys), renderer_(renderer) {}
  ~ScreenConsole() override;

  void showMessage(std::string_view text) override;
  void writeAt(int row, int column, std::string_view text) override;
  bool acceptField(char* answer, int row, int column, int length) override;
  bool keyWaiting() override;
  Key readKey() override;
  void showFailure(std::string_view message) override;
  void finish() override;

  const Screen& screen() const { return screen_; }

 private:
  void scroll();

  KeySource& keys_;
  ScreenRenderer& renderer_;
  Screen screen_;
  bool finished_ = false;
};
