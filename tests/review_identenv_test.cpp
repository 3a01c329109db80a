// Second reading of the Identification and Environment Divisions and the
// FILE-CONTROL rebuild: the compared texts with their exact lengths, the
// columns at the ends of a line, the order of the clause forms, and the
// places where a later line or clause is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/ident_env/division_output.h"

namespace {

using namespace ident_env;

// A source line with `text` from column `column` (columns 73-80 blank).
std::string from(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

std::vector<std::string> identification(const std::vector<std::string>& lines) {
  Source s;
  s.lines.push_back(src("IDENTIFICATION DIVISION."));
  s.lines.insert(s.lines.end(), lines.begin(), lines.end());
  s.lines.push_back(src("ENVIRONMENT DIVISION."));
  return run(s);
}

TEST(ReviewIdentification, ValuesAtTheEndsOfTheLine) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // A value in column 72 alone is a value; columns 73-80 are not read.
      {{from(8, "SECURITY.") + std::string(55, ' ') + "Z" + "OVERFLOW"}, {at({{8, "SECURITY."}, {27, "Z."}})}},
      // Nothing up to column 72: DATE-WRITTEN takes the next line's value
      // from column 12 on, wherever it starts in area B.
      {{src("DATE-WRITTEN."), from(30, "JUNE 1990")}, {at({{8, "DATE-WRITTEN."}, {27, "JUNE 1990."}})}},
      // A value line with text in area A is no value line: it goes through
      // the rules (here an unknown paragraph, dropped).
      {{src("AUTHOR."), src("NOTE. SOMETHING.")}, {}},
      // DATE-COMPILED. and SECURITY. take nothing from the next line.
      {{src("DATE-COMPILED."), from(12, "TODAY."), src("SECURITY."), from(12, "NONE.")}, {}},
      // A period as the first character of a value is copied.
      {{src("SECURITY. .A.B")}, {at({{8, "SECURITY."}, {27, ".A."}})}},
      // INSTALLATION keeps 40 characters but shows 37; a later shorter
      // value leaves the rest of the earlier one.
      {{src("INSTALLATION. " + std::string(40, 'I')), src("INSTALLATION. AB.")},
       {at({{8, "INSTALLATION."}, {27, "AB" + std::string(35, 'I') + "."}})}},
      // The source's PROGRAM-ID value and any later line of it are dropped.
      {{src("PROGRAM-ID."), from(12, "PAYROLL.")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identification(c.lines), join(join(kBareBlock, c.shown), kEnvironmentThenEnd)) << c.lines[0];
  }
}

TEST(ReviewIdentification, RemarksEndOnlyAtTheEnvironmentHeaderWithItsPeriod) {
  // "ENVIRONMENT DIVISION" without its period is a remarks line; the header
  // with text after it ends the remarks.
  EXPECT_EQ(identification({src("REMARKS."), src("ENVIRONMENT DIVISION"), src("SECURITY. NONE."),
                            src("ENVIRONMENT DIVISION. REST")}),
            join(kBareBlock, join({at(8, "REMARKS."), at(8, "ENVIRONMENT DIVISION"), at(8, "SECURITY. NONE."), "",
                                   at(8, "ENVIRONMENT DIVISION.")},
                                  // The input ends with the line that closes the remarks.
                                  join({}, fatal(src("ENVIRONMENT DIVISION."), 'K')))));
}

TEST(ReviewIdentification, HeaderWithoutItsPeriodIsAnUnknownLine) {
  // Rule 9 needs the period: the Environment header without it is dropped,
  // and the Data Division header (with its period) hands over.
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION"), src("SECURITY. X."),
             src("DATA DIVISION."), src("PROCEDURE DIVISION."), src("    STOP RUN.")};
  std::vector<std::string> out = run(s);
  const std::vector<std::string> head = join(kBareBlock, {at({{8, "SECURITY."}, {27, "X."}}), at(8, "DATA DIVISION.")});
  ASSERT_GE(out.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
}

// Environment Division runs: output after the division header.
std::vector<std::string> environment(const std::vector<std::string>& lines) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION.")};
  s.lines.insert(s.lines.end(), lines.begin(), lines.end());
  std::vector<std::string> out = run(s);
  const std::vector<std::string> head = join(kBareBlock, {"", at(8, "ENVIRONMENT DIVISION.")});
  EXPECT_GE(out.size(), head.size());
  if (out.size() < head.size()) return out;
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
  return std::vector<std::string>(out.begin() + head.size(), out.end());
}

