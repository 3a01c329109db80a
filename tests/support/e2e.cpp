/*
 * Runs the built programs as child processes in throwaway folders and prepares or reads back the
 * files they work on. A run passes its answers and its standard output through two hidden files in
 * the run's folder, so the parent only has to poll for the child's end and then read the
 * transcript. The public run functions differ in the file size limit and in whether the child
 * gives up root. The remaining helpers build and split text byte for byte: card images, indent
 * table lines, and files with CR LF or plain line ends.
 */
#include "tests/support/e2e.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zrtest.XXXXXX").string();
  // mkdtemp replaces the six X characters inside pattern itself, so the string holds the real
  // folder name only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, because an exception leaving a
  // destructor would end the whole test process.
  std::filesystem::remove_all(path_, ec);
}

namespace {

// The user a run drops to where the tests run as root.
constexpr uid_t kNobody = 65534;

// Forks, starts the program on the prepared files and waits with a deadline. Failures between fork
// and exec come back as exit status 127, or 126 when dropping root fails, since the child must
// leave through _exit and never return into the test code.
RunResult runIn(const std::string& program, const std::string& folder, const std::string& answers, int timeoutSeconds,
                long fileSizeLimit, bool asNobody) {
  RunResult result;
  std::string binary = std::string(ZR_BINARY_DIR) + "/" + program;
  if (asNobody) {
    // A folder made by mkdtemp is open to its owner only, so without this the program could not
    // create its files after the change of user.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // The build tree may lie where nobody cannot reach (a clone under /root):
    // the run starts a copy of the program inside its own folder.
    std::string copy = folder + "/." + program;
    std::filesystem::copy_file(binary, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
    binary = copy;
  }
  std::string inPath = folder + "/.answers";
  std::string outPath = folder + "/.transcript";
  writeFile(inPath, answers);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    // A sanitizer report must not pass for the program's own error status.
    setenv("ASAN_OPTIONS", "exitcode=99:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=98:print_stacktrace=1", 1);
    // The limit is set in the child, so the test process keeps its own. A limit of 0 leaves the
    // inherited one in place.
    if (fileSizeLimit > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(fileSizeLimit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Both files are opened before root is given up. The program inherits the open descriptors and
    // so needs no rights of its own on them.
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    // The order matters: once setuid has succeeded the process may no longer change its groups, so
    // the supplementary groups and the group id go first.
    if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // This waits for the killed child, so that no zombie stays behind and nothing more is added
      // to the transcript before it is read.
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!result.timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.transcript = readFile(outPath);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  // Only in this case is binary the copy made above; otherwise it names the program in the build
  // tree, which must stay.
  if (asNobody) std::remove(binary.c_str());
  return result;
}

}  // namespace

RunResult runProgram(const std::string& program, const std::string& folder, const std::string& answers,
                     int timeoutSeconds, long fileSizeLimit) {
  return runIn(program, folder, answers, timeoutSeconds, fileSizeLimit, false);
}

RunResult runProgramAsNobody(const std::string& program, const std::string& folder, const std::string& answers,
                             int timeoutSeconds) {
  // Only root can change to another user, so any other caller gets an ordinary run under its own
  // rights.
  return runIn(program, folder, answers, timeoutSeconds, 0, geteuid() == 0);
}

// Builds fourteen answers, one per line. An empty line takes the default; labelsFile is the 8th
// answer, input the 11th and output the 13th, so a question added or dropped shifts those after
// it.
std::string defaultAnswers(const std::string& input, const std::string& output, const std::string& programName,
                           const std::string& labelsFile) {
  // name, quote, procedure-only, levels, FILLER, PICTURE, margin,
  // B margin (or labels file), primary table, auxiliary table, input, work
  // file, output, XREF.
  return programName + "\n\n\n\n\n\n\n" + labelsFile + "\n\n\n" + input + "\n\n" + output + "\n\n";
}

// A file that cannot be opened gives an empty string, the same as an empty file; use fileExists to
// tell them apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> outputLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // Without a Ctrl-Z find gives npos and the whole text is kept. "A\r\nB\r\n\x1a" gives "A" and
  // "B", with no empty line at the end.
  std::string text = bytes.substr(0, bytes.find('\x1a'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last piece without a line end is kept: "a\n\nb" gives "a", "" and "b".
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string card(const std::string& text) {
  std::string s = text;
  if (s.size() < 80) s.resize(80, ' ');
  return s;
}

std::string indentEntry(const std::string& key, char code, const std::string& length) {
  std::string line = key;
  // resize also cuts a key longer than 20 characters, so the code always stands in column 21 and
  // the length starts in column 23.
  line.resize(20, ' ');
  return line + code + ' ' + length;
}

std::string indentEntry(const std::string& key, char code) {
  // Two digits with a leading zero: a key of 7 characters gives "07", one of 12 gives "12". This
  // holds for keys shorter than 100 characters.
  std::string length = {static_cast<char>('0' + key.size() / 10), static_cast<char>('0' + key.size() % 10)};
  return indentEntry(key, code, length);
}

std::string dataDir() { return std::string(ZR_SOURCE_DIR) + "/data"; }

void copyDefaultTables(const std::string& folder) {
  for (const char* name : {"INDENT1.VRT", "INDENT2.VRT"})
    std::filesystem::copy_file(dataDir() + "/" + name, folder + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace e2e
