// The programs' console: keys from standard input, the screen drawn on
// standard output as an ANSI screen when that is a terminal, as a plain
// transcript otherwise.
#include <signal.h>
#include <unistd.h>

#include <memory>

#include "run/console.h"
#include "run/keyboard_stdin.h"
#include "run/screen_console.h"
#include "run/screen_renderers.h"
#include "run/terminal.h"

namespace {

struct ScreenRows {
  bool terminal;
  int rows;
};

ScreenRows probeScreen() {
  ScreenRows s{};
  s.terminal = isTerminal(STDOUT_FILENO, &s.rows);
  if (!s.terminal) signal(SIGPIPE, SIG_IGN);  // a closed transcript reader must not end the run
  return s;
}

// The parts, built before the console that uses them and gone after it.
struct StandardParts {
  StandardParts()
      : screen(probeScreen()),
        session(STDIN_FILENO, screen.terminal ? STDOUT_FILENO : -1, screen.rows),
        bytes(STDIN_FILENO, session.rawKeyboard()),
        keys(bytes),
        sink(STDOUT_FILENO),
        ansi(sink, screen.rows),
        transcript(sink) {}
  ScreenRenderer& renderer() { return screen.terminal ? static_cast<ScreenRenderer&>(ansi) : transcript; }

  ScreenRows screen;
  TerminalSession session;
  StdinBytes bytes;
  KeyDecoder keys;
  FdSink sink;
  AnsiRenderer ansi;
  TranscriptRenderer transcript;
};

class StandardConsole : private StandardParts, public ScreenConsole {
 public:
  StandardConsole() : StandardParts(), ScreenConsole(keys, renderer()) {}
  ~StandardConsole() override { finish(); }
  void finish() override {
    ScreenConsole::finish();
    sink.flush();
    session.screenLeft();
    session.restore();
  }
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() { return std::make_unique<StandardConsole>(); }
