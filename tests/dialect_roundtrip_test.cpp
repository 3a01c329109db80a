// Round trip through the engine call in both dialects, over the project's
// corpus (tests/corpus) and the course programs beside the project: of the
// programs that compile before, how many each dialect accepts, how many of
// those compile after, keep their data layout (the compiler's symbol table),
// run the same (where they ran before) and come out byte for byte the same
// from a second pass over the output. The summary lines are printed so that
// the figures can be read off after every run; the extended dialect must
// reach 95% at each step and be a fixed point of its own output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reformat.h"
#include "tests/support/e2e.h"

namespace fs = std::filesystem;

namespace {

struct Shell {
  int status;
  std::string output;
};

Shell shell(const std::string& folder, const std::string& command) {
  std::string full = "cd '" + folder + "' && " + command + " 2>&1";
  Shell result{-1, {}};
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

const std::string kCobc = "cobc -fixed -flisting-statements=ok";

bool haveCobc() { return std::system("command -v cobc >/dev/null 2>&1") == 0; }

// The symbol table of a compile listing, page headers left out; items
// written FIL by the short form count as FILLER.
std::string symbolTable(const std::string& listing) {
  std::istringstream in(listing);
  std::string line, table;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    if (line.rfind("SIZE  TYPE", 0) == 0) inTable = true;
    if (line.rfind("Error/Warning summary", 0) == 0) inTable = false;
    if (!inTable) continue;
    if (line.rfind("GnuCOBOL ", 0) == 0 || line.empty()) continue;
    if (line.find("in compilation group") != std::string::npos) continue;
    std::size_t at = line.find(" FIL ");
    if (at != std::string::npos && at > 20 && at < 30) line.replace(at, 5, " FILLER ");
    std::string squeezed;
    for (char c : line)
      if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    table += squeezed + "\n";
  }
  return table;
}

std::string symbols(const std::string& folder, const std::string& source) {
  shell(folder, kCobc + " -fsyntax-only -ftsymbols -t SYMBOLS.LST '" + source + "'");
  std::string table = symbolTable(e2e::readFile(folder + "/SYMBOLS.LST"));
  std::remove((folder + "/SYMBOLS.LST").c_str());
  return table;
}

// Copies the data and copy files of the project's corpus into a folder.
void copySupportFiles(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(std::string(ZR_SOURCE_DIR) + "/tests/corpus")) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".CBL" || name == "MANIFEST") continue;
    fs::copy_file(entry.path(), fs::path(folder) / name, fs::copy_options::overwrite_existing);
  }
}

// Compiles and runs a program in a fresh folder with the corpus data files;
// returns the exit status, the display output and every *.OUT file the run
// wrote, or "" when it does not compile.
std::string compileAndRun(const std::string& source, int& status) {
  e2e::TempDir run;
  copySupportFiles(run.path());
  fs::copy_file(source, fs::path(run.path()) / "PROG.CBL");
  status = -1;
  if (shell(run.path(), kCobc + " -x -o prog PROG.CBL").status != 0) return {};
  Shell exec = shell(run.path(), "timeout 20 ./prog </dev/null");
  status = exec.status;
  std::string result = "status " + std::to_string(exec.status) + "\n" + exec.output;
  std::vector<std::string> outputs;
  for (const auto& entry : fs::directory_iterator(run.path()))
    if (entry.path().extension() == ".OUT") outputs.push_back(entry.path().filename().string());
  std::sort(outputs.begin(), outputs.end());
  for (const auto& name : outputs) result += "== " + name + "\n" + e2e::readFile(run.file(name));
  return result;
}

struct Program {
  std::string label;  // shown in the notes
  std::string path;
  std::string name;   // program name: the first 8 characters of the file name
};

std::vector<Program> programs() {
  std::vector<Program> list;
  for (const auto& entry : fs::directory_iterator(std::string(ZR_SOURCE_DIR) + "/tests/corpus"))
    if (entry.path().extension() == ".CBL")
      list.push_back({entry.path().stem().string(), entry.path().string(), entry.path().stem().string()});
  // The course programs lie beside the project, or beside the folder that
  // holds it (a worktree).
  fs::path shared;
  for (fs::path up = fs::path(ZR_SOURCE_DIR).parent_path(); !up.empty() && shared.empty();
       up = up == up.parent_path() ? fs::path() : up.parent_path())
    if (fs::exists(up / "shared" / "corpus")) shared = up / "shared" / "corpus";
  if (!shared.empty())
    for (const auto& entry : fs::directory_iterator(shared))
      if (entry.path().extension() == ".cobol")
        list.push_back({"shared/" + entry.path().stem().string(), entry.path().string(),
                        entry.path().stem().string().substr(0, 8)});
  std::sort(list.begin(), list.end(), [](const Program& a, const Program& b) { return a.label < b.label; });
  return list;
}

struct Tally {
  int compiledBefore = 0, accepted = 0, compiledAfter = 0, sameLayout = 0, ran = 0, ranSame = 0,
      secondPassSame = 0;
  std::vector<std::string> notes;
};

