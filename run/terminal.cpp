/*
 * Switches the keyboard terminal to raw mode and gives the terminals back at the end of the run.
 * The session's constructor fills one process-wide record; the destructor, the exit hook and the
 * signal handler all go through restoreSaved(), which reads it. Two active flags say what is still
 * to be undone, so a repeated call does nothing.
 */
#include "run/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// What a signal handler needs to give the terminal back. A handler receives
// no argument, so this record is the one piece of state kept outside the run
// context; it is written only when a session starts and ends.
struct SavedTerminal {
  volatile std::sig_atomic_t rawActive = 0;
  volatile std::sig_atomic_t screenActive = 0;
  int keyboardFd = -1;
  termios settings{};
  int screenFd = -1;
  char leaveText[32] = {};
  int leaveLength = 0;
  bool exitHookSet = false;
  bool handlersSet = false;
  struct sigaction previous[kSignalCount] = {};
};
SavedTerminal saved;

void writeAll(int fd, const char* text, int length) {
  while (length > 0) {
    ssize_t n = ::write(fd, text, static_cast<std::size_t>(length));
    if (n <= 0) return;
    text += n;
    length -= static_cast<int>(n);
  }
}

// Async-signal-safe: only tcsetattr and write.
void restoreSaved() {
  if (saved.screenActive) {
    saved.screenActive = 0;
    writeAll(saved.screenFd, saved.leaveText, saved.leaveLength);
  }
  if (saved.rawActive) {
    saved.rawActive = 0;
    tcsetattr(saved.keyboardFd, TCSANOW, &saved.settings);
  }
}

// The signal stays blocked while its handler runs, so raise() takes effect only after the return;
// the previous disposition must be back by then.
void onEndingSignal(int signal) {
  restoreSaved();
  for (int i = 0; i < kSignalCount; ++i)
    if (kEndingSignals[i] == signal) sigaction(signal, &saved.previous[i], nullptr);
  raise(signal);  // delivered with the previous disposition on return
}

void onExit() { restoreSaved(); }

void installHandlers() {
  if (!saved.exitHookSet) {
    saved.exitHookSet = true;
    std::atexit(onExit);
  }
  if (saved.handlersSet) return;
  // A second pass would store onEndingSignal as the previous disposition, and a raised signal
  // would come back to it without end.
  saved.handlersSet = true;
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    saved.previous[i] = current;
    if (current.sa_handler == SIG_IGN) continue;  // left ignored, as found
    struct sigaction mine {};
    mine.sa_handler = onEndingSignal;
    sigemptyset(&mine.sa_mask);
    sigaction(kEndingSignals[i], &mine, nullptr);
  }
}

}  // namespace

bool isTerminal(int fd, int* rows) {
  if (rows) *rows = 0;
  if (!isatty(fd)) return false;
  winsize size{};
  if (rows && ioctl(fd, TIOCGWINSZ, &size) == 0) *rows = size.ws_row;
  return true;
}

TerminalSession::TerminalSession(int keyboardFd, int screenFd, int screenRows) {
  bool keyboardIsTerminal = isTerminal(keyboardFd);
  if (!keyboardIsTerminal && screenFd < 0) return;
  installHandlers();
  if (screenFd >= 0) {
    int bottom = screenRows > 0 && screenRows < 25 ? screenRows : 25;
    saved.screenFd = screenFd;
    // Formatted now because snprintf is not async-signal-safe; the handler only writes the
    // finished text. A height of 20 gives row 20, while 0 or 50 gives row 25.
    saved.leaveLength = std::snprintf(saved.leaveText, sizeof saved.leaveText, "\x1b[0m\x1b[%d;1H\r\n", bottom);
    saved.screenActive = 1;
  }
  if (keyboardIsTerminal && tcgetattr(keyboardFd, &saved.settings) == 0) {
    termios raw = saved.settings;
    // Without ICRNL, Enter arrives as CR instead of LF; without ISTRIP, bytes keep their eighth
    // bit.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl+C ends
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // With ISIG on, the suspend character would still stop the process, so it is switched off on
    // its own.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    saved.keyboardFd = keyboardFd;
    if (tcsetattr(keyboardFd, TCSANOW, &raw) == 0) {
      saved.rawActive = 1;
      raw_ = true;
    }
  }
}

TerminalSession::~TerminalSession() { restore(); }

// Must come before restore(), which would otherwise write the leaving text as well.
void TerminalSession::screenLeft() { saved.screenActive = 0; }

void TerminalSession::restore() { restoreSaved(); }
