// Test support for zrfmt: runs the real binary with arguments in a folder,
// with given standard input, and captures its exit status, standard output
// and standard error; optionally under a file size limit or as another
// user.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e.h"

namespace zrfmt_test {

struct Outcome {
  int status = -1;  // exit status; -1 when ended by a signal or the time limit
  int signal = 0;   // the signal that ended it
  std::string out;
  std::string err;
};

struct RunSettings {
  std::string folder = ".";
  std::string input;       // standard input
  long fileSizeLimit = 0;  // bytes, 0: none
  int uid = -1;            // run as this user (and group) when >= 0
  int timeoutSeconds = 120;
  // Called in the parent with the child's pid once it runs (for signals).
  int signalAfterMs = -1;
  int signalToSend = SIGTERM;
};

inline std::string binary() { return std::string(ZR_BINARY_DIR) + "/zrfmt"; }

inline Outcome runZrfmt(const std::vector<std::string>& args, const RunSettings& s = {}) {
  e2e::TempDir io;
  std::string inPath = io.file("in"), outPath = io.file("out"), errPath = io.file("err");
  e2e::writeFile(inPath, s.input);
  if (s.uid >= 0) chmod(io.path().c_str(), 0777);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(s.folder.c_str()) != 0) _exit(127);
    setenv("ASAN_OPTIONS", "exitcode=99:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=98:print_stacktrace=1", 1);
    if (s.fileSizeLimit > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(s.fileSizeLimit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (s.uid >= 0 && (setgid(s.uid) != 0 || setuid(s.uid) != 0)) _exit(126);
    std::vector<std::string> argv = {binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::seconds(s.timeoutSeconds);
  bool signalled = false;
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    auto now = std::chrono::steady_clock::now();
    if (!signalled && s.signalAfterMs >= 0 && now - start >= std::chrono::milliseconds(s.signalAfterMs)) {
      kill(pid, s.signalToSend);
      signalled = true;
    }
    if (now > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Outcome r;
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = e2e::readFile(outPath);
  r.err = e2e::readFile(errPath);
  return r;
}

// "" when equal, else where two texts first differ, by line (for short
// failure messages about whole files).
inline std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t at = 0, line = 1, lineStart = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) {
    if (a[at] == '\n') {
      ++line;
      lineStart = at + 1;
    }
    ++at;
  }
  auto lineOf = [&](const std::string& s) {
    std::size_t end = s.find('\n', lineStart);
    return s.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
  };
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference in line " +
         std::to_string(line) + ":\n  [" + lineOf(a) + "]\n  [" + lineOf(b) + "]";
}

// LF text -> CR LF text.
inline std::string toCrlf(const std::string& lf) {
  std::string s;
  for (char c : lf) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

}  // namespace zrfmt_test
