// Identification Division: the paragraph store, the rebuilt block with
// PROGRAM-ID from the dialog, remarks mode, and the hand-overs.
//
// Each source ends at the ENVIRONMENT DIVISION header (or earlier), so a run
// ends with fatal error "K" right after this division's output and the whole
// output file is compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/ident_env/division_output.h"

namespace {

using namespace ident_env;

TEST(IdentificationBlock, KnownParagraphsInFixedOrderAtColumn27) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("PROGRAM-ID. PAYROLL."),
             src("SECURITY. NONE."),          src("INSTALLATION. HEAD OFFICE DATA CENTRE BUILDING SEVEN WEST WING."),
             src("DATE-COMPILED. TODAY."),    src("DATE-WRITTEN. 01.02.90."),
             src("AUTHOR. J. Q. PUBLIC."),    src("ENVIRONMENT DIVISION.")};
  const std::vector<std::string> expected =
      join(kBareBlock, join({at({{8, "AUTHOR."}, {27, "J. Q. PUBLIC."}}), at({{8, "DATE-WRITTEN."}, {27, "01."}}),
                             at({{8, "DATE-COMPILED."}, {27, "TODAY."}}),
                             // INSTALLATION is shown with its first 37 characters.
                             at({{8, "INSTALLATION."}, {27, "HEAD OFFICE DATA CENTRE BUILDING SEVE."}}),
                             at({{8, "SECURITY."}, {27, "NONE."}})},
                            kEnvironmentThenEnd));
  EXPECT_EQ(run(s), expected);
}

TEST(IdentificationBlock, ProgramIdFromTheDialog) {
  struct Case {
    std::string name;
    char quote;
    std::string shown;  // from column 27
  };
  const Case cases[] = {
      {"PAY01", '\'', "'PAY01'."},
      {"PAY01", '"', "\"PAY01\"."},
      {"ABCDEFGH", '\'', "'ABCDEFGH'."},
      // Blank name: quote, blank, quote, period.
      {"", '\'', "' '."},
      // An embedded blank takes the closing quote; the period goes over the
      // next character and the rest of the name stays.
      {"AB CDEF", '\'', "'AB'.DEF"},
  };
  for (const Case& c : cases) {
    Source s;
    s.programName = c.name;
    s.quote = c.quote;
    s.lines = {src("IDENTIFICATION DIVISION."), src("PROGRAM-ID. OTHER."), src("ENVIRONMENT DIVISION.")};
    std::vector<std::string> out = run(s);
    ASSERT_GE(out.size(), 3u) << c.name;
    EXPECT_EQ(out[2], at({{8, "PROGRAM-ID."}, {27, c.shown}})) << c.name;
  }
}

TEST(IdentificationValues, CollectedFromTheirColumnsAndLines) {
  struct Case {
    std::vector<std::string> lines;  // between the header and ENVIRONMENT DIVISION.
    std::vector<std::string> shown;  // paragraph lines of the block
  };
  const Case cases[] = {
      // AUTHOR on the next line (area B); a second name line is dropped.
      {{src("AUTHOR."), src("    JOHN SMITH"), src("    MARY JONES")}, {at({{8, "AUTHOR."}, {27, "JOHN SMITH."}})}},
      // DATE-WRITTEN likewise; the first period ends the value.
      {{src("DATE-WRITTEN."), src("    12.31.89 REVISED")}, {at({{8, "DATE-WRITTEN."}, {27, "12."}})}},
      // A line in area A after AUTHOR. is no value: it goes through the rules.
      {{src("AUTHOR."), src("SECURITY. SECRET.")}, {at({{8, "SECURITY."}, {27, "SECRET."}})}},
      // INSTALLATION takes no value from the next line; that line is dropped.
      {{src("INSTALLATION."), src("    MAIN PLANT.")}, {}},
      // Unknown paragraphs are dropped with all their lines.
      {{src("DATE-MODIFIED. 1990."), src("    LATER."), src("SECURITY. NONE.")},
       {at({{8, "SECURITY."}, {27, "NONE."}})}},
      // A later value overwrites only as far as it reaches.
      {{src("SECURITY. CONFIDENTIAL."), src("SECURITY. NONE.")}, {at({{8, "SECURITY."}, {27, "NONEIDENTIAL."}})}},
      // AUTHOR keeps its periods and gets none added after one.
      {{src("AUTHOR. A. B. SEE.")}, {at({{8, "AUTHOR."}, {27, "A. B. SEE."}})}},
      // Values are cut at their field: AUTHOR 44, DATE-COMPILED 20.
      {{src("AUTHOR. " + std::string(50, 'A')), src("DATE-COMPILED. " + std::string(25, 'D'))},
       {at({{8, "AUTHOR."}, {27, std::string(44, 'A') + "."}}),
        at({{8, "DATE-COMPILED."}, {27, std::string(20, 'D') + "."}})}},
      // The value runs to column 72 when no period ends it.
      {{src("SECURITY.") + std::string(20, ' ') + "X"}, {at({{8, "SECURITY."}, {27, "X."}})}},
  };
  for (const Case& c : cases) {
    Source s;
    s.lines.push_back(src("IDENTIFICATION DIVISION."));
    s.lines.insert(s.lines.end(), c.lines.begin(), c.lines.end());
    s.lines.push_back(src("ENVIRONMENT DIVISION."));
    EXPECT_EQ(run(s), join(join(kBareBlock, c.shown), kEnvironmentThenEnd)) << c.lines[0];
  }
}

