// Test helper for the Data Division section loops: runs one division entry
// on source lines through the run harness and gives back the numbered output
// lines as their columns 7-72 (sequence number and program name left out),
// with the fatal-error pair, if any, kept apart.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_context.h"
#include "tests/support/run_harness.h"

namespace sections {

// A source line with `text` starting at `column`.
inline std::string at(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }
// A comment line ("*" in column 7).
inline std::string comment(const std::string& text) { return "      *" + text; }

inline std::string trimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Columns 7-72 of an output line, right-trimmed.
inline std::string body(const std::string& line) {
  return trimRight(line.size() > 6 ? line.substr(6, 66) : std::string());
}

struct SectionRun {
  std::vector<std::string> lines;  // columns 7-72 of each numbered line
  char fatalCode = ' ';            // letter of the "TERMINATING WITH ERROR " line
  std::string offending;           // columns 7-72 of the line written before it
  harness::RunOutcome outcome;
};

// Runs `division` (harness::afterRead(stage): the stages from there after the
// first line of `input` has been read).
inline SectionRun runSection(const std::vector<std::string>& input, const harness::Stages& division,
                             Variant variant = Variant::Zr611) {
  harness::RunSetup setup;
  setup.variant = variant;
  setup.input = input;
  std::memcpy(setup.options.programName, "TESTPROG", 8);
  SectionRun run;
  run.outcome = harness::run(setup, division);
  std::vector<std::string> out = run.outcome.output;
  if (out.size() >= 2 && out.back().rfind("TERMINATING WITH ERROR ", 0) == 0) {
    run.fatalCode = out.back().size() > 23 ? out.back()[23] : ' ';
    run.offending = body(out[out.size() - 2]);
    out.resize(out.size() - 2);
  }
  for (const std::string& line : out) {
    EXPECT_EQ(line.size(), 80u) << line;
    if (line.size() == 80) {
      EXPECT_EQ(line.substr(72), "TESTPROG") << line;
    }
    run.lines.push_back(body(line));
  }
  return run;
}

// The output lines from the first one equal to `first` up to, not
// including, the first later one equal to `last` (to the end if none).
inline std::vector<std::string> between(const SectionRun& run, const std::string& first,
                                        const std::string& last = "\x01") {
  std::vector<std::string> part;
  bool inside = false;
  for (const std::string& line : run.lines) {
    if (!inside && line == first)
      inside = true;
    else if (inside && line == last)
      break;
    if (inside) part.push_back(line);
  }
  return part;
}

// Expected output text from `column` on, as `body` gives it.
inline std::string out(int column, const std::string& text) { return std::string(column - 7, ' ') + text; }

// True when the line holds a data description entry of this level and name.
inline bool isEntryLine(const std::string& line, const std::string& level, const std::string& name) {
  std::size_t l = line.find(level + " ");
  return l != std::string::npos && line.find(name, l) != std::string::npos;
}

// Compares output lines with expectations. An expectation "~LL NAME" stands
// for the first line of a data description entry of that level and name,
// whatever its layout; any other expectation is compared exactly.
inline void expectLines(const std::vector<std::string>& got, const std::vector<std::string>& want,
                        const std::string& what) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < want.size(); ++i) {
    const std::string& w = want[i];
    if (!w.empty() && w[0] == '~') {
      std::size_t blank = w.find(' ');
      same = isEntryLine(got[i], w.substr(1, blank - 1), w.substr(blank + 1));
    } else {
      same = got[i] == w;
    }
  }
  EXPECT_TRUE(same) << what << "\n got: " << testing::PrintToString(got) << "\nwant: " << testing::PrintToString(want);
}

}  // namespace sections
