// Second reading of the Procedure Division modules (scan, pass 2 and
// relabelling, statement layout, labels table): cases where the behaviour
// once differed from what the system promises, kept so that it stays put.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using Lines = std::vector<std::string>;

// A table line: key in columns 1-20, class in 21, key length in 23-24.
std::string entry(const std::string& key, char code) { return e2e::indentEntry(key, code); }

const Lines kPrimary = {
    entry(" MOVE ", '1'), entry(" SORT ", '1'), entry(" DISPLAY ", '1'), entry(" IF ", '6'),
    entry(" ELSE", '2'),  entry(" END-IF", '7'),
};
const Lines kAuxiliary = {entry(" END-EXEC", '5')};

// A source line: sequence 000100, the indicator, then text from column 8.
std::string src(const std::string& fromColumn8, char indicator = ' ') {
  return "000100" + std::string(1, indicator) + fromColumn8;
}

// A numbered output line: columns 7-72 as given, program name REVPROC.
std::string out(int number, const std::string& fromColumn7 = "") {
  char seq[8];
  std::snprintf(seq, sizeof seq, "%06d", number * 10);
  std::string line = seq + fromColumn7;
  line.resize(72, ' ');
  return line + "REVPROC ";
}
std::string at8(int number, const std::string& fromColumn8) { return out(number, " " + fromColumn8); }
// Area B text: column 12 on.
std::string at12(int number, const std::string& fromColumn12) { return at8(number, "    " + fromColumn12); }

// Text that ends exactly in column 72 when it begins in column 12.
std::string endingIn72(const std::string& head, const std::string& lastWord) {
  std::string text = head;
  text.resize(61 - lastWord.size(), ' ');
  return text + lastWord;
}

struct PdRun {
  std::string program = "zr611";
  Lines source;
  std::string margin;  // zr611 B margin answer; Enter keeps 12
  Lines primary = kPrimary;
  Lines auxiliary = kAuxiliary;
  Lines labels;        // zr612 labels file
};

struct Result {
  std::unique_ptr<e2e::TempDir> folder = std::make_unique<e2e::TempDir>();
  e2e::RunResult run;
  Lines output;
};

// A Procedure-Division-only run of the real program.
Result runProcedureOnly(const PdRun& r) {
  Result result;
  e2e::writeFile(result.folder->file("INDENT1.VRT"), e2e::crlfLines(r.primary));
  e2e::writeFile(result.folder->file("INDENT2.VRT"), e2e::crlfLines(r.auxiliary));
  e2e::writeFile(result.folder->file("IN.CBL"), e2e::crlfLines(r.source));
  std::string answers = "REVPROC\n\nY\n";
  if (r.program == "zr612") {
    e2e::writeFile(result.folder->file("LABELS.VRT"), e2e::crlfLines(r.labels));
    answers += "\n";
  } else {
    answers += r.margin + "\n";
  }
  answers += "\n\nIN.CBL\n\nOUT.CBL\nN\n";
  result.run = e2e::runProgram(r.program, result.folder->path(), answers);
  result.output = e2e::outputLines(e2e::readFile(result.folder->file("OUT.CBL")));
  return result;
}

Lines opening() { return {out(1), at8(2, "    EJECT"), out(3), at8(4, "PROCEDURE DIVISION.")}; }

Lines withOpening(const Lines& body) {
  Lines lines = opening();
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

void expectLines(const Lines& actual, const Lines& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

}  // namespace

// Columns 7-80 of the lines from the one that holds the division header on.
Lines fromHeader(const Lines& lines) {
  Lines rest;
  bool seen = false;
  for (const std::string& line : lines) {
    if (line.compare(7, 19, "PROCEDURE DIVISION.") == 0) seen = true;
    if (seen) rest.push_back(line.substr(6));
  }
  return rest;
}

// The end of a source line separates words: a word that ends in column 72 is
// not joined to the first word of the next line, and the tool's own output
// (whose lines often end in column 72) reformats to itself. A literal
// continued with "-" still joins directly, and a period in column 72 still
// ends its sentence.
TEST(ReviewPassTwo, TheEndOfALineSeparatesWords) {
  const std::string xs(20, 'X');
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."),
              src("    " + endingIn72("SORT SORT-FILE ON ASCENDING KEY SORT-KEY-1 USING", "TRANS-INXXXX")),
              src("    GIVING TRANS-SORTED."),
              src("    " + endingIn72("DISPLAY 'ABC", xs)),
              src("    'DEF' UPON CONSOLE.", '-'),
              src("    " + endingIn72("MOVE A TO", "B.")),
              src("    MOVE C TO D.")};
  Result first = runProcedureOnly(r);
  EXPECT_EQ(first.run.exitStatus, 0);
  expectLines(first.output, withOpening({
                                at12(5, "SORT SORT-FILE ON ASCENDING KEY SORT-KEY-1 USING TRANS-INXXXX"),
                                at12(6, "GIVING TRANS-SORTED."),
                                at12(7, endingIn72("DISPLAY 'ABC", xs)),
                                out(8, "-    'DEF' UPON CONSOLE."),
                                at12(9, "MOVE A TO B."),
                                at12(10, "MOVE C TO D."),
                                out(11),
                                at8(12, "END-OF-SOURCE-LISTING."),
                            }));

  // The output, reformatted again, keeps its statements as they are.
  PdRun again = r;
  again.source = first.output;
  Result second = runProcedureOnly(again);
  EXPECT_EQ(second.run.exitStatus, 0);
  expectLines(fromHeader(second.output), fromHeader(first.output));
}

