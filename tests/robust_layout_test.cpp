// Statement layout under indent tables that a user got wrong: regression
// cases found by fuzzing whole runs with fuzzed tables. Each run must end
// within its time limit and write a bounded output (the size limit turns a
// runaway layout into "FILE3 PUT Out Of Space" instead of a full disk).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

std::vector<std::string> numberedLines(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const auto& t : texts) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d0", static_cast<int>(lines.size() + 1));
    lines.push_back(e2e::card(std::string(number) + t).substr(0, 72) + "P       ");
  }
  return lines;
}

std::vector<std::string> source(const std::vector<std::string>& lines) {
  std::vector<std::string> cards;
  for (const auto& l : lines) cards.push_back(e2e::card(l));
  return cards;
}

struct Layout {
  const char* label;
  const char* program;
  std::string primaryTable;
  std::string labels;
  std::vector<std::string> input;
  std::vector<std::string> expected;
};

}  // namespace

TEST(RobustLayout, KeywordMatchingTheBlankBeforeAPeriodEndsTheSentence) {
  // A table line without its key length compares one character: its leading
  // blank, so it matches at every word, the period of " ." included. A class
  // 2 keyword there copies the period as its word and leaves the text on it;
  // the period is then copied on the next line, where it ends the sentence
  // (instead of being looked up again and again, writing lines for ever).
  const std::vector<Layout> layouts = {
      {"zr611, ELSE-class line without a key length",
       "zr611",
       " IF                 6 04\r\n ELSE               2 06\r\n MOVE               1 06\r\n OTHERWISE          2\r\n",
       "",
       {"       PROCEDURE DIVISION.", "       P1.", "           IF A = 1 MOVE A TO B ELSE MOVE C TO D .",
        "           MOVE 1 TO X."},
       {"",
        "     EJECT",
        "",
        " PROCEDURE DIVISION.",
        " TAG001. IF",
        "       A",
        "       =",
        "       1",
        "     MOVE",
        "       A",
        "       TO",
        "       B",
        "       ELSE",
        "     MOVE",
        "       C",
        "       TO",
        "       D",
        "       .",
        "     .",
        "     MOVE",
        "       1",
        "       TO",
        "       X.",
        "     .",
        "",
        " END-OF-SOURCE-LISTING."}},
      {"zr612, a code ending in a blank before the period",
       "zr612",
       " ON OFORM        7 12\r\n",
       "AABBG \r\n",
       {"       PROCEDURE DIVISION.", "       P1.", "           PERFORM P2 THRU P3.",
        "       P2.  MOVE TAB(P1) TO X-P1.", "       P3."},
       {"", "     EJECT", "", " PROCEDURE DIVISION.", " AA.   PERFORM", "       BB", "       THRU", "       G",
        "       .", "     .", " BB.   MOVE", "       TAB(AA)", "       TO", "       X-P1.", "     .", " G .", "",
        " END-OF-SOURCE-LISTING."}},
  };
  for (const auto& l : layouts) {
    e2e::TempDir dir;
    e2e::writeFile(dir.file("INDENT1.VRT"), l.primaryTable);
    e2e::writeFile(dir.file("INDENT2.VRT"), "");
    e2e::writeFile(dir.file("LABELS.VRT"), l.labels);
    e2e::writeFile(dir.file("IN.CBL"), e2e::crlfLines(source(l.input)));
    // The fourth answer is the B margin in zr611, the labels file in zr612.
    std::string fourth = std::string(l.program) == "zr612" ? "LABELS.VRT" : "";
    auto r = e2e::runProgram(l.program, dir.path(),
                             "P\n\nY\n" + fourth + "\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\n\nOUT.CBL\nN\n", 10, 1 << 20);
    ASSERT_FALSE(r.timedOut) << l.label;
    EXPECT_EQ(r.exitStatus, 0) << l.label << "\n" << r.transcript;
    EXPECT_EQ(e2e::outputLines(e2e::readFile(dir.file("OUT.CBL"))), numberedLines(l.expected)) << l.label;
  }
}
