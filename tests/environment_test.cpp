// Environment Division: the fixed headers, the computer paragraphs, copied
// SPECIAL-NAMES and I-O-CONTROL lines, the hand-overs and the fatal letters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixtures/ident_env/division_output.h"

namespace {

using namespace ident_env;

// The output up to and including the Environment Division header.
const std::vector<std::string> kHead = join(kBareBlock, {"", at(8, "ENVIRONMENT DIVISION.")});

Source environment(const std::vector<std::string>& lines) {
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION.")};
  s.lines.insert(s.lines.end(), lines.begin(), lines.end());
  return s;
}

std::vector<std::string> prefix(const std::vector<std::string>& out, std::size_t n) {
  return std::vector<std::string>(out.begin(), out.begin() + std::min(n, out.size()));
}

TEST(EnvironmentDivision, BothSectionsRebuiltAndHandedToTheProcedureDivision) {
  Source s = environment({
      src("CONFIGURATION SECTION."),
      src("SOURCE-COMPUTER. IBM-370."),
      src("OBJECT-COMPUTER.   IBM-370  WITH DEBUGGING MODE."),
      comment(" TARGET MACHINE"),
      src("SPECIAL-NAMES."),
      src("    C01 IS TOP-OF-PAGE"),
      src("    DECIMAL-POINT IS COMMA."),
      src("INPUT-OUTPUT SECTION. OLD TEXT"),
      src("FILE-CONTROL."),
      src("    SELECT IN-FILE ASSIGN TO UT-S-INPUT."),
      src("    SELECT OUT-FILE ASSIGN TO UT-S-OUTPUT"),
      src("        ORGANIZATION IS LINE SEQUENTIAL."),
      src("PROCEDURE DIVISION."),
      src("    STOP RUN."),
  });
  const std::vector<std::string> expected =
      join(kHead,
           {at(8, "CONFIGURATION SECTION."), at({{8, "SOURCE-COMPUTER."}, {28, "IBM-370."}}),
            at({{8, "OBJECT-COMPUTER."}, {28, "IBM-370  WITH DEBUGGING MODE."}}), at(7, "* TARGET MACHINE"),
            at(8, "SPECIAL-NAMES."), at(12, "C01 IS TOP-OF-PAGE"), at(12, "DECIMAL-POINT IS COMMA."),
            at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", at(12, "SELECT IN-FILE, ASSIGN TO UT-S-INPUT."),
            at(12, "SELECT OUT-FILE, ASSIGN TO UT-S-OUTPUT,"), at(14, "ORGANIZATION IS LINE SEQUENTIAL."), ""});
  std::vector<std::string> out = run(s);
  EXPECT_EQ(prefix(out, expected.size()), expected);
  ASSERT_GT(out.size(), expected.size());
  EXPECT_NE(std::find(out.begin() + expected.size(), out.end(), at(8, "PROCEDURE DIVISION.")), out.end());
  EXPECT_EQ(out.back(), at(8, "END-OF-SOURCE-LISTING."));
}

TEST(EnvironmentDivision, ComputerParagraphOperands) {
  struct Case {
    std::vector<std::string> lines;  // after CONFIGURATION SECTION.
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Header alone: the operand on the next line is copied as it stands.
      {{src("SOURCE-COMPUTER."), src("    IBM-370.")}, {at(8, "SOURCE-COMPUTER."), at(12, "IBM-370.")}},
      // No period: copied with its blanks up to column 66, period after.
      {{src("SOURCE-COMPUTER.  IBM-370")}, {at({{8, "SOURCE-COMPUTER."}, {28, "IBM-370"}, {69, "."}})}},
      // Columns 67-72 are not used.
      {{src("OBJECT-COMPUTER. ") + std::string(41, 'X') + "YYYYYYY"},
       {at({{8, "OBJECT-COMPUTER."}, {28, std::string(41, 'X') + "Y."}})}},
      // The operand may follow the header's period directly.
      {{src("OBJECT-COMPUTER.IBM-370.")}, {at({{8, "OBJECT-COMPUTER."}, {28, "IBM-370."}})}},
      // A second CONFIGURATION SECTION header and unknown lines are copied.
      {{src("CONFIGURATION SECTION."), src("    ANY TEXT")}, {at(8, "CONFIGURATION SECTION."), at(12, "ANY TEXT")}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {src("CONFIGURATION SECTION.")};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const std::string last = c.lines.back();
    std::vector<std::string> expected =
        join(join(kHead, {at(8, "CONFIGURATION SECTION.")}), join(c.shown, fatal(last, 'K')));
    EXPECT_EQ(run(environment(lines)), expected) << c.lines[0];
  }
}

TEST(EnvironmentDivision, SectionsMayBeMissing) {
  // No CONFIGURATION SECTION; a repeated division header is dropped and a
  // COPY line at division level is copied.
  std::vector<std::string> out =
      run(environment({src("ENVIRONMENT DIVISION."), src("    COPY ENVLIB."), src("INPUT-OUTPUT SECTION."),
                       src("FILE-CONTROL."), src("    SELECT A ASSIGN TO B."), src("DATA DIVISION.")}));
  std::vector<std::string> expected =
      join(kHead, {at(12, "COPY ENVLIB."), at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
                   at(12, "SELECT A, ASSIGN TO B."), "", at(8, "DATA DIVISION.")});
  EXPECT_EQ(prefix(out, expected.size()), expected);

  // No INPUT-OUTPUT SECTION: the Data Division follows the configuration.
  out = run(environment({src("CONFIGURATION SECTION."), src("SOURCE-COMPUTER. X."), src("DATA DIVISION.")}));
  expected = join(
      kHead, {at(8, "CONFIGURATION SECTION."), at({{8, "SOURCE-COMPUTER."}, {28, "X."}}), at(8, "DATA DIVISION.")});
  EXPECT_EQ(prefix(out, expected.size()), expected);

  // No section at all.
  out = run(environment({src("DATA DIVISION.")}));
  expected = join(kHead, {at(8, "DATA DIVISION.")});
  EXPECT_EQ(prefix(out, expected.size()), expected);
}

TEST(EnvironmentDivision, IoControlEntryKeepsItsColumns) {
  Source s = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("    SELECT A ASSIGN TO B."),
                          src("I-O-CONTROL. APPLY WRITE-ONLY ON A"), comment(" NOTE"),
                          src("    SAME RECORD AREA FOR A B."), src("PROCEDURE DIVISION."), src("    STOP RUN.")});
  const std::vector<std::string> expected =
      join(kHead, {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", at(12, "SELECT A, ASSIGN TO B."), "",
                   at(8, "I-O-CONTROL."), "", at(21, "APPLY WRITE-ONLY ON A"), at(7, "* NOTE"),
                   at(12, "SAME RECORD AREA FOR A B.")});
  std::vector<std::string> out = run(s);
  EXPECT_EQ(prefix(out, expected.size()), expected);
  EXPECT_EQ(out.back(), at(8, "END-OF-SOURCE-LISTING."));

