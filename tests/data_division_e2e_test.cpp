// Data Division end to end: the real zr611 and zr612 on whole programs with
// FD and SD entries and the later sections, output files compared whole;
// and a program that reads and writes sequential files, reformatted,
// compiled and run against the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>
#include "data_division/file_section.h"
#include "tests/support/e2e.h"
#include "tests/support/section_run.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(ZR_SOURCE_DIR) + "/tests/fixtures/file_section/" + name;
}

// The indent tables of the run: the shipped ones.
void putTables(const std::string& folder) { e2e::copyDefaultTables(folder); }

// Every question answered with Enter except the program name and the input
// and output files (the same keys for both programs: zr612 asks for the
// labels file where zr611 asks for the B margin).
std::string answers(const std::string& programName) {
  return programName + "\n" + std::string(9, '\n') + "IN.CBL\n\nOUT.CBL\n\n";
}

struct Reformatted {
  e2e::RunResult result;
  std::string output;  // OUT.CBL as written
};

Reformatted reformat(const e2e::TempDir& dir, const std::string& program, const std::string& source,
                     const std::string& programName) {
  std::filesystem::copy_file(fixture(source), dir.file("IN.CBL"));
  putTables(dir.path());
  if (program == "zr612") e2e::writeFile(dir.file("LABELS.VRT"), "");
  Reformatted r;
  r.result = e2e::runProgram(program, dir.path(), answers(programName));
  r.output = e2e::fileExists(dir.file("OUT.CBL")) ? e2e::readFile(dir.file("OUT.CBL")) : "";
  return r;
}

struct GoldenCase {
  const char* program;
  const char* source;
  const char* expected;
  const char* programName;
};

// The expected files hold the output lines without their CR LF ends.
TEST(DataDivisionEndToEnd, OutputFilesMatchTheirExpectedText) {
  const std::vector<GoldenCase> cases = {
      {"zr611", "fd_entries.cbl", "fd_entries.zr611.out", "FDCASES"},
      {"zr612", "fd_entries.cbl", "fd_entries.zr612.out", "FDCASES"},
      {"zr611", "fd_area_a.cbl", "fd_area_a.zr611.out", "AREAA"},
      {"zr611", "sections.cbl", "sections.zr611.out", "SECTIONS"},
      // zr612 takes a comment line with FD as the first entry and does not
      // accept a "+" line before it.
      {"zr611", "fd_comment_first.cbl", "fd_comment_first.zr611.out", "CMTFIRST"},
      {"zr612", "fd_comment_first.cbl", "fd_comment_first.zr612.out", "CMTFIRST"},
      {"zr611", "fd_plus_first.cbl", "fd_plus_first.zr611.out", "PLUSLINE"},
      {"zr612", "fd_plus_first.cbl", "fd_plus_first.zr612.out", "PLUSLINE"},
  };
  for (const GoldenCase& c : cases) {
    e2e::TempDir dir;
    Reformatted r = reformat(dir, c.program, c.source, c.programName);
    EXPECT_FALSE(r.result.timedOut) << c.source;
    EXPECT_EQ(e2e::outputLines(r.output), e2e::splitLines(e2e::readFile(fixture(c.expected))))
        << c.program << " " << c.source;
  }
}

bool haveCobc() { return std::system("cobc --version >/dev/null 2>&1") == 0; }

int shell(const std::string& command) { return std::system(command.c_str()); }

TEST(DataDivisionEndToEnd, ReformattedProgramCompilesAndWritesTheSameFiles) {
  if (!haveCobc()) GTEST_SKIP() << "GnuCOBOL not installed";
  e2e::TempDir dir;
  Reformatted r = reformat(dir, "zr611", "copy_records.cbl", "COPYRECS");
  ASSERT_EQ(r.result.exitStatus, 0);
  // The output as a plain source file: LF ends, no end mark.
  std::string source;
  for (const std::string& line : e2e::outputLines(r.output)) source += line + "\n";
  e2e::writeFile(dir.file("reformatted.cbl"), source);

  const std::string d = "'" + dir.path() + "'";
  const std::string cobc = "cobc -flisting-statements=ok -fixed ";
  ASSERT_EQ(shell(cobc + "-fsyntax-only " + d + "/reformatted.cbl"), 0);
  for (const char* run : {"before", "after"}) {
    std::filesystem::create_directory(dir.file(run));
    std::filesystem::copy_file(fixture("custin.dat"), dir.file(run) + "/CUSTIN.DAT");
  }
  ASSERT_EQ(shell(cobc + "-x -o " + d + "/before/prog " + d + "/IN.CBL"), 0);
  ASSERT_EQ(shell(cobc + "-x -o " + d + "/after/prog " + d + "/reformatted.cbl"), 0);
  ASSERT_EQ(shell("cd " + d + "/before && ./prog"), 0);
  ASSERT_EQ(shell("cd " + d + "/after && ./prog"), 0);
  for (const char* file : {"LISTING.DAT", "SORTED.DAT"}) {
    std::string before = e2e::readFile(dir.file("before") + "/" + file);
    EXPECT_FALSE(before.empty()) << file;
    EXPECT_EQ(e2e::readFile(dir.file("after") + "/" + file), before) << file;
  }
}

}  // namespace

