// Procedure-Division-only runs of the real zr611 and zr612 binaries on small
// programs, whole output files compared; the XREF report from the question
// to the erased work file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/source_lines.h"

namespace {

std::string fixture(const std::string& name) {
  return e2e::readFile(std::string(ZR_SOURCE_DIR) + "/tests/fixtures/procedure/" + name);
}

using cards::src;

// A numbered output line: columns 7-72 as given, program name PDTEST.
std::string out(int number, const std::string& fromColumn7 = "") {
  return cards::numbered(number, fromColumn7, "PDTEST  ");
}
std::string at8(int number, const std::string& fromColumn8) { return out(number, " " + fromColumn8); }

// The opening lines of the division, numbered from `first`.
std::vector<std::string> opening(int first = 1) {
  return {out(first), at8(first + 1, "    EJECT"), out(first + 2), at8(first + 3, "PROCEDURE DIVISION.")};
}

struct PdRun {
  std::string program = "zr611";
  std::vector<std::string> source;
  std::string xref = "N";
  std::optional<std::string> reportName;  // typed at the report question
  std::string bMargin;                    // Enter keeps 12
  std::optional<std::vector<std::string>> labels;
};

struct Result {
  std::unique_ptr<e2e::TempDir> folder = std::make_unique<e2e::TempDir>();
  e2e::RunResult run;
  std::vector<std::string> output;
  bool exists(const std::string& name) const { return e2e::fileExists(folder->file(name)); }
  std::vector<std::string> lines(const std::string& name) const {
    return e2e::outputLines(e2e::readFile(folder->file(name)));
  }
};

Result runProcedureOnly(const PdRun& r) {
  Result result;
  const std::string& dir = result.folder->path();
  e2e::writeFile(result.folder->file("INDENT1.VRT"), fixture("INDENT1.VRT"));
  e2e::writeFile(result.folder->file("INDENT2.VRT"), fixture("INDENT2.VRT"));
  e2e::writeFile(result.folder->file("IN.CBL"), e2e::crlfLines(r.source));
  std::string answers = "PDTEST\n\nY\n";
  if (r.program == "zr612") {
    e2e::writeFile(result.folder->file("LABELS.VRT"), e2e::crlfLines(r.labels.value_or(std::vector<std::string>{})));
    answers += "\n";  // labels file: C:LABELS.VRT
  } else {
    answers += r.bMargin + "\n";
  }
  answers += "\n\nIN.CBL\n\nOUT.CBL\n" + r.xref + "\n";
  if (r.reportName) answers += *r.reportName + "\n";
  result.run = e2e::runProgram(r.program, dir, answers);
  result.output = result.lines("OUT.CBL");
  return result;
}

bool asksForReport(const Result& r) { return r.run.transcript.find("Specify XREF File DSNAME:") != std::string::npos; }

void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

}  // namespace

TEST(ProcedureReportRun, PairsNamesAndLabelsAndErasesTheWorkFile) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("B1."), src("A1."), src("C1.")};
  r.xref = "Y";
  r.reportName = "C:XREF.LST";
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  EXPECT_TRUE(asksForReport(result));
  std::vector<std::string> expected = opening();
  for (const std::string& line :
       {at8(5, "TAG001."), at8(6, "TAG002."), at8(7, "TAG003."), out(8), at8(9, "END-OF-SOURCE-LISTING.")})
    expected.push_back(line);
  expectLines(result.output, expected);
  expectLines(result.lines("XREF.LST"), {
                                            "A1      TAG002    TAG001 B1     ",
                                            "B1      TAG001    TAG002 A1     ",
                                            "C1      TAG003    TAG003 C1     ",
                                        });
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
  EXPECT_NE(result.run.transcript.find("ZR611 Finished."), std::string::npos);
}

