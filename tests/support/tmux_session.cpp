/*
 * Runs each tmux action as one shell command through popen, addressed to the server by its own
 * socket path, and returns what the command prints.
 */
#include "tests/support/tmux_session.h"

#include <cstdio>
#include <cstdlib>

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  // For example, it's comes out as 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string commandOutput(const std::string& command) {
  std::string text;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return text;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
  // pclose waits for the command to end, so successive calls act in order.
  pclose(p);
  return text;
}

bool tmuxInstalled() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const e2e::TempDir& dir, const std::string& command) : socket_(dir.file("tmux.sock")) {
  e2e::writeFile(dir.file("tmux.conf"), "set -g status off\n");
  // The settings file must exist by now, because tmux reads -f only when the server starts. The
  // command is quoted as one argument, which leaves its && and ; to the shell in the session.
  run("-f " + shellQuoted(dir.file("tmux.conf")) + " new-session -d -x 80 -y 25 -s zr " + shellQuoted(command));
}

TmuxSession::~TmuxSession() { run("kill-server"); }

std::string TmuxSession::run(const std::string& args) {
  return commandOutput("tmux -S " + shellQuoted(socket_) + " " + args + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::string& keyNames) { run("send-keys -t zr " + keyNames); }

std::string TmuxSession::capture() { return run("capture-pane -p -t zr"); }
