// The Procedure Division in the extended dialect, through the engine call:
// paragraph names made of digits, names defined in several sections and
// referenced with a qualifier, and several programs in one source file. Each
// behaviour is checked on the relabelled text, in full runs and in
// Procedure-Division-only runs, and the outputs are compiled and run against
// the originals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/reformat.h"
#include "tests/support/cobol_programs.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"

namespace {

// Checks how paragraph names are replaced by labels, on the text and by running the programs.
// reformatLines writes the source to IN.CBL, runs the engine and returns its result with the lines
// of OUT.CBL; procedureText flattens those lines so that expectHolds can look for statements
// without regard to layout. expectSameRun then compiles both files and compares what they print,
// which is why it must follow the reformatLines call whose files it is to judge. Where no compiler
// is found, the text checks still count and only that last step is skipped. The cross-reference
// report is read from XREF.TXT in the tests that ask for it.
struct Reformatted {
  engine::RunResult result;
  std::vector<std::string> lines;  // the output file's lines
};

// Leaves IN.CBL, OUT.CBL and any report in the current folder for later steps. It doesn't check
// how the run ended, so a caller that relies on the lines should look at result.end first. The
// defaults give a full run without a report.
Reformatted reformatLines(const std::vector<std::string>& source, Dialect dialect, bool procedureOnly = false,
                          char xref = 'N', Variant variant = Variant::Zr611) {
  e2e::copyDefaultTables(".");
  std::vector<std::string> cards;
  // Puts the first character of each source line in column 7, the indicator column; names in area
  // A therefore follow one blank in the sources below.
  for (const std::string& line : source) cards.push_back("      " + line);
  e2e::writeFile("IN.CBL", e2e::crlfLines(cards));
  RunOptions options;
  // Eight characters with the closing blank, copied without a terminating null.
  std::memcpy(options.programName, "EXTPROC ", 8);
  RunOptions::setName(options.inputFileName, "IN.CBL");
  RunOptions::setName(options.outputFileName, "OUT.CBL");
  RunOptions::setName(options.workFileName, "WORK.WRK");
  options.procedureDivisionOnly = procedureOnly;
  options.dialect = dialect;
  options.xrefAnswer = xref;
  Reformatted run;
  // The report's name is passed in every call, whatever the answer in xrefAnswer; the tests that
  // read the report pass 'Y'.
  run.result = engine::reformat(options, variant, posixFileSystem(), "XREF.TXT");
  run.lines = e2e::outputLines(e2e::readFile("OUT.CBL"));
  return run;
}

// Columns 8-72 of the output lines from the first "PROCEDURE DIVISION"
// header on, joined with single blanks: the relabelled statements, whatever
// lines the layout broke them into.
std::string procedureText(const std::vector<std::string>& lines, int program = 1) {
  // Stays empty when there are fewer headers than the program number asked for, so a missing
  // program shows up as parts that aren't found.
  std::string text;
  int headers = 0;
  for (const std::string& line : lines) {
    // Index 7 is column 8, and 65 characters reach to column 72. Column 7 is left out, so the text
    // of a comment line is taken in without its asterisk.
    std::string body = line.size() > 7 ? line.substr(7, 65) : "";
    // rfind with position 0 can match only at the start, so a header counts only when it begins in
    // column 8.
    if (body.rfind("PROCEDURE DIVISION", 0) == 0) ++headers;
    if (headers < program) continue;
    // The text of a program runs up to the next Procedure Division header. For the first of
    // several programs it therefore also holds the Identification and Data Divisions of the
    // second.
    if (headers > program) break;
    // A run of blanks becomes one, and leading blanks are dropped. This applies inside literals as
    // well, so an expected part can't contain two blanks in a row.
    for (char c : body)
      if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
    // Keeps the last word of one line apart from the first word of the next. The text thus ends in
    // a blank, and a part can end in one to show that a word is complete.
    if (!text.empty() && text.back() != ' ') text += ' ';
  }
  return text;
}

using cobol::haveCobc;
using cobol::kCobc;

// Compiles and runs the source (a file of the current folder): its display
// output, or the compiler's messages after "COMPILE FAILED".
std::string compileAndRun(const std::string& source) {
  // Both outcomes are folded into one string so that a single comparison covers them. A failed
  // compilation can't pass for a good run, because its text doesn't start with "status 0".
  cobol::ProgramRun ran = cobol::compileAndRun(source);
  return ran.compiled ? ran.result : "COMPILE FAILED\n" + ran.compilerOutput;
}

// The original and the reformatted program print the same, and the
// reformatted one passes the syntax check.
void expectSameRun(const std::string& what) {
  // The syntax check comes first so that a broken output is reported with the compiler's messages.
  // A failed ASSERT leaves only this function; the calling test goes on.
  cobol::Shell check = cobol::shell(".", kCobc + " -fsyntax-only OUT.CBL");
  ASSERT_EQ(check.status, 0) << what << "\n" << check.output;
  std::string before = compileAndRun("IN.CBL");
  // The original has to compile and end with status 0. Without this line, two programs failing in
  // the same way would compare as equal.
  ASSERT_EQ(before.rfind("status 0", 0), 0u) << before;
  EXPECT_EQ(compileAndRun("OUT.CBL"), before) << what;
}

// Each part is searched from the start of the text, so the order of the parts isn't checked. Where
// order matters, the statements have to stand in one part.
void expectHolds(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\nin: " << text;
}

using ExtendedProcedure = InTempDirTest;

// Paragraphs 1, 2, 3, 10, 20, 30 and 40; the digits stand as numbers in
// between.
const std::vector<std::string> kDigitParagraphs = {
    " IDENTIFICATION DIVISION.",
    " PROGRAM-ID. DIGITS.",
    " DATA DIVISION.",
    " WORKING-STORAGE SECTION.",
    " 01  N PIC 9(3) VALUE 0.",
    " 01  T.",
    "     05 E PIC 9 OCCURS 5 VALUE 3.",
    " PROCEDURE DIVISION.",
    " 1.",
    "     DISPLAY 'START'.",
    "     PERFORM 2 3 TIMES.",
    "     PERFORM 3 TIMES ADD 1 TO N END-PERFORM.",
    "     PERFORM 2 THRU 3.",
    "     PERFORM 2 THROUGH 3 2 TIMES.",
    "     MOVE E(3) TO N.",
    "     COMPUTE N = N * 3 + 2.",
    "     ADD 2.5 TO N.",
    "     IF N = 2 DISPLAY 'TWO' ELSE DISPLAY N END-IF.",
    "     EVALUATE N WHEN 2 THRU 3 DISPLAY 'LOW'",
    "         WHEN OTHER DISPLAY 'HIGH' END-EVALUATE.",
    "     ALTER 20 TO PROCEED TO 40.",
    "     GO TO 20.",
    " 2.",
    "     ADD 2 TO N.",
    " 3.",
    "     ADD 3 TO N.",
    " 10.",
    "     DISPLAY 'TEN'.",
    " 20.",
    "     GO TO 30.",
    " 30.",
    "     DISPLAY 'THIRTY ' N.",
    "     STOP RUN.",
    " 40.",
    "     DISPLAY 'FORTY ' N.",
    "     MOVE 2 TO N.",
    "     GO TO 10, 30 DEPENDING ON N.",
};

// Labels follow the order of definition: 1, 2, 3, 10, 20, 30 and 40 become TAG001 to TAG007. The
// same digits must stay where they are numbers.
TEST_F(ExtendedProcedure, DigitParagraphNamesAreRelabelledOnlyWhereAProcedureNameStands) {
  for (bool procedureOnly : {false, true}) {
    SCOPED_TRACE(procedureOnly ? "Procedure Division only" : "whole program");
    Reformatted run = reformatLines(kDigitParagraphs, Dialect::Extended, procedureOnly);
    ASSERT_EQ(run.result.end, engine::RunEnd::Finished);
    std::string text = procedureText(run.lines);
    // In PERFORM 2 3 TIMES the 2 is a name and the 3 a count, giving PERFORM TAG002 3 TIMES,
    // whereas PERFORM 3 TIMES ADD has no name at all. Likewise 2 THRU 3 is a range of paragraphs
    // after PERFORM but a range of values after WHEN.
    expectHolds(text, {
                          "TAG001. DISPLAY 'START'. PERFORM TAG002 3 TIMES. PERFORM 3 TIMES ADD 1 TO N",
                          "PERFORM TAG002 THRU TAG003. PERFORM TAG002 THROUGH TAG003 2 TIMES.",
                          "MOVE E(3) TO N. COMPUTE N = N * 3 + 2. ADD 2.5 TO N.",
                          "IF N = 2 DISPLAY 'TWO'",
                          "WHEN 2 THRU 3 DISPLAY 'LOW'",
                          "ALTER TAG005 TO PROCEED TO TAG007. GO TO TAG005.",
                          "TAG002. ADD 2 TO N. TAG003. ADD 3 TO N. TAG004.",
                          "TAG005. GO TO TAG006.",
                          "MOVE 2 TO N. GO TO TAG004, TAG006 DEPENDING ON N.",
                      });
    if (!haveCobc()) continue;
    // The path depends on the labels. N is 13 after ADD 2.5, as 11 + 2.5 loses its fraction, so
    // 013 and HIGH are shown. The altered GO TO in 20 leads to 40, which shows FORTY 013 and sets
    // N to 2; the second target, 30, then shows THIRTY 002 and stops.
    expectSameRun(procedureOnly ? "Procedure Division only" : "whole program");
  }
  // Where SORT and MERGE name their procedures.
  std::vector<std::string> sorting = {" IDENTIFICATION DIVISION.",
                                      " PROGRAM-ID. SORTS.",
                                      " PROCEDURE DIVISION.",
                                      " 10.",
                                      "     SORT SF ON ASCENDING KEY K INPUT PROCEDURE IS 20 THRU 30",
                                      "         OUTPUT PROCEDURE 30 WITH DUPLICATES.",
                                      " 20.",
                                      " 30."};
  // The blank at the end of the expected part shows that TAG003 is the complete word. SF and K are
  // declared nowhere in this source, so it is compared as text and not compiled.
  expectHolds(procedureText(reformatLines(sorting, Dialect::Extended).lines),
              {"TAG001. SORT SF ON ASCENDING KEY K INPUT PROCEDURE IS TAG002 THRU TAG003 OUTPUT PROCEDURE TAG003 "});
  // The classic rules keep replacing every such word.
  Reformatted classic = reformatLines(kDigitParagraphs, Dialect::Classic);
  // The source here is PERFORM 3 TIMES ADD 1 TO N: the classic dialect turns the count 3 and the
  // operand 1 into labels because paragraphs 3 and 1 exist.
  expectHolds(procedureText(classic.lines), {"PERFORM TAG003 TIMES ADD TAG001 TO N"});
}

// INIT, DONE and 10 are defined in both sections (the compiler takes no
// qualifier after a name made of digits).
const std::vector<std::string> kSectionNames = {
    " IDENTIFICATION DIVISION.",
    " PROGRAM-ID. QUAL.",
    " DATA DIVISION.",
    " WORKING-STORAGE SECTION.",
    " 01  TRACE-LINE PIC X(20) VALUE SPACES.",
    " 01  PTR        PIC 99 VALUE 1.",
    " PROCEDURE DIVISION.",
    " MAIN SECTION.",
    " M-START.",
    "     PERFORM INIT IN FIRST-PART.",
    "     PERFORM INIT OF SECOND-PART.",
    "     PERFORM RUN-IT IN SECOND-PART.",
    "     PERFORM INIT IN FIRST-PART THRU DONE IN FIRST-PART.",
    "     DISPLAY TRACE-LINE.",
    "     STOP RUN.",
    " FIRST-PART SECTION.",
    " INIT.",
    "     STRING 'A' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
    " DONE.",
    "     STRING 'B' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
    " 10.",
    "     STRING '1' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
    " SECOND-PART SECTION.",
    " INIT.",
    "     STRING 'C' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
    " RUN-IT.",
    "     PERFORM INIT.",
    "     PERFORM DONE.",
    "     PERFORM 10 2 TIMES.",
    " DONE.",
    "     STRING 'D' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
    " 10.",
    "     STRING '2' DELIMITED BY SIZE INTO TRACE-LINE",
    "         WITH POINTER PTR.",
};

// The labels run on through the sections, so a name defined twice has two labels and each
// reference has to pick one. A qualifier decides it and stays in the output; without one, the
// paragraph in the section of the statement is taken, so PERFORM INIT inside SECOND-PART becomes
// TAG005.
TEST_F(ExtendedProcedure, QualifiedReferenceTakesTheLabelOfTheParagraphInTheNamedSection) {
  for (bool procedureOnly : {false, true}) {
    SCOPED_TRACE(procedureOnly ? "Procedure Division only" : "whole program");
    Reformatted run = reformatLines(kSectionNames, Dialect::Extended, procedureOnly, 'Y');
    ASSERT_EQ(run.result.end, engine::RunEnd::Finished);
    // M-START TAG001; FIRST-PART: INIT TAG002, DONE TAG003, 10 TAG004;
    // SECOND-PART: INIT TAG005, RUN-IT TAG006, DONE TAG007, 10 TAG008.
    expectHolds(procedureText(run.lines), {
                                              "TAG001. PERFORM TAG002 IN FIRST-PART. PERFORM TAG005 OF SECOND-PART.",
                                              "PERFORM TAG006 IN SECOND-PART.",
                                              "PERFORM TAG002 IN FIRST-PART THRU TAG003 IN FIRST-PART.",
                                              "TAG006. PERFORM TAG005. PERFORM TAG007. PERFORM TAG008 2 TIMES.",
                                          });
    // Each definition keeps its own label in the report.
    std::vector<std::string> report = e2e::outputLines(e2e::readFile("XREF.TXT"));
    // Eight rows for eight definitions: M-START, three in FIRST-PART and four in SECOND-PART.
    // Names defined twice aren't merged. The check also guards the two index accesses that follow.
    ASSERT_EQ(report.size(), 8u);
    // The two halves of a row are separate lists: the left one is ordered by name, the right one
    // by label. That is why paragraph 10 with TAG004 shares a row with M-START.
    EXPECT_EQ(report[0], "10      TAG004    TAG001 M-START");
    EXPECT_EQ(report[1], "10      TAG008    TAG002 INIT   ");
    if (!haveCobc()) continue;
    // Each paragraph adds one character to TRACE-LINE, so a jump to the wrong section changes the
    // printed text. The right path gives A, then C, then CD22 from RUN-IT, then AB: ACCD22AB.
    expectSameRun(procedureOnly ? "Procedure Division only" : "whole program");
  }
}

// OUTER holds INNER (nested, with its own divisions); LAST follows OUTER.
// Every program names its paragraphs alike and ends with END PROGRAM.
const std::vector<std::string> kSeveralPrograms = {
    "* OUTER holds INNER; LAST follows",
    " IDENTIFICATION DIVISION.",
    " PROGRAM-ID. OUTER.",
    " ENVIRONMENT DIVISION.",
    " CONFIGURATION SECTION.",
    " SOURCE-COMPUTER. X86.",
    " DATA DIVISION.",
    " WORKING-STORAGE SECTION.",
    " 01  COUNTER PIC 9(3) VALUE 0.",
    " PROCEDURE DIVISION.",
    " MAIN.",
    "     PERFORM STEP.",
    "     CALL 'INNER'.",
    "     CALL 'LAST'.",
    "     DISPLAY 'OUTER ' COUNTER.",
    "     STOP RUN.",
    " STEP.",
    "     ADD 1 TO COUNTER.",
    " IDENTIFICATION DIVISION.",
    " PROGRAM-ID. INNER.",
    " DATA DIVISION.",
    " WORKING-STORAGE SECTION.",
    " 01  COUNTER PIC 9(3) VALUE 10.",
    " PROCEDURE DIVISION.",
    " BEGIN.",
    "     PERFORM STEP.",
    "     DISPLAY 'INNER ' COUNTER.",
    "     GOBACK.",
    " STEP.",
    "     ADD 2 TO COUNTER.",
    " END PROGRAM INNER.",
    " END PROGRAM OUTER.",
    "* the next program",
    " IDENTIFICATION DIVISION.",
    " PROGRAM-ID. LAST.",
    " PROCEDURE DIVISION.",
    " ALONE.",
    "     PERFORM TWICE 2 TIMES.",
    "     GOBACK.",
    " TWICE.",
    "     DISPLAY 'LAST'.",
    " END PROGRAM LAST.",
};

// STEP is defined in both OUTER and INNER, and each PERFORM must reach the one in its own program.
// Numbering starts again at TAG001 after each Procedure Division header, for a nested program as
// well as for one that follows.
TEST_F(ExtendedProcedure, SeveralProgramsAreReformattedEachWithLabelsOfItsOwn) {
  for (bool procedureOnly : {false, true}) {
    SCOPED_TRACE(procedureOnly ? "Procedure Division only" : "whole program");
    Reformatted run = reformatLines(kSeveralPrograms, Dialect::Extended, procedureOnly, 'Y');
    ASSERT_EQ(run.result.end, engine::RunEnd::Finished);
    // Stops here if no report was written, since XREF.TXT is compared further down.
    ASSERT_TRUE(run.result.xrefWritten);
    // The part runs on into INNER's Identification Division, which shows that the nested program
    // follows directly after OUTER's last paragraph.
    expectHolds(procedureText(run.lines, 1), {"PROCEDURE DIVISION. TAG001. PERFORM TAG002. CALL 'INNER'.",
                                              "TAG002. ADD 1 TO COUNTER. IDENTIFICATION DIVISION."});
    expectHolds(procedureText(run.lines, 2), {"PROCEDURE DIVISION. TAG001. PERFORM TAG002. DISPLAY 'INNER '",
                                              "TAG002. ADD 2 TO COUNTER. END PROGRAM INNER. END PROGRAM OUTER."});
    expectHolds(procedureText(run.lines, 3), {"PROCEDURE DIVISION. TAG001. PERFORM TAG002 2 TIMES. GOBACK.",
                                              "TAG002. DISPLAY 'LAST'. END PROGRAM LAST."});
    // No paragraph may follow END PROGRAM: the end line is a comment line.
    ASSERT_FALSE(run.lines.empty());
    // Index 6 is column 7, where the asterisk must stand. The 24 characters are the asterisk, the
    // 21 of the name, the period and one blank; the blank shows that nothing is attached to the
    // period.
    EXPECT_EQ(run.lines.back().substr(6, 24), "*END-OF-SOURCE-LISTING. ");
    // One block per program, each the report of that program alone.
    EXPECT_EQ(e2e::outputLines(e2e::readFile("XREF.TXT")),
              (std::vector<std::string>{"MAIN    TAG001    TAG001 MAIN   ", "STEP    TAG002    TAG002 STEP   ",
                                        "BEGIN   TAG001    TAG001 BEGIN  ", "STEP    TAG002    TAG002 STEP   ",
                                        "ALONE   TAG001    TAG001 ALONE  ", "TWICE   TAG002    TAG002 TWICE  "}));
    if (!procedureOnly) {
      // A second pass over the output changes nothing.
      std::string first = e2e::readFile("OUT.CBL");
      // Frees the name OUT.CBL for the second pass. The engine is called directly below because
      // reformatLines would overwrite IN.CBL, and expectSameRun still needs the original there.
      std::rename("OUT.CBL", "FIRST.CBL");
      RunOptions again;
      std::memcpy(again.programName, "EXTPROC ", 8);
      RunOptions::setName(again.inputFileName, "FIRST.CBL");
      RunOptions::setName(again.outputFileName, "OUT.CBL");
      RunOptions::setName(again.workFileName, "WORK.WRK");
      again.dialect = Dialect::Extended;
      ASSERT_EQ(engine::reformat(again, Variant::Zr611, posixFileSystem()).end, engine::RunEnd::Finished);
      EXPECT_EQ(e2e::readFile("OUT.CBL"), first);
    }
    if (!haveCobc()) continue;
    // Expected from the original: INNER 012 (10 + 2), LAST twice, then OUTER 001 (0 + 1). A
    // PERFORM that reached the STEP of the other program would change these counters. In the full
    // run, OUT.CBL is by now the file written by the second pass.
    expectSameRun(procedureOnly ? "Procedure Division only" : "whole program");
  }
}

// The three programs have six paragraphs but the file holds only two codes, so each program has to
// start again at the first.
TEST_F(ExtendedProcedure, SeveralProgramsTakeTheLabelsFileFromItsFirstCodeEach) {
  // One line holds both codes, two characters each: AA, then ZZ. It is written before
  // reformatLines because that call already runs the engine.
  e2e::writeFile("LABELS.VRT", e2e::crlfLines({"AAZZ"}));
  Reformatted run = reformatLines(kSeveralPrograms, Dialect::Extended, false, 'Y', Variant::Zr612);
  ASSERT_EQ(run.result.end, engine::RunEnd::Finished);
  // The first paragraph of each program performs the second, so one expected text fits all three:
  // AA is the label defined first, ZZ the one referenced.
  for (int program = 1; program <= 3; ++program)
    expectHolds(procedureText(run.lines, program), {"PROCEDURE DIVISION. AA. PERFORM ZZ"});
  // The two-character codes are padded to the six columns that a label such as TAG001 takes, so
  // the names in the right half stay in the same column. The rows again come as one block of two
  // for each program.
  EXPECT_EQ(e2e::outputLines(e2e::readFile("XREF.TXT")),
            (std::vector<std::string>{"MAIN    AA        AA     MAIN   ", "STEP    ZZ        ZZ     STEP   ",
                                      "BEGIN   AA        AA     BEGIN  ", "STEP    ZZ        ZZ     STEP   ",
                                      "ALONE   AA        AA     ALONE  ", "TWICE   ZZ        ZZ     TWICE  "}));
}

}  // namespace
