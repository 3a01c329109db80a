/*
 * Hands out key bytes from a buffer that fill() reloads only once it is used up, so no unread byte
 * is overwritten, and stops reading for good once ended_ is set.
 */
#include "run/keyboard_stdin.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr auto kLookInterval = std::chrono::milliseconds(4);
}

bool StdinBytes::fill() {
  while (!ended_) {
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      position_ = 0;
      length_ = static_cast<int>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;  // end of input, hang-up or a read error
  }
  return false;
}

int StdinBytes::next() {
  if (position_ < length_) return buffer_[position_++];
  if (!fill()) return kEnd;
  return buffer_[position_++];
}

int StdinBytes::nextWithin(int waitMs) {
  if (position_ < length_) return buffer_[position_++];
  if (ended_) return kEnd;
  if (!terminal_) return next();
  pollfd p{fd_, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, waitMs);
  while (r < 0 && errno == EINTR);
  if (r == 0) return kNone;
  return next();
}

bool StdinBytes::waiting() {
  if (!terminal_ || ended_) return false;
  if (position_ < length_) return true;
  auto now = std::chrono::steady_clock::now();
  // A look skipped here loses no key: the byte stays in the descriptor for a later call.
  if (now - lastLook_ < kLookInterval) return false;
  lastLook_ = now;
  pollfd p{fd_, POLLIN, 0};
  // Hang-up and error count as waiting, since the read that follows is what sets ended_.
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}
