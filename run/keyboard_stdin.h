// Key bytes from standard input.
//
// On a terminal (raw mode, see terminal.h) a byte is waited for with poll, so
// an ESC can be told from the start of a sequence, and waiting() looks at the
// descriptor at most once every few milliseconds: the line reader and writer
// ask after every line, and a look costs a system call.
// On anything else (pipe, file) every byte is read in order with blocking
// reads, and waiting() is always false without reading: the bytes are answers
// for later questions, not keys pressed during the run.
#pragma once

#include <chrono>

#include "run/keyboard.h"

class StdinBytes : public ByteSource {
 public:
  StdinBytes(int fd, bool terminal) : fd_(fd), terminal_(terminal) {}
  int next() override;
  int nextWithin(int waitMs) override;
  bool waiting() override;

 private:
  bool fill();

  int fd_;
  bool terminal_;
  bool ended_ = false;
  unsigned char buffer_[512];
  int position_ = 0;
  int length_ = 0;
  std::chrono::steady_clock::time_point lastLook_{};
};
