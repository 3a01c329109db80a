/*
 * Yields the scripted bytes one by one, then kEnd until more are appended.
 */
#include "tests/support/scripted_console.h"

namespace scripted {

int StringBytes::next() {
  if (position_ >= bytes_.size()) return kEnd;
  return static_cast<unsigned char>(bytes_[position_++]);
}

}  // namespace scripted