std::vector<std::string> first(const std::vector<std::string>& v, std::size_t n) {
  return std::vector<std::string>(v.begin(), v.begin() + std::min(n, v.size()));
}

TEST(ReviewEnvironment, CompareLengthsOfTheHeaders) {
  // At division level the section headers and the Data Division header are
  // compared without their period.
  std::vector<std::string> out = environment({src("CONFIGURATION SECTION"), src("INPUT-OUTPUT SECTION."),
                                              src("FILE-CONTROL."), src("DATA DIVISION.")});
  std::vector<std::string> expected = {at(8, "CONFIGURATION SECTION."), at(8, "INPUT-OUTPUT SECTION."),
                                       at(8, "FILE-CONTROL."), "", "", at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, expected.size()), expected);

  // In the CONFIGURATION SECTION the Input-Output header needs its period:
  // without it the line is copied.
  out = environment({src("CONFIGURATION SECTION."), src("INPUT-OUTPUT SECTION"), src("DATA DIVISION"),
                     src("DATA DIVISION.")});
  expected = {at(8, "CONFIGURATION SECTION."), at(8, "INPUT-OUTPUT SECTION"),
                                       at(8, "DATA DIVISION"), at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, expected.size()), expected);

  // Division level: "INPUT-OUTPUT SECTION" without period is the section.
  out = environment({src("INPUT-OUTPUT SECTION"), src("FILE-CONTROL."), src("DATA DIVISION.")});
  expected = {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", "", at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, expected.size()), expected);

  // Division level: "DATA DIVISION" without period hands over (the Data
  // Division writes its own header).
  out = environment({src("DATA DIVISION"), src("PROCEDURE DIVISION."), src("    STOP RUN.")});
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], at(8, "DATA DIVISION."));
}

TEST(ReviewEnvironment, FileControlEndsOnlyAtItsThreeHeaders) {
  // "DATA DIVISION" without its period is paragraph text; the paragraph
  // goes on to the Procedure Division header.
  std::vector<std::string> out = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."),
                                              src("    SELECT A ASSIGN TO B."), src("DATA DIVISION"),
                                              src("PROCEDURE DIVISION."), src("    STOP RUN.")});
  const std::vector<std::string> expected = {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
                                             at(12, "SELECT A, ASSIGN TO B."), ""};
  EXPECT_EQ(first(out, expected.size()), expected);
  EXPECT_EQ(out.back(), at(8, "END-OF-SOURCE-LISTING."));

  // In the I-O-CONTROL paragraph the Data Division header needs no period.
  out = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("I-O-CONTROL."), src("DATA DIVISION")});
  const std::vector<std::string> io = {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", "",
                                       at(8, "I-O-CONTROL."), "", at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, io.size()), io);
}

TEST(ReviewEnvironment, ComputerOperandColumns) {
  struct Case {
    std::string line;
    std::string shown;
  };
  const Case cases[] = {
      // The operand may start in column 66: one character, then the period.
      {from(8, "SOURCE-COMPUTER.") + std::string(42, ' ') + "X", at({{8, "SOURCE-COMPUTER."}, {28, "X."}})},
      // An operand starting after column 66 is not seen: header alone.
      {from(8, "SOURCE-COMPUTER.") + std::string(43, ' ') + "LOST", at(8, "SOURCE-COMPUTER.")},
      // Blanks inside and after the operand up to its period are kept.
      {src("OBJECT-COMPUTER. A   B ."), at({{8, "OBJECT-COMPUTER."}, {28, "A   B ."}})},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out =
        environment({src("CONFIGURATION SECTION."), c.line, src("DATA DIVISION.")});
    const std::vector<std::string> expected = {at(8, "CONFIGURATION SECTION."), c.shown, at(8, "DATA DIVISION.")};
    EXPECT_EQ(first(out, expected.size()), expected) << c.line;
  }
}

}  // namespace

