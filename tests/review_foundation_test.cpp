// Second reading of the foundation modules (record files, line reader and
// writer, run driver, dialog, console, decimal fields, indent and labels
// tables): cases where the behaviour once differed from what the system
// promises, kept so that it stays put.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "run/run_driver.h"
#include "tests/support/e2e.h"
#include "tests/support/run_harness.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kProgram = "REVIEWPG";

// A source line: sequence 000100, the indicator, then text from column 8.
std::string src(const std::string& fromColumn8, char indicator = ' ') {
  return e2e::card("000100" + std::string(1, indicator) + fromColumn8).substr(0, 80);
}

// A numbered output line: text from column 8, the program name in 73-80.
std::string out(int number, const std::string& fromColumn8 = "") {
  char seq[8];
  std::snprintf(seq, sizeof seq, "%05d0", number);
  std::string line = e2e::card(std::string(seq) + " " + fromColumn8).substr(0, 72);
  return line + kProgram;
}

harness::RunSetup setupWith(const Lines& input, Variant variant = Variant::Zr611) {
  harness::RunSetup setup;
  setup.variant = variant;
  std::memcpy(setup.options.programName, kProgram, 8);
  setup.input = input;
  setup.shippedTables = true;
  return setup;
}

// An EJECT line inside the Procedure Division keeps its place among the
// statements instead of coming out straight after the division header.
TEST(ReviewReader, EjectInTheProcedureDivisionKeepsItsPlace) {
  for (Variant variant : {Variant::Zr611, Variant::Zr612}) {
    harness::RunSetup setup = setupWith(
        {src("PROCEDURE DIVISION."), src("    MOVE A TO B."), src("    EJECT"), src("    MOVE C TO D.")},
        variant);
    setup.options.procedureDivisionOnly = true;
    if (variant == Variant::Zr612) setup.labels = Lines{};
    harness::RunOutcome outcome = harness::run(setup, harness::mainPassEntry());
    const Lines expected = {out(1),         out(2, "    EJECT"),     out(3), out(4, "PROCEDURE DIVISION."),
                            out(5, "    MOVE A TO B."), out(6, "    EJECT"), out(7, "    MOVE C TO D."),
                            out(8),         out(9, "END-OF-SOURCE-LISTING.")};
    EXPECT_EQ(outcome.output, expected) << (variant == Variant::Zr612 ? "zr612" : "zr611");
  }
}

}  // namespace