TEST(IdentificationRemarks, CommentLineTurnsTheRestIntoRemarks) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), comment("  WRITTEN FOR THE PAYROLL GROUP"), src("AUTHOR. J SMITH."),
             src("    FREE TEXT, ANY COLUMN"),
             // A commented-out header is a comment: the remarks go on.
             comment("ENVIRONMENT DIVISION."), "      *", src("ENVIRONMENT DIVISION.")};
  const std::vector<std::string> expected =
      join(kBareBlock, join({at(8, "REMARKS."), at(7, "*  WRITTEN FOR THE PAYROLL GROUP"), at(8, "AUTHOR. J SMITH."),
                             at(12, "FREE TEXT, ANY COLUMN"), at(7, "*ENVIRONMENT DIVISION."), "*"},
                            kEnvironmentThenEnd));
  EXPECT_EQ(run(s), expected);
}

// Only the line that began the remarks loses its paragraph name; a later
// REMARKS line is copied like any other.
TEST(IdentificationRemarks, RemarksParagraphLosesOnlyItsName) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("AUTHOR. ME."), src("REMARKS. READS THE MASTER FILE."),
             src("    AND WRITES A REPORT."), src("REMARKS."),    src("ENVIRONMENT DIVISION.")};
  const std::vector<std::string> expected =
      join(kBareBlock, join({at({{8, "AUTHOR."}, {27, "ME."}}), at(8, "REMARKS."), at(17, "READS THE MASTER FILE."),
                             at(12, "AND WRITES A REPORT."), at(8, "REMARKS.")},
                            kEnvironmentThenEnd));
  EXPECT_EQ(run(s), expected);
}

TEST(IdentificationRemarks, CopyLinesBeginRemarksInZr611AndAreDroppedInZr612) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("    COPY IDENT."), src("SECURITY. NONE."),
             src("ENVIRONMENT DIVISION.")};
  EXPECT_EQ(run(s), join(kBareBlock, join({at(8, "REMARKS."), at(12, "COPY IDENT."), at(8, "SECURITY. NONE.")},
                                          kEnvironmentThenEnd)));
  s.variant = Variant::Zr612;
  EXPECT_EQ(run(s), join(kBareBlock, join({at({{8, "SECURITY."}, {27, "NONE."}})}, kEnvironmentThenEnd)));
}

TEST(IdentificationEnds, EndOfInputGivesK) {
  // Followed directly by the Procedure Division: the header is an unknown
  // line, and the input ends inside the division.
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("PROGRAM-ID. X."), src("PROCEDURE DIVISION."), src("    STOP RUN.")};
  EXPECT_EQ(run(s), fatal(src("    STOP RUN."), 'K'));

  // In remarks mode the Data Division header is copied like any line.
  s.lines = {src("IDENTIFICATION DIVISION."), src("REMARKS. NONE."), src("DATA DIVISION."),
             src("WORKING-STORAGE SECTION.")};
  EXPECT_EQ(run(s), join(kBareBlock, join({at(8, "REMARKS."), at(17, "NONE."), at(8, "DATA DIVISION."),
                                           at(8, "WORKING-STORAGE SECTION.")},
                                          fatal(src("WORKING-STORAGE SECTION."), 'K'))));
}

TEST(IdentificationEnds, DataDivisionHeaderHandsOverWithTheBlockWritten) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("AUTHOR. ME."), src("DATA DIVISION."), src("PROCEDURE DIVISION."),
             src("    STOP RUN.")};
  std::vector<std::string> out = run(s);
  const std::vector<std::string> head = join(kBareBlock, {at({{8, "AUTHOR."}, {27, "ME."}})});
  ASSERT_GT(out.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
  // The Data Division follows directly, without a blank line.
  EXPECT_EQ(out[head.size()], at(8, "DATA DIVISION."));
}

}  // namespace
