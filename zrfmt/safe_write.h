// Writing a result without ever leaving a file half-written: the bytes go
// to a temporary file in the target's folder, which then replaces the
// target by rename. The temporary files alive at any moment are known, so
// that an interrupt (SIGINT, SIGTERM, SIGHUP) removes them before the
// program ends.
//
// Promise to callers: after writeReplacing the target holds either its old
// bytes (on any failure, a message says why) or all the new ones; no
// temporary file outlives a failure or an interrupt. TempFiles is safe to
// use from several threads.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace zrfmt {

class TempFiles {
 public:
  // Creates a temporary file beside `target` (".NAME.zrfmt-XXXXXX");
  // returns its descriptor, or -1 with the reason in `error`.
  int create(const std::string& target, std::string& tempPath, std::string& error);
  // Renames the temporary file over the target; false (temporary file
  // removed) when interrupted or when the rename fails.
  bool commit(const std::string& tempPath, const std::string& target, std::string& error);
  // Removes a temporary file that will not be committed.
  void discard(const std::string& tempPath);
  // Removes every temporary file and refuses further work (the program is
  // ending on a signal).
  void abandon();

 private:
  std::mutex mutex_;
  std::set<std::string> live_;
  bool abandoned_ = false;
};

// Writes `bytes` as the new content of `target` with the given permission
// bits; returns "" or the reason nothing was changed.
std::string writeReplacing(TempFiles& temps, const std::string& target, std::string_view bytes, mode_t mode);

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread (and every
// thread it starts later) and starts a thread that, when one arrives,
// abandons the temporary files and ends the program by that signal. Call
// before any other thread is started; `temps` must live until the program
// ends.
void watchSignals(TempFiles& temps);

}  // namespace zrfmt