  // The header alone writes no line for its rest; the Data Division ends it.
  s = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("I-O-CONTROL."), src("DATA DIVISION.")});
  const std::vector<std::string> alone = join(kHead, {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", "",
                                                      at(8, "I-O-CONTROL."), "", at(8, "DATA DIVISION.")});
  out = run(s);
  EXPECT_EQ(prefix(out, alone.size()), alone);
}

TEST(EnvironmentDivision, LinesOutOfPlaceEndTheRun) {
  struct Case {
    std::vector<std::string> lines;   // after the division header
    std::vector<std::string> before;  // written before the fatal lines
    char code;
  };
  const std::string io = "INPUT-OUTPUT SECTION.";
  const Case cases[] = {
      {{src("PROCEDURE DIVISION.")}, {}, 'E'},
      {{src("SOURCE-COMPUTER. X.")}, {}, 'E'},
      {{src("CONFIGURATION SECTION."), src("PROCEDURE DIVISION.")}, {at(8, "CONFIGURATION SECTION.")}, 'G'},
      {{src(io), src("I-O-CONTROL.")}, {at(8, io)}, 'F'},
      {{src(io), src("DATA DIVISION.")}, {at(8, io)}, 'C'},
      {{src(io), src("    SELECT A ASSIGN TO B.")}, {at(8, io)}, 'C'},
      {{src(io), src("FILE-CONTROL."), src("    SELECT A ASSIGN TO B.")}, {at(8, io), at(8, "FILE-CONTROL."), ""}, 'K'},
      {{src(io), src("FILE-CONTROL."), src("I-O-CONTROL."), src("    APPLY X.")},
       {at(8, io), at(8, "FILE-CONTROL."), "", "", at(8, "I-O-CONTROL."), "", at(12, "APPLY X.")},
       'K'},
      {{src("CONFIGURATION SECTION.")}, {at(8, "CONFIGURATION SECTION.")}, 'K'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(environment(c.lines)), join(join(kHead, c.before), fatal(c.lines.back(), c.code)))
        << c.code << " " << c.lines.back();
  }
}

}  // namespace

