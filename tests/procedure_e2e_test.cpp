// Procedure-Division-only runs of the real zr611 and zr612 binaries on small
// programs, whole output files compared; the XREF report from the question
// to the erased work file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

std::string fixture(const std::string& name) {
  return e2e::readFile(std::string(ZR_SOURCE_DIR) + "/tests/fixtures/procedure/" + name);
}

std::string src(const std::string& fromColumn8, char indicator = ' ') {
  return "000100" + std::string(1, indicator) + fromColumn8;
}

// A numbered output line: columns 7-72 as given, program name PDTEST.
std::string out(int number, const std::string& fromColumn7 = "") {
  char seq[8];
  std::snprintf(seq, sizeof seq, "%06d", number * 10);
  std::string line = seq + fromColumn7;
  line.resize(72, ' ');
  return line + "PDTEST  ";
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
  for (const std::string& line : {at8(5, "TAG001."), at8(6, "TAG002."), at8(7, "TAG003."), out(8),
                                  at8(9, "END-OF-SOURCE-LISTING.")})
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
  r.source = {src("PROCEDURE DIVISION."), src("MAIN SECTION."), src("P1."), src("LONGNAME."), src("S2 SECTION."),
              src("P1.")};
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
  for (const std::string& line : {at8(5, "ZZ."), at8(6, "AA."), out(7), at8(8, "P3."), out(9),
                                  at8(10, "MAIN SECTION."), out(11), at8(12, "END-OF-SOURCE-LISTING.")})
    expected.push_back(line);
  expectLines(result.output, expected);
  expectLines(result.lines("XREF.LST"), {
                                            "P1      ZZ        AA     P2     ",
                                            "P2      AA        ZZ     P1     ",
                                        });
  EXPECT_NE(result.run.transcript.find("ZR612 Finished."), std::string::npos);
  EXPECT_FALSE(result.exists("REWRITE.WRK"));
}
