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
  const std::vector<std::string> expected = join(
      kHead, {at(8, "CONFIGURATION SECTION."), at({{8, "SOURCE-COMPUTER."}, {28, "IBM-370."}}),
              at({{8, "OBJECT-COMPUTER."}, {28, "IBM-370  WITH DEBUGGING MODE."}}), at(7, "* TARGET MACHINE"),
              at(8, "SPECIAL-NAMES."), at(12, "C01 IS TOP-OF-PAGE"), at(12, "DECIMAL-POINT IS COMMA."),
              at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
              at(12, "SELECT IN-FILE, ASSIGN TO UT-S-INPUT."), at(12, "SELECT OUT-FILE, ASSIGN TO UT-S-OUTPUT,"),
              at(14, "ORGANIZATION IS LINE SEQUENTIAL."), ""});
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
      {{src("SOURCE-COMPUTER."), src("    IBM-370.")},
       {at(8, "SOURCE-COMPUTER."), at(12, "IBM-370.")}},
      // No period: copied with its blanks up to column 66, period after.
      {{src("SOURCE-COMPUTER.  IBM-370")}, {at({{8, "SOURCE-COMPUTER."}, {28, "IBM-370"}, {69, "."}})}},
      // Columns 67-72 are not used.
      {{src("OBJECT-COMPUTER. ") + std::string(41, 'X') + "YYYYYYY"},
       {at({{8, "OBJECT-COMPUTER."}, {28, std::string(41, 'X') + "Y."}})}},
      // The operand may follow the header's period directly.
      {{src("OBJECT-COMPUTER.IBM-370.")}, {at({{8, "OBJECT-COMPUTER."}, {28, "IBM-370."}})}},
      // A second CONFIGURATION SECTION header and unknown lines are copied.
      {{src("CONFIGURATION SECTION."), src("    ANY TEXT")},
       {at(8, "CONFIGURATION SECTION."), at(12, "ANY TEXT")}},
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
  std::vector<std::string> out = run(environment({src("ENVIRONMENT DIVISION."), src("    COPY ENVLIB."),
                                                  src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."),
                                                  src("    SELECT A ASSIGN TO B."), src("DATA DIVISION.")}));
  std::vector<std::string> expected =
      join(kHead, {at(12, "COPY ENVLIB."), at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
                   at(12, "SELECT A, ASSIGN TO B."), "", at(8, "DATA DIVISION.")});
  EXPECT_EQ(prefix(out, expected.size()), expected);

  // No INPUT-OUTPUT SECTION: the Data Division follows the configuration.
  out = run(environment({src("CONFIGURATION SECTION."), src("SOURCE-COMPUTER. X."), src("DATA DIVISION.")}));
  expected = join(kHead, {at(8, "CONFIGURATION SECTION."), at({{8, "SOURCE-COMPUTER."}, {28, "X."}}),
                          at(8, "DATA DIVISION.")});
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
      join(kHead, {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "", at(12, "SELECT A, ASSIGN TO B."),
                   "", at(8, "I-O-CONTROL."), "", at(21, "APPLY WRITE-ONLY ON A"), at(7, "* NOTE"),
                   at(12, "SAME RECORD AREA FOR A B.")});
  std::vector<std::string> out = run(s);
  EXPECT_EQ(prefix(out, expected.size()), expected);
  EXPECT_EQ(out.back(), at(8, "END-OF-SOURCE-LISTING."));

  // The header alone writes no line for its rest; the Data Division ends it.
  s = environment({src("INPUT-OUTPUT SECTION."), src("FILE-CONTROL."), src("I-O-CONTROL."), src("DATA DIVISION.")});
  const std::vector<std::string> alone = join(kHead, {at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), "",
                                                      "", at(8, "I-O-CONTROL."), "", at(8, "DATA DIVISION.")});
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
      {{src(io), src("FILE-CONTROL."), src("    SELECT A ASSIGN TO B.")},
       {at(8, io), at(8, "FILE-CONTROL."), ""}, 'K'},
      {{src(io), src("FILE-CONTROL."), src("I-O-CONTROL."), src("    APPLY X.")},
       {at(8, io), at(8, "FILE-CONTROL."), "", "", at(8, "I-O-CONTROL."), "", at(12, "APPLY X.")}, 'K'},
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
    const std::string command = "cd '" + dir.path() +
                                "' && cobc -fsyntax-only -flisting-statements=ok -fixed out.cbl >cobc.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << program << "\n" << e2e::readFile(dir.file("cobc.txt"));
  }
}

}  // namespace