// End to end: the real zr611 and zr612 on the fixtures of
// tests/fixtures/ident_env, answers piped into the dialog, whole output files
// compared with the expected ones (*.out, one line per output record).
namespace {

std::string fixture(const std::string& name) {
  return std::string(ZR_SOURCE_DIR) + "/tests/fixtures/ident_env/" + name;
}

std::vector<std::string> fileLines(const std::string& path) { return e2e::splitLines(e2e::readFile(path)); }

struct Reformatted {
  e2e::RunResult result;
  std::vector<std::string> output;
  std::string outputPath;
};

// Runs `program` on the fixture with the program name and quote answers and
// Enter for every other question but the file names.
Reformatted reformat(const e2e::TempDir& dir, const std::string& program, const std::string& source,
                     const std::string& name, const std::string& quote) {
  for (const char* table : {"INDENT1.VRT", "INDENT2.VRT", "LABELS.VRT"}) e2e::writeFile(dir.file(table), "");
  e2e::writeFile(dir.file("IN.CBL"), e2e::crlfLines(fileLines(fixture(source))));
  // Name, quote, then procedure-only, levels, FILLER, PICTURE, margin, B
  // margin (zr612: labels file), the two tables; input, work file, output, XREF.
  const std::string answers = name + "\n" + quote + "\n" + std::string(8, '\n') + "IN.CBL\n\nOUT.CBL\n\n";
  Reformatted r;
  r.result = e2e::runProgram(program, dir.path(), answers);
  r.outputPath = dir.file("OUT.CBL");
  r.output = e2e::outputLines(e2e::readFile(r.outputPath));
  return r;
}

TEST(EndToEnd, FixturesGiveTheExpectedOutputFiles) {
  struct Case {
    std::string program, source, name, quote, expected;
    int status;
  };
  const Case cases[] = {
      // Every known paragraph, AUTHOR on the next line, DATE-WRITTEN 01.02.90,
      // an unknown paragraph; both sections, computer paragraphs with and
      // without operand, SPECIAL-NAMES, SELECT entries (OPTIONAL, LINE
      // SEQUENTIAL, DYNAMIC, RESERVE, FILE-LIMITS, TRACK-LIMIT, comment lines
      // first) and the I-O-CONTROL entry on its header line.
      {"zr611", "full.cbl", "PAY01", "D", "full_611.out", 0},
      // The same with an embedded blank in the program name.
      {"zr612", "full.cbl", "PAY 01", "D", "full_612.out", 0},
      // A COPY line in the Identification Division: remarks in zr611,
      // dropped in zr612. A quoted ASSIGN path with a blank kept whole.
      {"zr611", "copy_ident.cbl", "COPYT", "D", "copy_611.out", 0},
      {"zr612", "copy_ident.cbl", "COPYT", "D", "copy_612.out", 0},
      // Blank program name; remarks from a comment line, a commented-out
      // Environment header kept in the remarks.
      {"zr611", "remarks.cbl", "", "S", "remarks.out", 0},
      // The fatal letters of the Environment Division and FILE-CONTROL.
      {"zr611", "fatal_e.cbl", "ERR", "S", "fatal_e.out", 1},
      {"zr611", "fatal_g.cbl", "ERR", "S", "fatal_g.out", 1},
      {"zr611", "fatal_f.cbl", "ERR", "S", "fatal_f.out", 1},
      {"zr611", "fatal_c.cbl", "ERR", "S", "fatal_c.out", 1},
      {"zr611", "fatal_k.cbl", "ERR", "S", "fatal_k.out", 1},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    Reformatted r = reformat(dir, c.program, c.source, c.name, c.quote);
    EXPECT_FALSE(r.result.timedOut) << c.expected;
    EXPECT_EQ(r.result.exitStatus, c.status) << c.expected;
    EXPECT_EQ(r.output, fileLines(fixture(c.expected))) << c.expected;
  }
}

bool haveCobc() { return std::system("cobc --version >/dev/null 2>&1") == 0; }

TEST(EndToEnd, CompleteProgramStillCompiles) {
  if (!haveCobc()) GTEST_SKIP() << "cobc not installed";
  // Expected output of the two divisions: up to the Data Division header.
  const std::vector<std::string> head = fileLines(fixture("complete_head.out"));
  for (const char* program : {"zr611", "zr612"}) {
    e2e::TempDir dir;
    Reformatted r = reformat(dir, program, "complete.cbl", "SELTEST", "D");
    EXPECT_EQ(r.result.exitStatus, 0) << program;
    ASSERT_GE(r.output.size(), head.size()) << program;
    EXPECT_EQ(std::vector<std::string>(r.output.begin(), r.output.begin() + head.size()), head) << program;
    e2e::writeFile(dir.file("out.cbl"), e2e::readFile(r.outputPath));
    const std::string command =
        "cd '" + dir.path() + "' && cobc -fsyntax-only -flisting-statements=ok -fixed out.cbl >cobc.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << program << "\n" << e2e::readFile(dir.file("cobc.txt"));
  }
}

}  // namespace