// Cases that once gave other output than the rules call for: the line
// reader's area-A shift must not put blanks into a literal that runs on to
// the next line; a comment between an FD entry and its record.
namespace literal_and_comment_cases {

// Runs the real program on the source lines with every dialog default
// (no picture margin, long forms) and gives back the output lines.
std::vector<std::string> reformat(const std::vector<std::string>& source, const std::string& program = "zr611") {
  e2e::TempDir dir;
  std::vector<std::string> cards;
  for (const std::string& line : source) cards.push_back(e2e::card(line));
  e2e::writeFile(dir.file("IN.CBL"), e2e::crlfLines(cards));
  e2e::copyDefaultTables(dir.path());
  if (program == "zr612") e2e::writeFile(dir.file("LABELS.VRT"), "");
  e2e::RunResult r = e2e::runProgram(program, dir.path(), e2e::defaultAnswers("IN.CBL", "OUT.CBL", "LITPROG"));
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  return e2e::outputLines(e2e::readFile(dir.file("OUT.CBL")));
}

// An output line: text in columns 1-72, the program name after it.
std::string out(const std::string& text) { return text + std::string(72 - text.size(), ' ') + "LITPROG "; }

std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& first,
                                   const std::string& last) {
  std::vector<std::string> part;
  bool inside = false;
  for (const std::string& line : lines) {
    std::string text = line.size() > 6 ? line.substr(6, 66) : line;
    if (text.find(first) != std::string::npos) inside = true;
    if (inside) part.push_back(line);
    if (inside && text.find(last) != std::string::npos) break;
  }
  return part;
}

// An 01 entry whose level number stands in column 9 is moved left by the
// line reader; the literal it continues from column 72 must keep its text
// exactly, also when the tool's own output is reformatted again.
TEST(LineReader, ShiftedLineKeepsItsContinuedLiteral) {
  const std::vector<std::string> source = {
      "       IDENTIFICATION DIVISION.",
      "       PROGRAM-ID. LITPROG.",
      "       DATA DIVISION.",
      "       WORKING-STORAGE SECTION.",
      "        01  MSG PIC X(80) VALUE 'A LITERAL THAT RUNS PAST THE LINE END T",
      "      -    'HAT RUNS ON'.",
      // Column 72 holds a blank of the literal: it stays in it.
      "        01  MSG2 PIC X(80) VALUE 'A SECOND LITERAL RUNNING PAST ITS END ",
      "      -    'X'.",
      "       PROCEDURE DIVISION.",
      "           STOP RUN.",
  };
  const std::vector<std::string> want = {
      "000090  01 MSG, PICTURE X(80), VALUE 'A LITERAL THAT RUNS PAST THE LINE LITPROG ",
      out("000100-                              'END THAT RUNS ON'."),
      out("000110"),
      out("000120  01 MSG2, PICTURE X(80), VALUE 'A SECOND LITERAL RUNNING PAST ITS"),
      out("000130-                               ' END X'."),
  };
  std::vector<std::string> first = reformat(source);
  EXPECT_EQ(linesFrom(first, "01 MSG,", "' END X'"), want);

  // The output again as input: the 01 lines stand in column 9 once more.
  std::vector<std::string> again;
  for (const std::string& line : first) again.push_back(line.substr(0, 72));
  std::vector<std::string> second = reformat(again);
  std::vector<std::string> part = linesFrom(second, "01 MSG,", "' END X'");
  ASSERT_EQ(part.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(part[i].substr(6), want[i].substr(6));
}

using sections::at;
using sections::comment;
using sections::out;
using sections::runSection;

const harness::Stages kFileSection = harness::afterRead(Stage::FileSection);

// A comment line that stands between an FD or SD entry and its first record
// (met after the entry's period, or held from inside the entry) is followed
// by a blank line before the record, as a copied line is.
TEST(FileSection, CommentBetweenEntryAndRecordGetsABlankLineBeforeTheRecord) {
  struct Case {
    const char* name;
    std::vector<std::string> source;  // after the FILE SECTION header
    std::vector<std::string> written;
  };
  const std::vector<Case> cases = {
      {"comment after the entry's period",
       {at(8, "FD  F1."), comment(" THE RECORD"), at(8, "01  R1 PIC X.")},
       {out(8, "FD  F1."), out(7, "* THE RECORD"), "", "~01 R1"}},
      {"comment held from inside the entry",
       {at(8, "FD  F1"), comment(" INSIDE"), at(12, "LABEL RECORDS ARE STANDARD."), at(8, "01  R1 PIC X.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE STANDARD."), out(7, "* INSIDE"), "", "~01 R1"}},
      {"no comment: the record follows directly",
       {at(8, "FD  F1."), at(8, "01  R1 PIC X.")},
       {out(8, "FD  F1."), "~01 R1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> source = {at(8, "FILE SECTION.")};
    source.insert(source.end(), c.source.begin(), c.source.end());
    sections::SectionRun run = runSection(source, kFileSection);
    std::vector<std::string> want = {out(8, "FILE SECTION."), ""};
    want.insert(want.end(), c.written.begin(), c.written.end());
    sections::expectLines(run.lines, want, c.name);
    EXPECT_EQ(run.fatalCode, 'K') << c.name;
  }
}

}  // namespace literal_and_comment_cases
