// Round trip through the engine call in both dialects, over the project's
// corpus (tests/corpus) and the course programs beside the project: of the
// programs that compile before, how many each dialect accepts, how many of
// those compile after, keep their data layout (the compiler's symbol table),
// run the same (where they ran before) and come out byte for byte the same
// from a second pass over the output. The summary lines are printed so that
// the figures can be read off after every run; the extended dialect must
// reach 95% at each step and be a fixed point of its own output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reformat.h"
#include "tests/support/cobol_programs.h"
#include "tests/support/e2e.h"

namespace fs = std::filesystem;

namespace {

using cobol::copySupportFiles;
using cobol::haveCobc;
using cobol::kCobc;
using cobol::Shell;
using cobol::shell;
using cobol::symbols;
using Program = cobol::CorpusProgram;

std::vector<Program> programs() { return cobol::corpusPrograms(cobol::Label::Stem); }

struct Tally {
  int compiledBefore = 0, accepted = 0, compiledAfter = 0, sameLayout = 0, ran = 0, ranSame = 0, secondPassSame = 0;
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
      std::string why = first.end == engine::RunEnd::SourceError ? std::string("fatal error ") + first.errorLetter +
                                                                       " at line " + std::to_string(first.errorLine)
                        : first.errorBlock ? "error block"
                                           : "run did not finish";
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
    cobol::ProgramRun before = cobol::compileAndRun(work.file("IN.CBL"));
    if (before.status != 0) continue;
    ++tally.ran;
    if (cobol::compileAndRun(work.file("OUT.CBL")).result == before.result)
      ++tally.ranSame;
    else
      tally.notes.push_back(program.label + ": runs differently after");
  }
  return tally;
}

void print(const char* title, const Tally& t) {
  std::printf(
      "%s: %d compiled before, %d accepted, %d compiled after, %d same layout, %d of %d ran the "
      "same, %d second pass identical\n",
      title, t.compiledBefore, t.accepted, t.compiledAfter, t.sameLayout, t.ranSame, t.ran, t.secondPassSame);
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
