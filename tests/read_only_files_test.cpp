// Files a run only reads may be read-only (a locked check-out, a read-only
// share): the input, the indent tables and the labels file. The run then ends
// normally, its output and report byte for byte those of the run with
// writable files. Where the tests run as root the programs run as the user
// nobody, for whom the permissions hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::card;

struct Outcome {
  int exitStatus;
  std::string transcriptEnd;
  std::string output;
  std::string report;
};

// One run in a fresh folder with the shipped tables, the named files made
// read-only first.
Outcome runWith(const std::string& program, const std::vector<std::string>& readOnly) {
  e2e::TempDir dir;
  e2e::copyDefaultTables(dir.path());
  e2e::writeFile(dir.file("LABELS.VRT"), "Q1Q2Q3Q4Q5Q6Q7\r\n");
  std::vector<std::string> source = {
      "       IDENTIFICATION DIVISION.",
      "       PROGRAM-ID. PROG.",
      "       DATA DIVISION.",
      "       WORKING-STORAGE SECTION.",
      "       01  W-COUNT PIC 9(4) VALUE 0.",
      "       PROCEDURE DIVISION.",
      "       MAIN-PARA.",
      "           PERFORM STEP-A.",
      "           STOP RUN.",
      "       STEP-A.",
      "           IF W-COUNT = 0 MOVE 1 TO W-COUNT ELSE DISPLAY W-COUNT.",
  };
  for (std::string& line : source) line = card(line);
  e2e::writeFile(dir.file("IN.CBL"), e2e::crlfLines(source));
  for (const std::string& name : readOnly) chmod(dir.file(name).c_str(), 0444);
  const std::string labels = program == "zr612" ? "LABELS.VRT" : "";
  const std::string answers =
      "PROG\n\n\n\n\n\n\n" + labels + "\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\n\nOUT.CBL\nY\nXREF.LST\n";
  const e2e::RunResult r = e2e::runProgramAsNobody(program, dir.path(), answers);
  std::vector<std::string> lines = e2e::splitLines(r.transcript);
  return {r.exitStatus, lines.empty() ? "" : lines.back(), e2e::readFile(dir.file("OUT.CBL")),
          e2e::readFile(dir.file("XREF.LST"))};
}

}  // namespace

TEST(ReadOnlyFiles, AreReadAsWritableOnesAre) {
  struct Case {
    const char* program;
    std::vector<std::string> readOnly;
  };
  const std::vector<Case> cases = {
      {"zr611", {"IN.CBL"}},
      {"zr611", {"INDENT1.VRT", "INDENT2.VRT"}},
      {"zr612", {"LABELS.VRT"}},
      {"zr612", {"IN.CBL", "INDENT1.VRT", "INDENT2.VRT", "LABELS.VRT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(c.readOnly.size()) + " read-only, first " +
                 c.readOnly.front());
    const Outcome writable = runWith(c.program, {});
    ASSERT_EQ(writable.exitStatus, 0) << writable.transcriptEnd;
    ASSERT_NE(writable.report, "");
    const Outcome readOnly = runWith(c.program, c.readOnly);
    EXPECT_EQ(readOnly.exitStatus, 0);
    EXPECT_EQ(readOnly.transcriptEnd, std::string(c.program) == "zr612" ? "ZR612 Finished." : "ZR611 Finished.");
    EXPECT_EQ(readOnly.output, writable.output);
    EXPECT_EQ(readOnly.report, writable.report);
  }
}
