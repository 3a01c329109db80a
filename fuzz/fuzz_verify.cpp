// Fuzz target: the no-loss check on the fuzzer's bytes, split in two halves
// compared with each other, and the whole compared with itself written with
// CR LF line ends, which must give no finding. A crash, a sanitizer report,
// a hang or a finding in the second comparison is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "verify/no_loss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  verify::compare(bytes.substr(0, size / 2), bytes.substr(size / 2));
  std::string crlf;
  for (char c : bytes) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  if (!verify::compare(bytes, crlf).empty()) std::abort();
  return 0;
}
