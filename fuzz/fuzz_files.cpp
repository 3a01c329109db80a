// Fuzz target: a whole run in which the two indent tables and the labels file
// come from the fuzzer too. The first byte picks the variant and the dialog
// answers (fuzz::optionAnswers); the rest is split at the two-byte separator
// 0xFF 0xFE into the primary table, the auxiliary table, the labels file and
// the source (missing parts are empty files). The same failures count as in
// fuzz_run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t options = size > 0 ? data[0] : 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  fuzz::Files files;
  std::string* parts[] = {&files.primaryTable, &files.auxiliaryTable, &files.labels, &files.source};
  for (int i = 0; i < 4; ++i) {
    std::size_t end = i < 3 ? rest.find("\xff\xfe") : std::string_view::npos;
    parts[i]->assign(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  fuzz::runInFolder(options, files);
  return 0;
}