// Only a line that the reader takes for an EJECT line (the word at column 8
// or 12 as the line stands in the source) is one; "EJECT" written in column
// 9 is moved to column 8 like any area-A text and names a paragraph.
TEST(ReviewPassOne, EjectOnlyWhereTheReaderSeesIt) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src(" EJECT"), src("    MOVE A TO B."), src("    PERFORM EJECT."),
              src("    EJECT"), src("EJECT")};
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  expectLines(result.output, withOpening({
                                 at8(5, "TAG001. MOVE A TO B."),
                                 at12(6, "PERFORM TAG001."),
                                 at12(7, "EJECT"),
                                 at8(8, "EJECT"),
                                 out(9),
                                 at8(10, "END-OF-SOURCE-LISTING."),
                             }));
}

// The columns that the reader's move to column 8 empties at the end of an
// area-A line are no text of the line: a literal that runs to column 72 of
// such a line and is continued with "-" joins its next part directly, as it
// does on a line that was not moved.
TEST(ReviewPassOne, ColumnsEmptiedByTheMoveToColumn8AreNoText) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXY";  // columns 22-72
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src(" P1. DISPLAY '" + letters), src("    'GHIJ'.", '-'),
              src("  P2. DISPLAY 'X' '" + letters.substr(5)), src("    'KL'.", '-')};
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  expectLines(result.output, withOpening({
                                 at8(5, "TAG001. DISPLAY '" + letters.substr(0, 48)),
                                 out(6, "-    '" + letters.substr(48) + "GHIJ'."),
                                 at8(7, "TAG002. DISPLAY 'X' '" + letters.substr(5, 44)),
                                 out(8, "-    '" + letters.substr(49) + "KL'."),
                                 out(9),
                                 at8(10, "END-OF-SOURCE-LISTING."),
                             }));
}

// Byte 0xFC, the filler of the work records' text, is also an ordinary
// character of a source line (a letter in some code pages): in statement
// text it is kept like any other byte, inside literals and outside them.
TEST(ReviewPassTwo, TheFillerByteInStatementTextIsText) {
  const std::string u = "\xFC";
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("P1."), src("    DISPLAY 'M" + u + "LLER' M" + u + "X"),
              src("    " + u + "BER " + u + u + "."), src("    STOP RUN.")};
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  expectLines(result.output, withOpening({
                                 at8(5, "TAG001. DISPLAY 'M" + u + "LLER' M" + u + "X " + u + "BER " + u + u + "."),
                                 at12(6, "STOP RUN."),
                                 out(7),
                                 at8(8, "END-OF-SOURCE-LISTING."),
                             }));
}

// Text that follows a short paragraph name in columns 9-11 is a statement of
// the paragraph like text from column 12 on: none of it is lost.
TEST(ReviewPassOne, TextInColumns9To11AfterAShortNameIsKept) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("A. MOVE X TO Y."), src("B2 DISPLAY 'Z'."), src("C."),
              src("    PERFORM A.")};
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  expectLines(result.output, withOpening({
                                 at8(5, "TAG001. MOVE X TO Y."),
                                 at8(6, "TAG002. DISPLAY 'Z'."),
                                 at8(7, "TAG003. PERFORM TAG001."),
                                 out(8),
                                 at8(9, "END-OF-SOURCE-LISTING."),
                             }));
}

// A period in column 72 inside a literal that is continued on the next line
// is a character of the literal: no blank follows it, so the literal keeps
// its value and the tool's own output (which breaks literals at column 72)
// reformats to itself.
TEST(ReviewPassTwo, APeriodInColumn72InsideALiteralIsPartOfIt) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("    " + endingIn72("DISPLAY 'FIRST", "SENTENCE.")),
              src("    'SECOND'.", '-'), src("    " + endingIn72("MOVE A TO", "B.")), src("    MOVE C TO D.")};
  Result first = runProcedureOnly(r);
  EXPECT_EQ(first.run.exitStatus, 0);
  expectLines(first.output, withOpening({
                                at12(5, endingIn72("DISPLAY 'FIRST", "SENTENCE.")),
                                out(6, "-    'SECOND'."),
                                at12(7, "MOVE A TO B."),
                                at12(8, "MOVE C TO D."),
                                out(9),
                                at8(10, "END-OF-SOURCE-LISTING."),
                            }));
}
