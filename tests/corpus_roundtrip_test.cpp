// Round trip over the sample corpus (tests/corpus) and the course programs
// found beside the project: every program that compiles before reformatting
// must still compile after it, and the corpus programs must run the same and
// keep the same data layout. A program that cannot survive by design is
// listed in tests/corpus/MANIFEST with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cobol_programs.h"
#include "tests/support/e2e.h"

namespace fs = std::filesystem;

namespace {

// One set of dialog answers for a reformatting run.
struct AnswerSet {
  std::string label;
  std::string program;  // zr611 or zr612
  // Answers before the input-file question (after the program name).
  std::string beforeTables;
  bool xref;
  bool shortFiller;
};

const std::vector<AnswerSet>& answerSets() {
  static const std::vector<AnswerSet> sets = {
      // Enter everywhere: apostrophe, full run, default levels and forms,
      // no margin, B margin 12.
      {"defaults", "zr611", "\n\n\n\n\n\n\n", false, false},
      // Short FILLER and PICTURE, margin 40, B margin 16, XREF report.
      {"short-40-16", "zr611", "S\nN\n\nY\nY\n40\n16\n", true, true},
      // zr612 with a labels file in place of the B-margin question.
      {"zr612-labels", "zr612", "\n\n\n\n\n\nLABELS.VRT\n", true, false},
  };
  return sets;
}

std::string answersFor(const AnswerSet& set, const std::string& name, const std::string& input,
                       const std::string& output) {
  std::string a = name + "\n" + set.beforeTables + "\n\n" + input + "\n\n" + output + "\n";
  a += set.xref ? "Y\nXREF.LST\n" : "\n";
  return a;
}

// Labels file for zr612: two-character codes that are no COBOL words.
std::string labelsFile() {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> codes;
  for (char first : std::string("QJK"))
    for (char second : alphabet) codes.push_back(std::string(1, first) + second);
  std::string text;
  for (std::size_t i = 0; i < codes.size(); i += 7) {
    std::string line;
    for (std::size_t j = i; j < i + 7 && j < codes.size(); ++j) line += codes[j];
    text += line + "\r\n";
  }
  return text;
}

using cobol::copySupportFiles;
using cobol::haveCobc;
using cobol::kCobc;
using cobol::Shell;
using cobol::shell;
using cobol::symbolTable;

// The lines of an output without their sequence numbers, and how many of them
// are EJECT lines (the Procedure Division header brings one of its own, so a
// second pass has one more).
std::pair<std::vector<std::string>, int> withoutEject(const std::string& bytes) {
  std::vector<std::string> kept;
  int ejects = 0;
  for (const auto& line : e2e::outputLines(bytes)) {
    std::string text = line.size() > 6 ? line.substr(6, 66) : "";
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') == std::string::npos ? 0 : trimmed.find_last_not_of(' ') + 1);
    if (trimmed.rfind("EJECT", 0) == 0 && trimmed.size() <= 5 + 9) {
      ++ejects;
      continue;
    }
    kept.push_back(text);
  }
  return {kept, ejects};
}

std::map<std::string, std::pair<std::string, std::string>> manifest() {
  std::map<std::string, std::pair<std::string, std::string>> listed;
  std::istringstream in(e2e::readFile(cobol::corpusFolder() + "/MANIFEST"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string program, kind, reason;
    fields >> program >> kind;
    std::getline(fields, reason);
    listed[program] = {kind, reason};
  }
  return listed;
}

// Reformats `source` (an 8.3 name in `folder`) into `output`.
e2e::RunResult reformat(const AnswerSet& set, const std::string& folder, const std::string& name,
                        const std::string& source, const std::string& output) {
  e2e::copyDefaultTables(folder);
  e2e::writeFile(folder + "/LABELS.VRT", labelsFile());
  return e2e::runProgram(set.program, folder, answersFor(set, name, source, output), 60);
}

std::vector<std::string> corpusPrograms() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(cobol::corpusFolder()))
    if (entry.path().extension() == ".CBL") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(CorpusRoundTrip, OwnProgramsCompileRunAndKeepTheirLayout) {
  if (!haveCobc()) GTEST_SKIP() << "cobc not installed";
  auto listed = manifest();
  int compiled = 0, ranSame = 0, sameLayout = 0, fixedPoint = 0, fixedButEject = 0, runs = 0;
  std::vector<std::string> notes;
  for (const auto& name : corpusPrograms()) {
    std::string original = cobol::corpusFolder() + "/" + name + ".CBL";
    auto it = listed.find(name);
    std::string kind = it == listed.end() ? "" : it->second.first;
    // Written in styles that only the extended dialect takes; the dialect
    // round trip measures them.
    if (kind == "extended") continue;
    std::string before;
    if (kind != "nocompile") {
      cobol::ProgramRun ran = cobol::compileAndRun(original);
      ASSERT_TRUE(ran.compiled) << name << " does not compile before reformatting:\n" << ran.compilerOutput;
      before = ran.result;
    }
    e2e::TempDir work;
    copySupportFiles(work.path());
    Shell listing =
        shell(work.path(), std::string(kCobc) + " -fsyntax-only -ftsymbols -t BEFORE.LST '" + original + "'");
    std::string symbolsBefore = symbolTable(e2e::readFile(work.file("BEFORE.LST")));
    for (const auto& set : answerSets()) {
      ++runs;
      std::string context = name + " [" + set.label + "]";
      fs::copy_file(original, fs::path(work.path()) / "SOURCE.CBL", fs::copy_options::overwrite_existing);
      auto run = reformat(set, work.path(), name, "SOURCE.CBL", "REFMT.CBL");
      ASSERT_FALSE(run.timedOut) << context;
      EXPECT_EQ(run.exitStatus, 0) << context << "\n" << run.transcript;
      auto lines = e2e::outputLines(e2e::readFile(work.file("REFMT.CBL")));
      ASSERT_FALSE(lines.empty()) << context;
      EXPECT_NE(lines.back().find("END-OF-SOURCE-LISTING."), std::string::npos) << context;
      if (set.xref) {
        EXPECT_TRUE(e2e::fileExists(work.file("XREF.LST"))) << context;
      }
      EXPECT_FALSE(e2e::fileExists(work.file("REWRITE.WRK"))) << context << ": work file left behind";

      // Second pass: the tool's own output reformatted again.
      fs::copy_file(work.file("REFMT.CBL"), work.file("PASS1.CBL"), fs::copy_options::overwrite_existing);
      auto again = reformat(set, work.path(), name, "PASS1.CBL", "PASS2.CBL");
      EXPECT_EQ(again.exitStatus, 0) << context << " second pass\n" << again.transcript;
      std::string pass1 = e2e::readFile(work.file("PASS1.CBL")), pass2 = e2e::readFile(work.file("PASS2.CBL"));
      auto [lines1, ejects1] = withoutEject(pass1);
      auto [lines2, ejects2] = withoutEject(pass2);
      if (pass1 == pass2) {
        ++fixedPoint;
      } else if (lines1 == lines2 && ejects2 == ejects1 + 1) {
        ++fixedButEject;
      } else {
        notes.push_back(context + ": second pass differs");
      }

      if (kind == "nocompile") continue;
      cobol::ProgramRun ran = cobol::compileAndRun(work.file("REFMT.CBL"));
      if (kind == "limit") {
        notes.push_back(context + ": listed limit: " + listed[name].second);
        continue;
      }
      EXPECT_TRUE(ran.compiled) << context << " does not compile after reformatting:\n" << ran.compilerOutput;
      if (!ran.compiled) continue;
      ++compiled;
      const std::string& after = ran.result;
      EXPECT_EQ(after, before) << context << " runs differently after reformatting";
      if (after == before) ++ranSame;
      shell(work.path(), std::string(kCobc) + " -fsyntax-only -ftsymbols -t AFTER.LST REFMT.CBL");
      std::string listingAfter = e2e::readFile(work.file("AFTER.LST"));
      std::string symbolsAfter = symbolTable(listingAfter, set.shortFiller);
      std::string expected =
          set.shortFiller ? symbolTable(e2e::readFile(work.file("BEFORE.LST")), true) : symbolsBefore;
      EXPECT_EQ(symbolsAfter, expected) << context << " data layout changed";
      if (symbolsAfter == expected) ++sameLayout;
    }
  }
  std::printf(
      "corpus: %d reformatting runs; %d compiled after, %d ran the same, %d kept their layout; "
      "second pass: %d identical, %d identical but for the one EJECT line that every Procedure "
      "Division header brings, %d different\n",
      runs, compiled, ranSame, sameLayout, fixedPoint, fixedButEject, runs - fixedPoint - fixedButEject);
  for (const auto& note : notes) std::printf("  %s\n", note.c_str());
}

// The course programs: each one that compiles before must compile after.
// Listed here with the reason when it cannot.
TEST(CorpusRoundTrip, CourseProgramsStillCompile) {
  if (!haveCobc()) GTEST_SKIP() << "cobc not installed";
  if (cobol::sharedCorpusFolder().empty()) GTEST_SKIP() << "course corpus not found";
  fs::path folder = cobol::sharedCorpusFolder();
  // Course programs whose layout the tool cannot keep compilable by design.
  const std::string remarksCopyId =
      "a comment line right after the Identification Division header starts the remarks, which copy "
      "PROGRAM-ID through: with the rebuilt PROGRAM-ID the output has two program headers";
  const std::string remarksToEnd =
      "a comment line in the Identification Division starts the remarks, which end only at an Environment "
      "Division header; the program has none, so the rest is copied as remarks and the run ends with fatal error K";
  const std::map<std::string, std::string> knownLimits = {
      {"HELLO",
       "the Identification Division is followed directly by the Procedure Division; the division ends "
       "only at an Environment or Data Division header, so the run ends with fatal error K"},
      {"ADDAMT", remarksToEnd},
      {"PAYROL00", remarksToEnd},
      {"SRCHBIN", remarksCopyId},
      {"SRCHSER", remarksCopyId},
  };
  int compiledBefore = 0, compiledAfter = 0;
  std::vector<std::string> names, listed;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".cobol") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  for (const auto& stem : names) {
    std::string name = stem.substr(0, 8);
    e2e::TempDir work;
    fs::copy_file(folder / (stem + ".cobol"), fs::path(work.path()) / (name + ".CBL"));
    if (shell(work.path(), std::string(kCobc) + " -fsyntax-only " + name + ".CBL").status != 0) continue;
    ++compiledBefore;
    for (const auto& set : answerSets()) {
      std::string context = stem + " [" + set.label + "]";
      auto run = reformat(set, work.path(), name, name + ".CBL", "REFMT.CBL");
      ASSERT_FALSE(run.timedOut) << context;
      Shell after = shell(work.path(), std::string(kCobc) + " -fsyntax-only REFMT.CBL");
      if (knownLimits.count(stem)) {
        if (&set == &answerSets().front()) listed.push_back(stem + ": " + knownLimits.at(stem));
        continue;
      }
      EXPECT_EQ(after.status, 0) << context << " no longer compiles:\n" << after.output;
      if (after.status == 0 && &set == &answerSets().front()) ++compiledAfter;
    }
  }
  std::printf("course programs: %d compiled before, %d compiled after (default answers), %zu listed\n", compiledBefore,
              compiledAfter, listed.size());
  for (const auto& note : listed) std::printf("  %s\n", note.c_str());
}