// Edges of the Identification and Environment Division rules (value columns,
// header compare lengths, where FILE-CONTROL ends) and SELECT entries
// written through a whole run.
namespace division_edges {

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

TEST(Identification, ValuesAtTheEndsOfTheLine) {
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

TEST(Identification, RemarksEndOnlyAtTheEnvironmentHeaderWithItsPeriod) {
  // "ENVIRONMENT DIVISION" without its period is a remarks line; the header
  // with text after it ends the remarks.
  EXPECT_EQ(identification({src("REMARKS."), src("ENVIRONMENT DIVISION"), src("SECURITY. NONE."),
                            src("ENVIRONMENT DIVISION. REST")}),
            join(kBareBlock, join({at(8, "REMARKS."), at(8, "ENVIRONMENT DIVISION"), at(8, "SECURITY. NONE."), "",
                                   at(8, "ENVIRONMENT DIVISION.")},
                                  // The input ends with the line that closes the remarks.
                                  join({}, fatal(src("ENVIRONMENT DIVISION."), 'K')))));
}

TEST(Identification, HeaderWithoutItsPeriodIsAnUnknownLine) {
  // Rule 9 needs the period: the Environment header without it is dropped,
  // and the Data Division header (with its period) hands over.
  Source s;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION"), src("SECURITY. X."),
             src("DATA DIVISION."),           src("PROCEDURE DIVISION."),  src("    STOP RUN.")};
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

TEST(Environment, CompareLengthsOfTheHeaders) {
  // At division level the section headers and the Data Division header are
  // compared without their period.
  std::vector<std::string> out = environment(
      {src("CONFIGURATION SECTION"), src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("DATA DIVISION.")});
  std::vector<std::string> expected = {
      at(8, "CONFIGURATION SECTION."), at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", "",
      at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, expected.size()), expected);

  // In the CONFIGURATION SECTION the Input-Output header needs its period:
  // without it the line is copied.
  out = environment(
      {src("CONFIGURATION SECTION."), src("INPUT-OUTPUT SECTION"), src("DATA DIVISION"), src("DATA DIVISION.")});
  expected = {at(8, "CONFIGURATION SECTION."), at(8, "INPUT-OUTPUT SECTION"), at(8, "DATA DIVISION"),
              at(8, "DATA DIVISION.")};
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

TEST(Environment, FileControlEndsOnlyAtItsThreeHeaders) {
  // "DATA DIVISION" without its period is paragraph text; the paragraph
  // goes on to the Procedure Division header.
  std::vector<std::string> out =
      environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("    SELECT A ASSIGN TO B."),
                   src("DATA DIVISION"), src("PROCEDURE DIVISION."), src("    STOP RUN.")});
  const std::vector<std::string> expected = {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
                                             at(12, "SELECT A, ASSIGN TO B."), ""};
  EXPECT_EQ(first(out, expected.size()), expected);
  EXPECT_EQ(out.back(), at(8, "END-OF-SOURCE-LISTING."));

