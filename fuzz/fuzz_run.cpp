// Fuzz target: a whole reformatting run, zr611 or zr612, on the fuzzer's bytes
// as the input source, with small fixed tables. The first byte picks the
// variant and the dialog answers (fuzz::optionAnswers); the rest is the
// source file. A crash, a sanitizer report, a hang, an exit status other than
// 0, 1 or 2, a broken output file or a changed input is a failure.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files tables = fuzz::fixedTables();
  fuzz::Files files = tables;
  std::uint8_t options = size > 0 ? data[0] : 0;
  if (size > 0) files.source.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::runInFolder(options, files);
  return 0;
}