// One engine run in the current folder: IN.CBL to `output`.
engine::RunResult runEngine(const Program& program, Dialect dialect, const char* input, const char* output,
                            int margin) {
  RunOptions options;
  std::memset(options.programName, ' ', sizeof options.programName);
  std::memcpy(options.programName, program.name.data(), std::min<std::size_t>(program.name.size(), 8));
  RunOptions::setName(options.inputFileName, input);
  RunOptions::setName(options.outputFileName, output);
  RunOptions::setName(options.workFileName, "WORK.WRK");
  options.pictureMargin = margin;
  options.clauseColumn = margin == 0 ? 1 : margin + 1;
  options.dialect = dialect;
  return engine::reformat(options, Variant::Zr611, posixFileSystem());
}

// Runs every program through one dialect with one margin.
Tally measure(Dialect dialect, int margin) {
  Tally tally;
  char previous[4096];
  if (!getcwd(previous, sizeof previous)) return tally;
  for (const Program& program : programs()) {
    e2e::TempDir work;
    copySupportFiles(work.path());
    e2e::copyDefaultTables(work.path());
    fs::copy_file(program.path, fs::path(work.path()) / "IN.CBL");
    if (shell(work.path(), kCobc + " -fsyntax-only IN.CBL").status != 0) continue;
    ++tally.compiledBefore;
    if (chdir(work.path().c_str()) != 0) break;
    engine::RunResult first = runEngine(program, dialect, "IN.CBL", "OUT.CBL", margin);
    engine::RunResult second{};
    if (first.end == engine::RunEnd::Finished && !first.errorBlock)
      second = runEngine(program, dialect, "OUT.CBL", "OUT2.CBL", margin);
    if (chdir(previous) != 0) break;
    if (first.end != engine::RunEnd::Finished || first.errorBlock) {
      std::string why = first.end == engine::RunEnd::SourceError
                            ? std::string("fatal error ") + first.errorLetter + " at line " +
                                  std::to_string(first.errorLine)
                            : first.errorBlock ? "error block" : "run did not finish";
      tally.notes.push_back(program.label + ": not accepted: " + why);
      continue;
    }
    ++tally.accepted;
    if (e2e::readFile(work.file("OUT.CBL")) == e2e::readFile(work.file("OUT2.CBL")))
      ++tally.secondPassSame;
    else
      tally.notes.push_back(program.label + ": second pass differs");
    Shell after = shell(work.path(), kCobc + " -fsyntax-only OUT.CBL");
    if (after.status != 0) {
      std::string first_error = after.output.substr(0, after.output.find('\n'));
      tally.notes.push_back(program.label + ": does not compile after: " + first_error);
      continue;
    }
    ++tally.compiledAfter;
    if (symbols(work.path(), "IN.CBL") == symbols(work.path(), "OUT.CBL"))
      ++tally.sameLayout;
    else
      tally.notes.push_back(program.label + ": data layout differs");
    int statusBefore = 0, statusAfter = 0;
    std::string before = compileAndRun(work.file("IN.CBL"), statusBefore);
    if (statusBefore != 0) continue;
    ++tally.ran;
    if (compileAndRun(work.file("OUT.CBL"), statusAfter) == before)
      ++tally.ranSame;
    else
      tally.notes.push_back(program.label + ": runs differently after");
  }
  return tally;
}

void print(const char* title, const Tally& t) {
  std::printf("%s: %d compiled before, %d accepted, %d compiled after, %d same layout, %d of %d ran the "
              "same, %d second pass identical\n",
              title, t.compiledBefore, t.accepted, t.compiledAfter, t.sameLayout, t.ranSame, t.ran,
              t.secondPassSame);
  for (const auto& note : t.notes) std::printf("  %s\n", note.c_str());
}

TEST(DialectRoundTrip, ClassicFigures) {
  if (!haveCobc()) GTEST_SKIP() << "cobc not installed";
  print("classic", measure(Dialect::Classic, 0));
}

// At least 95% of `of`, counted in whole programs.
bool reaches(int count, int of) { return count * 100 >= of * 95; }

TEST(DialectRoundTrip, ExtendedAcceptsCompilesKeepsLayoutAndIsAFixedPoint) {
  if (!haveCobc()) GTEST_SKIP() << "cobc not installed";
  for (int margin : {0, 40}) {
    std::string title = "extended, margin " + std::to_string(margin);
    Tally t = measure(Dialect::Extended, margin);
    print(title.c_str(), t);
    EXPECT_TRUE(reaches(t.accepted, t.compiledBefore)) << title;
    EXPECT_TRUE(reaches(t.compiledAfter, t.accepted)) << title;
    EXPECT_TRUE(reaches(t.sameLayout, t.accepted)) << title;
    EXPECT_TRUE(reaches(t.ranSame, t.ran)) << title;
    EXPECT_EQ(t.secondPassSame, t.accepted) << title;
  }
}

}  // namespace