TEST(ProcedureReportRun, SectionsLongNamesAndTwiceUsedNames) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("MAIN SECTION."), src("P1."),
              src("LONGNAME."),           src("S2 SECTION."),   src("P1.")};
  r.xref = "Y";
  r.reportName = "XREF.LST";
  Result result = runProcedureOnly(r);
  expectLines(result.lines("XREF.LST"), {
                                            "P1      TAG001    TAG001 P1     ",
                                            "P1      TAG002    TAG002 P1     ",
                                        });
}

TEST(ProcedureReportRun, NoNamesGiveAnEmptyReport) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("MAIN SECTION.")};
  r.xref = "Y";
  r.reportName = "XREF.LST";
  Result result = runProcedureOnly(r);
  EXPECT_TRUE(result.exists("XREF.LST"));
  EXPECT_EQ(e2e::readFile(result.folder->file("XREF.LST")), "");
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
}

TEST(ProcedureReportRun, LowerCaseYesOrHashGivesNoReport) {
  for (const char* answer : {"y", "N"}) {
    PdRun r;
    r.source = {src("PROCEDURE DIVISION."), src("P1.")};
    r.xref = answer;
    Result result = runProcedureOnly(r);
    EXPECT_FALSE(asksForReport(result)) << answer;
    EXPECT_FALSE(result.exists("REWRITE.WRK")) << answer;
    EXPECT_EQ(result.run.exitStatus, 0);
  }
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("P1.")};
  r.xref = "Y";
  r.reportName = "#";
  Result result = runProcedureOnly(r);
  EXPECT_TRUE(asksForReport(result));
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
  EXPECT_EQ(result.run.exitStatus, 0);
  EXPECT_NE(result.run.transcript.find("ZR611 Finished."), std::string::npos);
}

TEST(ProcedureReportRun, FatalErrorAfterYesAsksNoQuestion) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION.")};
  for (int i = 0; i < 200; ++i) r.source.push_back(src("    MOVE A TO B"));
  r.xref = "Y";
  r.reportName = "XREF.LST";
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 1);
  EXPECT_FALSE(asksForReport(result));
  EXPECT_FALSE(result.exists("XREF.LST"));
  ASSERT_FALSE(result.output.empty());
  EXPECT_EQ(result.output.back(), e2e::card("TERMINATING WITH ERROR M"));
  EXPECT_NE(result.run.transcript.find("ZR611 Terminating With Error(s)."), std::string::npos);
}

TEST(Zr612ProcedureRun, CodesFromTheLabelsFileAndNamesWithoutACode) {
  PdRun r;
  r.program = "zr612";
  r.labels = std::vector<std::string>{"ZZ  AA", " X"};  // an empty slot; a line without a code
  r.source = {src("PROCEDURE DIVISION."), src("P1."), src("P2."), src("P3."), src("MAIN SECTION.")};
  r.xref = "Y";
  r.reportName = "XREF.LST";
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  std::vector<std::string> expected = opening();
  for (const std::string& line : {at8(5, "ZZ."), at8(6, "AA."), out(7), at8(8, "P3."), out(9), at8(10, "MAIN SECTION."),
                                  out(11), at8(12, "END-OF-SOURCE-LISTING.")})
    expected.push_back(line);
  expectLines(result.output, expected);
  expectLines(result.lines("XREF.LST"), {
                                            "P1      ZZ        AA     P2     ",
                                            "P2      AA        ZZ     P1     ",
                                        });
  EXPECT_NE(result.run.transcript.find("ZR612 Finished."), std::string::npos);
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
}

TEST(ProcedureRun, LabelsAtTheLimitsAndTheNameBeyondCapacity) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION.")};
  for (int i = 1; i <= 2048; ++i) r.source.push_back(src("P" + std::to_string(i) + "."));
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 0);
  ASSERT_EQ(result.output.size(), 4u + 2047u + 2u + 2u);
  EXPECT_EQ(result.output[4], at8(5, "TAG001."));
  EXPECT_EQ(result.output[4 + 998], at8(5 + 998, "TAG999."));
  EXPECT_EQ(result.output[4 + 999], at8(5 + 999, "TG1000."));
  EXPECT_EQ(result.output[4 + 2046], at8(5 + 2046, "TG2047."));
  EXPECT_EQ(result.output[4 + 2047], out(5 + 2047));  // the 2048th keeps its name
  EXPECT_EQ(result.output[4 + 2048], at8(5 + 2048, "P2048."));
}

