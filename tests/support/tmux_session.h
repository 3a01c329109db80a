// Test support for runs in a real terminal: a private tmux server with one
// 80x25 session, driven through the tmux command line.
//
// TmuxSession starts its own server (socket and settings file in the given
// folder, status line off) with the session "zr" running the shell command,
// and kills the server when destroyed. Its commands never fail a test by
// themselves: a tmux that cannot be reached gives empty output.
#pragma once

#include <string>

#include "tests/support/e2e.h"

// s in single quotes for the shell (a quote inside closed, escaped, reopened).
std::string shellQuoted(const std::string& s);
// What the shell command writes to its standard output (empty if it cannot
// be started).
std::string commandOutput(const std::string& command);
// True when a tmux command is on the PATH.
bool tmuxInstalled();

class TmuxSession {
 public:
  TmuxSession(const e2e::TempDir& dir, const std::string& command);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs "tmux <args>" on this server; its standard output.
  std::string run(const std::string& args);
  // send-keys to the session: key names, or "-l" and quoted literal text.
  void sendKeys(const std::string& keyNames);
  // The visible screen, one line per row.
  std::string capture();

 private:
  std::string socket_;
};