  // In the I-O-CONTROL paragraph the Data Division header needs no period.
  out = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("I-O-CONTROL."), src("DATA DIVISION")});
  const std::vector<std::string> io = {
      at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", "", at(8, "I-O-CONTROL."), "",
      at(8, "DATA DIVISION.")};
  EXPECT_EQ(first(out, io.size()), io);
}

TEST(Environment, ComputerOperandColumns) {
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
    std::vector<std::string> out = environment({src("CONFIGURATION SECTION."), c.line, src("DATA DIVISION.")});
    const std::vector<std::string> expected = {at(8, "CONFIGURATION SECTION."), c.shown, at(8, "DATA DIVISION.")};
    EXPECT_EQ(first(out, expected.size()), expected) << c.line;
  }
}

}  // namespace division_edges

// SELECT entries written through a whole run.
namespace select_runs {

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

TEST(Select, ClauseFormsAndTheirValues) {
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

TEST(Select, ClauseLinePastColumn72LosesItsEnd) {
  // Every clause present: the file limit is the tenth clause line, from
  // column 32; its 30-character word runs past column 72 and loses its end
  // and its comma.
  const std::string limit(30, 'L');
  std::vector<std::string> out =
      entries({src("    SELECT F ASSIGN TO D ORGANIZATION INDEXED FILE STATUS FS"),
               src("    FOR MULTIPLE REEL ACCESS RANDOM PROCESSING SEQUENTIAL"),
               src("    RECORD KEY IS R NOMINAL KEY N ACTUAL KEY A"), src("    RESERVE 2 FILE-LIMIT " + limit),
               src("    TRACK-AREA 9 TRACK-LIMIT 99999.")});
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[10], at(32, "FILE-LIMIT IS " + limit.substr(0, 72 - 46 + 1)));
  EXPECT_EQ(out[11], at(34, "TRACK-AREA IS 9 CHARACTERS,"));
  EXPECT_EQ(out[12], at(36, "TRACK-LIMIT IS 99999 TRACKS."));
}

TEST(Select, SentencesWithoutSelectAreEntriesToo) {
  // A sentence with no SELECT is written with blank name and assignment.
  EXPECT_EQ(entries({src("    ORGANIZATION IS INDEXED.")}),
            (std::vector<std::string>{at(12, "SELECT  , ASSIGN TO  ,"), at(14, "ORGANIZATION IS INDEXED.")}));
}

}  // namespace select_runs