// SELECT entries written through a whole run.
namespace {

using namespace ident_env;

std::vector<std::string> entries(const std::vector<std::string>& paragraph) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION."), src("INPUT-OUTPUT SECTION."),
             src("FILE-CONTROL.")};
  s.lines.insert(s.lines.end(), paragraph.begin(), paragraph.end());
  s.lines.push_back(src("DATA DIVISION."));
  std::vector<std::string> out = run(s);
  const std::vector<std::string> head = join(
      kBareBlock, {"", at(8, "ENVIRONMENT DIVISION."), at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), ""});
  std::vector<std::string> body;
  for (std::size_t i = head.size(); i < out.size() && out[i] != ""; ++i) body.push_back(out[i]);
  return body;
}

TEST(ReviewSelect, ClauseFormsAndTheirValues) {
  struct Case {
    std::string clauses;
    std::vector<std::string> lines;  // after the first line, from column 14 on
  };
  const Case cases[] = {
      {"RESERVE 0 AREAS", {"RESERVE 0 ALTERNATE AREA."}},
      {"RESERVE A", {"RESERVE A ALTERNATE AREAS."}},
      {"TRACK-LIMIT IS 01", {"TRACK-LIMIT IS 01 TRACKS."}},
      {"TRACK-LIMIT IS 123456", {"TRACK-LIMIT IS 12346 TRACKS."}},
      {"NOMINAL IS N-KEY", {"NOMINAL KEY IS N-KEY."}},
      {"SYMBOLIC S-KEY", {"NOMINAL KEY IS S-KEY."}},
      {"ACTUAL IS A-KEY", {"ACTUAL KEY IS A-KEY."}},
      {"ORGANIZATION IS RELATIVE", {"ORGANIZATION IS RELATIVE."}},
      // The first of two values of an only-while-blank field stays.
      {"RECORD KEY IS K1 ALTERNATE RECORD KEY IS K2", {"RECORD KEY IS K1."}},
      {"FILE STATUS FS1 FILE STATUS IS FS2", {"FILE STATUS IS FS1."}},
      {"MULTIPLE UNIT FOR MULTIPLE REEL", {"FOR MULTIPLE UNIT."}},
      // THRU without a word after it leaves no upper limit.
      {"FILE-LIMITS ARE LOW THRU", {"FILE-LIMIT IS LOW."}},
      {"FILE-LIMITS LOW-L THROUGH HIGH-L", {"FILE-LIMIT IS LOW-L."}},
      // Forms are found inside words too.
      {"XFILE STATUS IS ST", {"FILE STATUS IS ST."}},
      // A long TRACK-AREA word keeps its last character.
      {"TRACK-AREA " + std::string(29, 'T') + "XYZ", {"TRACK-AREA IS " + std::string(29, 'T') + "Z CHARACTERS."}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {at(12, "SELECT F, ASSIGN TO D,")};
    for (std::size_t i = 0; i < c.lines.size(); ++i) expected.push_back(at(14 + 2 * static_cast<int>(i), c.lines[i]));
    EXPECT_EQ(entries({src("    SELECT F ASSIGN TO D"), src("    " + c.clauses + ".")}), expected) << c.clauses;
  }
}

TEST(ReviewSelect, ClauseLinePastColumn72LosesItsEnd) {
  // Every clause present: the file limit is the tenth clause line, from
  // column 32; its 30-character word runs past column 72 and loses its end
  // and its comma.
  const std::string limit(30, 'L');
  std::vector<std::string> out =
      entries({src("    SELECT F ASSIGN TO D ORGANIZATION INDEXED FILE STATUS FS"),
               src("    FOR MULTIPLE REEL ACCESS RANDOM PROCESSING SEQUENTIAL"),
               src("    RECORD KEY IS R NOMINAL KEY N ACTUAL KEY A"),
               src("    RESERVE 2 FILE-LIMIT " + limit), src("    TRACK-AREA 9 TRACK-LIMIT 99999.")});
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[10], at(32, "FILE-LIMIT IS " + limit.substr(0, 72 - 46 + 1)));
  EXPECT_EQ(out[11], at(34, "TRACK-AREA IS 9 CHARACTERS,"));
  EXPECT_EQ(out[12], at(36, "TRACK-LIMIT IS 99999 TRACKS."));
}

TEST(ReviewSelect, SentencesWithoutSelectAreEntriesToo) {
  // A sentence with no SELECT is written with blank name and assignment.
  EXPECT_EQ(entries({src("    ORGANIZATION IS INDEXED.")}),
            (std::vector<std::string>{at(12, "SELECT  , ASSIGN TO  ,"), at(14, "ORGANIZATION IS INDEXED.")}));
}

}  // namespace