TEST(Zr612ProcedureRun, ProcedureOnlyModeKeepsBlankLines) {
  PdRun r;
  r.program = "zr612";
  r.labels = std::vector<std::string>{"L1L2"};
  r.source = {src("IDENTIFICATION DIVISION."),
              "",
              src("PROCEDURE DIVISION."),
              src("P1."),
              src("    NOTE THE"),
              "",
              src("    PARAGRAPH."),
              "",
              src("P2.")};
  Result result = runProcedureOnly(r);
  std::vector<std::string> expected = {at8(1, "IDENTIFICATION DIVISION."), out(2)};
  for (const std::string& line : opening(3)) expected.push_back(line);
  for (const std::string& line : {at8(7, "L1."), at8(8, "    NOTE THE"), out(9), at8(10, "    PARAGRAPH."), out(11),
                                  at8(12, "L2."), out(13), at8(14, "END-OF-SOURCE-LISTING.")})
    expected.push_back(line);
  expectLines(result.output, expected);
}

namespace {

std::vector<std::string> goldenLines(const std::string& name) { return e2e::splitLines(fixture(name)); }

std::vector<std::string> fixtureSource(const std::string& name) {
  std::vector<std::string> lines = e2e::outputLines(fixture(name));
  return lines;
}

}  // namespace

// relabel.cbl: sections, labels on the paragraph's first line, references
// after PERFORM, GO TO, THRU, DEPENDING and in a subscript replaced but not in
// a literal or in X-P1, an 8-character name kept, a sentence split by a
// comment, NOTE paragraph and NOTE sentence, a "+" line inside a sentence, a
// continued literal joined and broken again.
TEST(ProcedureRun, RelabelledProgramWithMargin12And16) {
  PdRun r;
  r.source = fixtureSource("relabel.cbl");
  expectLines(runProcedureOnly(r).output, goldenLines("relabel.out"));
  r.bMargin = "16";
  expectLines(runProcedureOnly(r).output, goldenLines("relabel_margin16.out"));
}

TEST(Zr612ProcedureRun, RelabelledProgramWithCodes) {
  PdRun r;
  r.program = "zr612";
  r.labels = std::vector<std::string>{"A1B2  C3", "D4E5F6G7"};
  r.source = fixtureSource("relabel.cbl");
  expectLines(runProcedureOnly(r).output, goldenLines("relabel_zr612.out"));
}

TEST(ProcedureRun, ContinuationWithoutQuoteGivesTheErrorBlock) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src("P1."), src("    MOVE A TO B"), src("    MORE TEXT", '-'),
              src("    MOVE C TO D.")};
  r.xref = "Y";
  Result result = runProcedureOnly(r);
  EXPECT_EQ(result.run.exitStatus, 1);
  std::vector<std::string> expected = opening();
  for (const std::string& line : {out(5, "*"), out(6, "*** ERROR ***"), out(7, "*"), at8(8, "    MORE TEXT"),
                                  out(9, "*"), out(10, "*************"), out(11, "*"), at8(12, "TAG001. MOVE A TO B"),
                                  at8(13, "    MOVE C TO D."), out(14), at8(15, "END-OF-SOURCE-LISTING.")})
    expected.push_back(line);
  expectLines(result.output, expected);
  EXPECT_NE(result.run.transcript.find("ZR611 Terminating With Error(s)."), std::string::npos);
  EXPECT_FALSE(asksForReport(result));
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
}

