#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "run/console.h"
#include "run/run_context.h"
#include "run/run_driver.h"

namespace fuzz {
namespace {

// Answers the dialog from a fixed list; the keyboard is never pressed during
// the run. A list that runs out behaves as the end of standard input.
class AnsweringConsole : public Console {
 public:
  AnsweringConsole(std::vector<std::string> answers, FailureNote& note) : answers_(std::move(answers)), note_(note) {}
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
  void showFailure(std::string_view message) override { note_.note(message); }
  void finish() override {}

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  FailureNote& note_;
};

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string tableLine(const std::string& key, char code, const char* length) {
  std::string line = key;
  line.resize(20, ' ');
  return line + code + ' ' + length + "\r\n";
}

// The private folder, made once per fuzzing process, and the caller's
// directory to come back to.
struct Folders {
  int home = -1;
  int work = -1;
};

// No file of a run on an input of some kilobytes comes near this size; a
// layout that writes lines for ever reaches it within a second and ends with
// "PUT Out Of Space" (the product ignores SIGXFSZ), which counts as a failure.
constexpr rlim_t kFileSizeLimit = 16 << 20;

Folders makeFolders() {
  rlimit limit{kFileSizeLimit, kFileSizeLimit};
  setrlimit(RLIMIT_FSIZE, &limit);
  Folders folders;
  folders.home = open(".", O_RDONLY | O_DIRECTORY);
  char pattern[] = "/tmp/zrfuzz.XXXXXX";
  if (folders.home < 0 || !mkdtemp(pattern)) std::abort();
  folders.work = open(pattern, O_RDONLY | O_DIRECTORY);
  if (folders.work < 0) std::abort();
  return folders;
}

// A file the layer closed: whole 80-column lines with CR LF, then one Ctrl-Z.
bool wellFormedOutput(const std::string& bytes) {
  if (bytes.empty()) return true;  // nothing was put
  if (bytes.size() % 82 != 1 || bytes.back() != '\x1a') return false;
  for (std::size_t at = 80; at < bytes.size(); at += 82)
    if (bytes[at] != '\r' || bytes[at + 1] != '\n') return false;
  return true;
}

}  // namespace

std::vector<std::string> optionAnswers(std::uint8_t options) {
  bool zr612 = options & 1;
  std::vector<std::string> answers = {"FUZZPROG", (options & 4) ? "D" : "", (options & 2) ? "Y" : ""};
  if (!(options & 2)) {
    answers.push_back((options & 32) ? "02,03,04,05,06,07" : "");
    answers.push_back((options & 16) ? "Y" : "");
    answers.push_back((options & 16) ? "Y" : "");
    answers.push_back((options & 8) ? "40" : "");
  }
  answers.push_back(zr612 ? "LABELS.VRT" : ((options & 64) ? "16" : ""));
  for (const char* a : {"INDENT1.VRT", "INDENT2.VRT", "INPUT.CBL", "REWRITE.WRK", "OUTPUT.CBL"}) answers.push_back(a);
  answers.push_back((options & 128) ? "Y" : "N");
  answers.push_back("XREF.LST");
  return answers;
}

Files fixedTables() {
  Files files;
  files.primaryTable = "* small primary table\r\n" + tableLine(" IF ", '6', "04") + tableLine(" ELSE ", '2', "06") +
                       tableLine(" MOVE ", '1', "06") + tableLine(" PERFORM ", '3', "09") +
                       tableLine(" END-IF", '4', "07") + tableLine(" AT END ", '5', "08") +
                       tableLine(" EXEC ", '8', "06") + tableLine(" WHEN ", '7', "06") + tableLine(" GO ", '9', "04") +
                       tableLine(" READ ", 'R', "99") + tableLine("", ' ', "00");
  files.auxiliaryTable =
      tableLine(" END-EXEC", '8', "09") + tableLine(" FROM ", '1', "06") + tableLine(" WHERE ", '5', "07");
  files.labels = "AAABACADAEAFAG\r\nBABBBC  BEBFBG\r\nCACBCCCDCECFCG\r\n";
  return files;
}

void FailureNote::note(std::string_view message) {
  failed = true;
  outOfSpace = message.find("PUT Out Of Space") != std::string_view::npos;
}

const Folders& folders() {
  static const Folders made = makeFolders();
  return made;
}

void enterFolder(const Files& files) {
  if (fchdir(folders().work) != 0) std::abort();
  // Only the files of this run: whatever an earlier run created goes.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error))
    std::filesystem::remove_all(entry.path(), error);
  writeFile("INDENT1.VRT", files.primaryTable);
  writeFile("INDENT2.VRT", files.auxiliaryTable);
  writeFile("LABELS.VRT", files.labels);
  writeFile("INPUT.CBL", files.source);
}

void leaveFolder() {
  if (fchdir(folders().home) != 0) std::abort();
}

int runChecked(Variant variant, Console& console, const FailureNote& note) {
  auto ctx = std::make_unique<RunContext>(variant, console, posixFileSystem());
  int status = runReformatter(*ctx);
  ctx.reset();
  if (status < 0 || status > 2) {
    std::fprintf(stderr, "exit status %d\n", status);
    std::abort();
  }
  if (note.outOfSpace) {
    std::fprintf(stderr, "a file of the run grew past %lu bytes\n", static_cast<unsigned long>(kFileSizeLimit));
    std::abort();
  }
  return status;
}

void runInFolder(std::uint8_t options, const Files& files) {
  enterFolder(files);
  FailureNote note;
  AnsweringConsole console(optionAnswers(options), note);
  runChecked((options & 1) ? Variant::Zr612 : Variant::Zr611, console, note);
  if (!note.failed && !wellFormedOutput(readFile("OUTPUT.CBL"))) {
    std::fprintf(stderr, "output is not whole 80-column lines with its end mark\n");
    std::abort();
  }
  if (readFile("INPUT.CBL") != files.source) {
    std::fprintf(stderr, "the input source was changed\n");
    std::abort();
  }
  leaveFolder();
}

}  // namespace fuzz
