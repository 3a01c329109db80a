// Second reading of the Data Division: cases where the entry parse, the
// entry layout, the section walk or the FILE SECTION once gave other output
// than the system's rules call for, each pinned by a small fixture; and the
// line reader's area-A shift, which must not put blanks into a literal that
// runs on to the next line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_division/file_section.h"
#include "tests/section_run.h"
#include "tests/support/e2e.h"

namespace {

// Runs the real program on the source lines with every dialog default
// (no picture margin, long forms) and gives back the output lines.
std::vector<std::string> reformat(const std::vector<std::string>& source,
                                  const std::string& program = "zr611") {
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
TEST(ReviewLineReader, ShiftedLineKeepsItsContinuedLiteral) {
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
using sections::runSection;
using sections::comment;
using sections::out;

const harness::Stages kFileSection = harness::afterRead(Stage::FileSection);

// A comment line that stands between an FD or SD entry and its first record
// (met after the entry's period, or held from inside the entry) is followed
// by a blank line before the record, as a copied line is.
TEST(ReviewFileSection, CommentBetweenEntryAndRecordGetsABlankLineBeforeTheRecord) {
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

}  // namespace
