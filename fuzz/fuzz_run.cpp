// Fuzz target: a whole reformatting run, zr611 or zr612, on the fuzzer's bytes
// as the input source. The first byte picks the variant and a few dialog
// answers; the rest is the source file. Files live in a private temporary
// folder; the dialog is answered by a scripted console.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "run/console.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace {

class AnsweringConsole : public Console {
 public:
  explicit AnsweringConsole(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  void showMessage(std::string_view) override {}
  void writeAt(int, int, std::string_view) override {}
  bool acceptField(char* answer, int, int, int length) override {
    if (next_ >= answers_.size()) return false;
    const std::string& typed = answers_[next_++];
    int cursor = 0;
    for (char c : typed) {
      answer[cursor] = c;
      if (cursor < length) ++cursor;
    }
    return true;
  }
  bool keyWaiting() override { return false; }
  Key readKey() override { return Key{Key::EndOfInput, 0}; }
  void showFailure(std::string_view) override {}
  void finish() override {}

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string tableLine(const std::string& key, char code, const char* length) {
  std::string line = key;
  line.resize(20, ' ');
  return line + code + ' ' + length + "\r\n";
}

void prepareFolder() {
  static bool ready = false;
  if (ready) return;
  char pattern[] = "/tmp/zrfuzz.XXXXXX";
  if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
  writeFile("INDENT1.VRT", "* small primary table\r\n" + tableLine(" IF ", '6', "04") +
                               tableLine(" ELSE ", '2', "06") + tableLine(" MOVE ", '1', "06") +
                               tableLine(" PERFORM ", '3', "09") + tableLine(" END-IF", '4', "07") +
                               tableLine(" AT END ", '5', "08") + tableLine(" EXEC ", '8', "06") +
                               tableLine(" WHEN ", '7', "06") + tableLine(" GO ", '9', "04") +
                               tableLine("", ' ', "00"));
  writeFile("INDENT2.VRT", tableLine(" END-EXEC", '8', "09") + tableLine(" FROM ", '1', "06") +
                               tableLine(" WHERE ", '5', "07"));
  writeFile("LABELS.VRT", "AAABACADAEAFAG\r\nBABBBC  BEBFBG\r\nCACBCCCDCECFCG\r\n");
  ready = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepareFolder();
  std::uint8_t options = size > 0 ? data[0] : 0;
  std::string source(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  writeFile("INPUT.CBL", source);
  unlink("OUTPUT.CBL");
  unlink("XREF.LST");
  unlink("REWRITE.WRK");

  bool zr612 = options & 1;
  std::vector<std::string> answers = {"FUZZPROG", (options & 4) ? "D" : "", (options & 2) ? "Y" : ""};
  if (!(options & 2)) {
    answers.push_back((options & 32) ? "02,03,04,05,06,07" : "");
    answers.push_back((options & 16) ? "Y" : "");
    answers.push_back((options & 16) ? "Y" : "");
    answers.push_back((options & 8) ? "40" : "");
  }
  answers.push_back(zr612 ? "LABELS.VRT" : ((options & 64) ? "16" : ""));
  for (const char* a : {"INDENT1.VRT", "INDENT2.VRT", "INPUT.CBL", "REWRITE.WRK", "OUTPUT.CBL", "Y", "XREF.LST"})
    answers.push_back(a);

  AnsweringConsole console(answers);
  auto ctx = std::make_unique<RunContext>(zr612 ? Variant::Zr612 : Variant::Zr611, console, posixFileSystem());
  runReformatter(*ctx);
  return 0;
}
