// The no-loss check on real reformatting runs, over the project's corpus
// (tests/corpus) and the course programs beside the project: what it finds
// in each dialect's output (nothing in the extended dialect's), and how
// often it catches one token of an output deleted or changed at random. The
// figures are printed on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/reformat.h"
#include "tests/support/cobol_programs.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"
#include "verify/no_loss.h"
#include "verify/tokens.h"

namespace fs = std::filesystem;

namespace {

using Program = cobol::CorpusProgram;

std::vector<Program> programs() { return cobol::corpusPrograms(cobol::Label::FileName); }

struct Reformatted {
  bool accepted = false;
  std::string original, output;
};

// Reformats one program in the current folder with the given dialect.
Reformatted reformat(const Program& program, Dialect dialect) {
  Reformatted run;
  run.original = e2e::readFile(program.path);
  e2e::writeFile("IN.CBL", run.original);
  RunOptions options;
  std::memcpy(options.programName, program.name.data(), std::min<std::size_t>(program.name.size(), 8));
  RunOptions::setName(options.inputFileName, "IN.CBL");
  RunOptions::setName(options.outputFileName, "OUT.CBL");
  RunOptions::setName(options.workFileName, "WORK.WRK");
  options.dialect = dialect;
  engine::RunResult result = engine::reformat(options, Variant::Zr611, posixFileSystem());
  run.accepted = result.end == engine::RunEnd::Finished && !result.errorBlock;
  if (run.accepted) run.output = e2e::readFile("OUT.CBL");
  return run;
}

std::vector<std::string> printed(const std::string& label, const std::vector<verify::Finding>& findings) {
  std::vector<std::string> lines;
  for (const auto& f : findings) lines.push_back(verify::formatFinding(label, f));
  std::sort(lines.begin(), lines.end());
  return lines;
}

const char* dialectName(Dialect d) { return d == Dialect::Classic ? "classic" : "extended"; }

using NoLossCorpus = InTempDirTest;

TEST_F(NoLossCorpus, FindingsOfEachDialect) {
  e2e::copyDefaultTables(".");
  for (Dialect dialect : {Dialect::Classic, Dialect::Extended}) {
    int accepted = 0, clean = 0;
    std::size_t total = 0;
    std::vector<std::string> notes;
    for (const Program& program : programs()) {
      Reformatted run = reformat(program, dialect);
      if (!run.accepted) continue;
      ++accepted;
      std::vector<verify::Finding> findings = verify::compare(run.original, run.output);
      // The output against itself is always clean.
      EXPECT_TRUE(verify::compare(run.output, run.output).empty()) << program.label;
      total += findings.size();
      if (findings.empty()) {
        ++clean;
        continue;
      }
      for (const auto& f : findings) notes.push_back(verify::formatFinding(program.label, f));
    }
    std::printf("%s: %d accepted, %d without findings, %zu findings\n", dialectName(dialect), accepted, clean, total);
    for (const auto& note : notes) std::printf("  %s\n", note.c_str());
    // The extended dialect loses nothing of a program it accepts; the
    // classic rules drop text, which is what the check shows.
    if (dialect == Dialect::Extended) {
      EXPECT_EQ(total, 0u);
    }
  }
}

// One token of the output, deleted (blanked) or changed (one character
// replaced by another letter or digit); the line layout stays as it is.
std::string corrupt(const std::string& output, std::mt19937& random, std::string& what) {
  std::vector<verify::Token> tokens = verify::tokenize(output);
  std::vector<const verify::Token*> onOneLine;
  for (const auto& t : tokens)
    if (t.endColumn > 0) onOneLine.push_back(&t);
  std::vector<std::string> lines = verify::sourceLines(output);
  if (onOneLine.empty()) return output;
  const verify::Token& t = *onOneLine[random() % onOneLine.size()];
  std::string& line = lines[t.line - 1];
  if (random() % 2 == 0) {
    for (int c = t.column; c <= t.endColumn; ++c) line[c - 1] = ' ';
    what = "deleted \"" + t.text + "\"";
  } else {
    const char* pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int column = t.column + static_cast<int>(random() % (t.endColumn - t.column + 1));
    char old = static_cast<char>(std::toupper(static_cast<unsigned char>(line[column - 1])));
    char replacement;
    do replacement = pool[random() % 36];
    while (replacement == old);
    line[column - 1] = replacement;
    what = "changed \"" + t.text + "\"";
  }
  what += " at line " + std::to_string(t.line);
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return bytes + "\x1a";
}

TEST_F(NoLossCorpus, CatchesSingleTokenDeletionsAndChanges) {
  e2e::copyDefaultTables(".");
  const int kTrials = 100;  // per program and dialect
  for (Dialect dialect : {Dialect::Classic, Dialect::Extended}) {
    std::mt19937 random(17);
    long trials = 0, caught = 0;
    std::vector<std::string> missed;
    for (const Program& program : programs()) {
      Reformatted run = reformat(program, dialect);
      if (!run.accepted) continue;
      // Caught: the findings are not those of the output as it was.
      std::vector<std::string> before = printed("P", verify::compare(run.original, run.output));
      for (int n = 0; n < kTrials; ++n) {
        std::string what;
        std::string damaged = corrupt(run.output, random, what);
        ++trials;
        if (printed("P", verify::compare(run.original, damaged)) != before)
          ++caught;
        else
          missed.push_back(program.label + ": " + what);
      }
    }
    ASSERT_GT(trials, 0);
    double rate = 100.0 * static_cast<double>(caught) / static_cast<double>(trials);
    std::printf("%s: %ld of %ld single-token corruptions caught (%.2f%%)\n", dialectName(dialect), caught, trials,
                rate);
    for (const auto& m : missed) std::printf("  missed: %s\n", m.c_str());
    EXPECT_GE(rate, 99.0) << dialectName(dialect);
  }
}

}  // namespace
