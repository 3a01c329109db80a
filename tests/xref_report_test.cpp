// Statement cross-reference report: the name-ordered and label-ordered
// halves of each line, the question for the report file and the work file's
// end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "procedure_division/procedure_scan.h"
#include "run/run_context.h"
#include "tests/support/run_harness.h"

namespace {

// The six digits and the blank fill columns 1-7, so the argument starts in column 8.
std::string src(const std::string& fromColumn8) { return "000100 " + fromColumn8; }

// Also cuts a string longer than n, so a field keeps its width either way.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// name, label | label, name
std::string reportLine(const std::string& name, const std::string& label, const std::string& rightLabel,
                       const std::string& rightName) {
  // 32 characters: name in columns 1-7, label in 9-14, right label in 19-24, right name in 26-32.
  // A two-character zr612 code is padded to the same six columns as a TAG label.
  return pad(name, 7) + " " + pad(label, 6) + "    " + pad(rightLabel, 6) + " " + pad(rightName, 7);
}

// lines is empty both for a missing report and for an empty one; reportExists tells them apart.
struct Report {
  harness::RunOutcome outcome;
  bool reportExists = false;
  std::vector<std::string> lines;
};

// A Procedure-Division run answered "Y" to the report question; zr612's table
// is prepared with the given codes as the labels file loading leaves it.
Report runWithReport(const std::vector<std::string>& lines, std::vector<std::string> answers,
                     Variant variant = Variant::Zr611, std::vector<std::string> codes = {}) {
  // The run starts at the procedure scan with the division header as its current card, so the
  // lines of a test hold only what follows that header.
  harness::RunSetup setup;
  setup.variant = variant;
  setup.options.xrefAnswer = 'Y';
  setup.input = lines;
  setup.currentCard = src("PROCEDURE DIVISION.");
  setup.answers = answers;
  Report report;
  report.outcome = harness::run(setup, harness::fromStage(Stage::ProcedureScan, [codes](RunContext& ctx) {
                                  if (ctx.is612()) {
                                    // Every entry is filled with 0xFF first, then entry i gets
                                    // codes[i] in its bytes 8 and 9. A code must therefore have
                                    // two characters, and there may be no more codes than entries.
                                    // Zr611 runs leave the table alone.
                                    for (ParagraphEntry& e : ctx.paragraphs.entries) std::memset(e.bytes, 0xFF, 10);
                                    for (std::size_t i = 0; i < codes.size(); ++i)
                                      std::memcpy(ctx.paragraphs.entries[i].bytes + 8, codes[i].data(), 2);
                                  }
                                }));
  report.reportExists = report.outcome.exists("XREF.LST");
  if (report.reportExists) report.lines = e2e::outputLines(report.outcome.file("XREF.LST"));
  return report;
}

bool asked(const Report& r) {
  for (const std::string& m : r.outcome.messages)
    if (m == "Specify XREF File DSNAME:") return true;
  return false;
}

}  // namespace

// Labels are numbered in source order: B1 is TAG001, A1 TAG002, C1 TAG003. The left half is sorted
// by name and the right half by label, each on its own, so one line can show two different
// paragraphs: the first has A1 on the left and B1 on the right.
TEST(XrefReport, PairsTheNthNameWithTheNthLabel) {
  Report r = runWithReport({src("B1."), src("A1."), src("C1.")}, {"C:XREF.LST"});
  EXPECT_EQ(r.outcome.exitStatus, 0);
  EXPECT_TRUE(asked(r));
  std::vector<std::string> expected = {
      reportLine("A1", "TAG002", "TAG001", "B1"),
      reportLine("B1", "TAG001", "TAG002", "A1"),
      reportLine("C1", "TAG003", "TAG003", "C1"),
  };
  EXPECT_EQ(r.lines, expected);
  EXPECT_FALSE(r.outcome.exists("REWRITE.WRK"));
  EXPECT_EQ(r.outcome.messages.back(), "ZR611 Finished.");
}

// The section headers and the nine-character LONGNAME8 get no line and use up no label, so ZED is
// TAG001 and the two P1 are TAG002 and TAG003. Equal names both stay, in label order.
TEST(XrefReport, OnlyRegisteredNamesAndEveryOneOfThem) {
  Report r = runWithReport({src("MAIN SECTION."), src("ZED."), src("LONGNAME8."), src("P1."), src("S2 SECTION."),
                            src("P1."), src("    STOP RUN.")},
                           {"XREF.LST"});
  std::vector<std::string> expected = {
      reportLine("P1", "TAG002", "TAG001", "ZED"),
      reportLine("P1", "TAG003", "TAG002", "P1"),
      reportLine("ZED", "TAG001", "TAG003", "P1"),
  };
  EXPECT_EQ(r.lines, expected);
}

// With nothing to list the report file is still created, with no bytes in it.
TEST(XrefReport, NoNamesGiveAnEmptyReport) {
  Report r = runWithReport({src("MAIN SECTION."), src("    STOP RUN.")}, {"XREF.LST"});
  EXPECT_TRUE(r.reportExists);
  EXPECT_EQ(r.outcome.file("XREF.LST"), "");
  EXPECT_FALSE(r.outcome.exists("REWRITE.WRK"));
}

TEST(XrefReport, HashOrAnEndedKeyboardSkipsTheReportAndErasesTheWorkFile) {
  // The empty answer list stands for the ended keyboard. Both ways of declining still show the
  // question and end with status 0.
  for (const std::vector<std::string>& answers : {std::vector<std::string>{"#"}, std::vector<std::string>{}}) {
    Report r = runWithReport({src("P1."), src("    STOP RUN.")}, answers);
    EXPECT_TRUE(asked(r));
    EXPECT_FALSE(r.reportExists);
    EXPECT_FALSE(r.outcome.exists("REWRITE.WRK"));
    EXPECT_EQ(r.outcome.exitStatus, 0);
  }
}

// Codes go to entries in source order, so P1 has ZZ and P2 has AA. By name P1 comes first, by code
// P2 does, which shows that the right half follows the code and not the order of definition.
TEST(XrefReport, Zr612ListsCodesAndOrdersTheRightHalfByCode) {
  Report r = runWithReport({src("P1."), src("P2.")}, {"XREF.LST"}, Variant::Zr612, {"ZZ", "AA"});
  std::vector<std::string> expected = {
      reportLine("P1", "ZZ", "AA", "P2"),
      reportLine("P2", "AA", "ZZ", "P1"),
  };
  EXPECT_EQ(r.lines, expected);
  EXPECT_EQ(r.outcome.messages.back(), "ZR612 Finished.");
}