namespace {

// Compiles a source file (CR LF and the end mark removed first) and runs it;
// returns what it printed, or "compile failed".
std::string compileAndRun(const e2e::TempDir& dir, const std::string& sourceFile, const std::string& name) {
  std::string text = e2e::readFile(dir.file(sourceFile));
  text = text.substr(0, text.find('\x1a'));
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  e2e::writeFile(dir.file(name + ".cob"), plain);
  std::string command = "cd '" + dir.path() + "' && cobc -x -fixed -flisting-statements=ok -o " + name + " " + name +
                        ".cob >" + name + ".err 2>&1 && ./" + name + " >" + name + ".txt 2>&1";
  if (std::system(command.c_str()) != 0) return "compile failed: " + e2e::readFile(dir.file(name + ".err"));
  return e2e::readFile(dir.file(name + ".txt"));
}

bool haveCompiler() { return std::system("cobc --version >/dev/null 2>&1") == 0; }

}  // namespace

// shortnames.cbl: short paragraph names behind PERFORM ... THRU, PERFORM ...
// TIMES, GO TO ... DEPENDING ON, a data name in a subscript, literals and a
// continued literal. The relabelled program, laid out with the shipped
// tables, compiles and prints what the original prints, in both programs and
// both modes.
TEST(RelabelledProgram, CompilesAndRunsTheSame) {
  if (!haveCompiler()) GTEST_SKIP() << "cobc not installed";
  e2e::TempDir dir;
  e2e::copyDefaultTables(dir.path());
  e2e::writeFile(dir.file("IN.CBL"), fixture("shortnames.cbl"));
  e2e::writeFile(dir.file("LABELS.VRT"), e2e::crlfLines({"A1B2C3D4E5F6G7"}));
  std::string expected = compileAndRun(dir, "IN.CBL", "original");
  ASSERT_NE(expected.find("AT C3"), std::string::npos) << expected;

  struct Case {
    const char* program;
    const char* answers;
  } cases[] = {
      {"zr611", "SHORTNM\n\nY\n\n\n\nIN.CBL\n\nOUT.CBL\nN\n"},
      {"zr611", "SHORTNM\n\nN\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\nN\n"},
      {"zr612", "SHORTNM\n\nY\n\n\n\nIN.CBL\n\nOUT.CBL\nN\n"},
      {"zr612", "SHORTNM\n\nN\n\n\n\n\n\n\n\nIN.CBL\n\nOUT.CBL\nN\n"},
  };
  for (const Case& c : cases) {
    e2e::RunResult run = e2e::runProgram(c.program, dir.path(), c.answers);
    ASSERT_EQ(run.exitStatus, 0) << c.program << run.transcript;
    EXPECT_EQ(compileAndRun(dir, "OUT.CBL", "relabelled"), expected) << c.program << " " << c.answers;
  }
}

// Edges of the two Procedure Division passes: where a line's end separates
// words, EJECT lines, the columns the reader's shift empties, the filler
// byte in statement text, text after a short name.
namespace pass_edges {

using Lines = std::vector<std::string>;

// A table line: key in columns 1-20, class in 21, key length in 23-24.
std::string entry(const std::string& key, char code) { return e2e::indentEntry(key, code); }

const Lines kPrimary = {
    entry(" MOVE ", '1'), entry(" SORT ", '1'), entry(" DISPLAY ", '1'),
    entry(" IF ", '6'),   entry(" ELSE", '2'),  entry(" END-IF", '7'),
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
  Lines labels;  // zr612 labels file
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
TEST(PassTwo, TheEndOfALineSeparatesWords) {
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
TEST(PassOne, EjectOnlyWhereTheReaderSeesIt) {
  PdRun r;
  r.source = {src("PROCEDURE DIVISION."), src(" EJECT"),    src("    MOVE A TO B."),
              src("    PERFORM EJECT."),  src("    EJECT"), src("EJECT")};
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
TEST(PassOne, ColumnsEmptiedByTheMoveToColumn8AreNoText) {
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
TEST(PassTwo, TheFillerByteInStatementTextIsText) {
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
TEST(PassOne, TextInColumns9To11AfterAShortNameIsKept) {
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
TEST(PassTwo, APeriodInColumn72InsideALiteralIsPartOfIt) {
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

}  // namespace pass_edges
