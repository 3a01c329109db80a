// Data Division sections: the headers in fixed form, the blank lines around
// them and the entries, REPORT and COMMUNICATION SECTIONs copied, the order
// of the sections and the fatal errors.
#include <gtest/gtest.h>

#include "data_division/data_division.h"
#include "run/run_context.h"
#include "tests/support/section_run.h"

namespace {

using sections::at;
using sections::comment;
using sections::expectLines;
using sections::out;
using sections::runSection;

// The division entry after an Environment Division: the Identification
// Division block has been written already.
const harness::Stages kAfterEnvironment =
    harness::afterRead(Stage::DataDivision, [](RunContext& ctx) { ctx.identificationWritten = true; });

// The vector is taken by value, so the insert at the front changes this function's own copy. The
// tests can therefore list just the lines after the division header, and an expected listing
// begins with that header.
std::vector<std::string> division(std::vector<std::string> lines) {
  lines.insert(lines.begin(), at(8, "DATA DIVISION."));
  return lines;
}

TEST(DataDivisionSections, AllFiveSectionsWithTheirHeadersAndBlankLines) {
  const std::string rd = at(8, "RD  SALES-REPORT");
  const std::string rdClause = at(12, "PAGE LIMIT IS 60 LINES.");
  const std::string group = at(8, "01  TYPE IS PAGE HEADING.");
  const std::string item = at(12, "05  LINE 1 COLUMN 10 PIC X(5) VALUE 'SALES'.");
  const std::string cd = at(8, "CD  TERMINAL-IN FOR INPUT");
  const std::string cdClause = at(12, "SYMBOLIC QUEUE IS QUEUE-NAME.");
  const std::string cdRecord = at(8, "01  CD-RECORD PIC X(80).");
  sections::SectionRun run =
      runSection(division({at(8, "FILE SECTION."), at(8, "FD  F1."), at(8, "01  F1-REC PIC X(80)."),
                           at(8, "WORKING-STORAGE SECTION. EXTRA TEXT"), at(8, "01  W-ONE PIC X."),
                           at(8, "77  W-TWO PIC 9."), at(8, "01  W-THREE."), at(12, "05  W-THREE-A PIC X."),
                           at(8, "LINKAGE SECTION."), at(8, "01  L-ONE PIC X."), at(8, "REPORT SECTION."), rd, rdClause,
                           group, item, at(8, "COMMUNICATION SECTION."), cd, cdClause, cdRecord}),
                 kAfterEnvironment);
  expectLines(run.lines,
              {out(8, "DATA DIVISION."),
               out(8, "FILE SECTION."),
               "",
               out(8, "FD  F1."),
               "~01 F1-REC",
               "",
               out(8, "WORKING-STORAGE SECTION."),
               "",
               "~01 W-ONE",
               "~77 W-TWO",
               "",
               "~01 W-THREE",
               "~05 W-THREE-A",
               "",
               out(8, "LINKAGE SECTION."),
               "",
               "~01 L-ONE",
               "",
               out(8, "REPORT SECTION."),
               "",
               sections::body(rd),
               sections::body(rdClause),
               "",
               sections::body(group),
               sections::body(item),
               "",
               out(8, "COMMUNICATION SECTION."),
               "",
               sections::body(cd),
               "",
               sections::body(cdClause),
               sections::body(cdRecord)},
              "five sections");
  // The source stops inside the last section and has no Procedure Division, so even this
  // well-formed division ends with the end-of-input code.
  EXPECT_EQ(run.fatalCode, 'K');
}

// REPORT comes before COMMUNICATION and then again after it, and both orders are copied. A COPY or
// plus line right after the WORKING-STORAGE header gets no blank line before it, whereas a COPY in
// the report section does. The empty first REPORT SECTION leaves two blank lines in a row: one
// that follows its header and one that precedes the next header.
TEST(DataDivisionSections, ReportAndCommunicationInEitherOrder) {
  sections::SectionRun run =
      runSection(division({at(8, "WORKING-STORAGE SECTION."), at(12, "COPY WSLIB."), at(8, "+INCLUDE1"),
                           at(8, "REPORT SECTION."), at(8, "COMMUNICATION SECTION."), at(8, "CD  C1."),
                           at(8, "REPORT SECTION."), at(12, "COPY RPTLIB."), at(8, "RD  R1.")}),
                 kAfterEnvironment);
  expectLines(run.lines,
              {out(8, "DATA DIVISION."), "", out(8, "WORKING-STORAGE SECTION."), out(12, "COPY WSLIB."),
               out(8, "+INCLUDE1"), "", out(8, "REPORT SECTION."), "", "", out(8, "COMMUNICATION SECTION."), "",
               out(8, "CD  C1."), "", out(8, "REPORT SECTION."), "", out(12, "COPY RPTLIB."), out(8, "RD  R1.")},
              "report and communication");
}

// A comment directly after a section header follows it without a blank line and has one after it.
// The comment met in the middle of W-COUNT cannot stay there, because the entry is rebuilt from
// its parts, so it is written ahead of the whole entry.
TEST(DataDivisionSections, CommentLinesBetweenAndInsideEntries) {
  sections::SectionRun run = runSection(
      division({at(8, "WORKING-STORAGE SECTION."), comment(" COUNTERS"), at(8, "01  W-COUNT"), comment(" INSIDE"),
                at(12, "PIC 9(4)."), at(8, "LINKAGE SECTION."), comment(" PARAMETERS"), at(8, "01  L-PARM PIC X.")}),
      kAfterEnvironment);
  expectLines(
      run.lines,
      {out(8, "DATA DIVISION."), "", out(8, "WORKING-STORAGE SECTION."), out(7, "* COUNTERS"), "", out(7, "* INSIDE"),
       "~01 W-COUNT", "", out(8, "LINKAGE SECTION."), out(7, "* PARAMETERS"), "", "~01 L-PARM"},
      "comments");
}

struct FatalCase {
  const char* name;
  std::vector<std::string> source;  // after the DATA DIVISION header
  // In the cases below, H stands for a line that comes before any section has begun, J for a line
  // that does not fit the section already open, and K for input that ends too early.
  char code;
};

// The order of sections is what most of these cases turn on: COMMUNICATION is refused after
// WORKING-STORAGE or LINKAGE, and WORKING-STORAGE after LINKAGE. A plus line that working-storage
// accepts is an error in linkage.
TEST(DataDivisionSections, LinesOutOfPlace) {
  const std::vector<FatalCase> cases = {
      {"procedure header right after the division header", {at(8, "PROCEDURE DIVISION.")}, 'H'},
      {"communication section first", {at(8, "COMMUNICATION SECTION.")}, 'H'},
      {"an entry before any section", {at(8, "01  A PIC X.")}, 'H'},
      {"working-storage after linkage",
       {at(8, "LINKAGE SECTION."), at(8, "01  L PIC X."), at(8, "WORKING-STORAGE SECTION.")},
       'J'},
      {"communication after working-storage",
       {at(8, "WORKING-STORAGE SECTION."), at(8, "COMMUNICATION SECTION.")},
       'J'},
      {"communication after linkage", {at(8, "LINKAGE SECTION."), at(8, "COMMUNICATION SECTION.")}, 'J'},
      {"file section after working-storage", {at(8, "WORKING-STORAGE SECTION."), at(8, "FILE SECTION.")}, 'J'},
      {"level 05 in area A", {at(8, "WORKING-STORAGE SECTION."), at(8, "01  A."), at(10, "05  B PIC X.")}, 'J'},
      {"plus line in linkage", {at(8, "LINKAGE SECTION."), at(8, "+INCLUDE1")}, 'J'},
      {"end of input in working-storage", {at(8, "WORKING-STORAGE SECTION."), at(8, "01  A PIC X.")}, 'K'},
      {"end of input after the division header", {comment(" ONLY A COMMENT")}, 'K'},
      {"end of input in the report section", {at(8, "REPORT SECTION."), at(8, "RD  R1.")}, 'K'},
  };
  for (const FatalCase& c : cases) {
    sections::SectionRun run = runSection(division(c.source), kAfterEnvironment);
    EXPECT_EQ(run.fatalCode, c.code) << c.name;
    // The line in hand is written with the error, as the reader delivered it
    // (area-A text moved to column 8).
    std::string last = c.source.back();
    // Index 6 is column 7, so a comment line is compared as it stands. For other lines the leading
    // blanks are cut and the text is set at column 8: the 05 placed at column 10 is expected from
    // column 8. The last source line of a case must hold at least seven characters and must not be
    // blank, or the indexing and the substr fail.
    std::string delivered = last[6] == '*' ? last : at(8, last.substr(last.find_first_not_of(' ')));
    EXPECT_EQ(run.offending, sections::body(delivered)) << c.name;
  }
}

TEST(DataDivisionSections, WorkingStorageHandsOverAtTheProcedureDivision) {
  sections::SectionRun run = runSection(division({at(8, "WORKING-STORAGE SECTION."), at(8, "01  A PIC X."),
                                                  at(8, "PROCEDURE DIVISION."), at(8, "MAIN."), at(12, "STOP RUN.")}),
                                        kAfterEnvironment);
  // The size is asserted first because the next check indexes the lines. Index 2 is the section
  // header, after the division header and one blank line.
  ASSERT_GE(run.lines.size(), 5u);
  EXPECT_EQ(run.lines[2], out(8, "WORKING-STORAGE SECTION."));
  // The test accepts whatever the procedure stage does with this short program, as long as the
  // section itself reports neither a misplaced line nor an early end of input.
  EXPECT_TRUE(run.fatalCode != 'J' && run.fatalCode != 'K') << run.fatalCode;
}

// Unlike the other tests, this one passes no setup function, so identificationWritten is not set
// beforehand and the division has to bring out the Identification Division block itself.
TEST(DataDivisionSections, IdentificationBlockWrittenWhenNothingWroteIt) {
  sections::SectionRun run =
      runSection(division({at(8, "WORKING-STORAGE SECTION.")}), harness::afterRead(Stage::DataDivision));
  // The search stops at the end of the lines when the header is absent, and the assertion below
  // turns that into a failure. An index above zero then proves that something was written before
  // the header.
  std::size_t header = 0;
  while (header < run.lines.size() && run.lines[header] != out(8, "DATA DIVISION.")) ++header;
  ASSERT_LT(header, run.lines.size());
  // The Identification Division block comes first.
  EXPECT_GT(header, 0u);
  EXPECT_EQ(run.lines[0], out(8, "IDENTIFICATION DIVISION."));
}

}  // namespace
