// Terminal session: the keyboard terminal in raw mode (no echo, no line
// editing, keys byte by byte; Ctrl+C still ends the program, Ctrl+Z and
// Ctrl+S/Ctrl+Q arrive as plain bytes) and the screen terminal's way out.
//
// Promise to callers: the terminal is given back as it was found on every
// way out: restore() (also run by the destructor), a normal exit, and the
// signals that end the program (Ctrl+C, Ctrl+\, hang-up, termination and the
// crash signals); after restoring, a signal takes its previous course. When
// the screen is drawn on a terminal, a way out that the console did not take
// itself also moves the cursor under the screen and resets the attribute.
#pragma once

class TerminalSession {
 public:
  // keyboardFd: put in raw mode when it is a terminal. screenFd: the ANSI
  // screen's terminal, or -1; screenRows: that terminal's height.
  TerminalSession(int keyboardFd, int screenFd, int screenRows);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool rawKeyboard() const { return raw_; }
  // The console has drawn its own way out of the screen.
  void screenLeft();
  // Gives the terminal back (idempotent).
  void restore();

 private:
  bool raw_ = false;
};

// True when the descriptor is a terminal; rows gets its height (0 unknown).
bool isTerminal(int fd, int* rows = nullptr);
