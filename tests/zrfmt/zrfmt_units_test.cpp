// zrfmt's own pieces: what it hands the engine, what it reads from a
// program by default, its setting parsers and its unified diff.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/e2e.h"
#include "zrfmt/settings.h"
#include "zrfmt/source_text.h"
#include "zrfmt/unified_diff.h"

using namespace zrfmt;
using namespace std::string_literals;

// A lone CR, a lone LF and CR LF each end a line. errorLine counts from 1 and is 0 where there is
// no error or, as with "holds no line", no line to point at.
TEST(ZrfmtSourceText, PrepareInputEndsEveryLineWithCrLfAndRefusesWhatWouldBeLost) {
  // 80 characters fill the card exactly: three blanks after them pass and stay in the text, while
  // a Y in column 81 is refused.
  const std::string card80(80, 'X');
  struct Case {
    std::string in, engine, error;
    long line;
  } cases[] = {
      {"A\r\nB\r\n", "A\r\nB\r\n", "", 0},
      {"A\nB\n", "A\r\nB\r\n", "", 0},
      {"A\rB\r", "A\r\nB\r\n", "", 0},
      {"A\nB", "A\r\nB\r\n", "", 0},       // unterminated last line kept
      {"A\r\n\x1a\0\0"s, "A\r\n", "", 0},  // end mark and padding
      {"A\r\n\x1a"
       "B\r\n",
       "", "text after the Ctrl-Z end mark", 2},
      {"A\nB\0C\n"s, "", "NUL byte in the text (not a source file)", 2},
      {card80 + "   \n", card80 + "   \r\n", "", 0},  // blanks beyond column 80
      {"A\n" + card80 + "Y\n", "", "text beyond column 80", 2},
      {"", "", "holds no line", 0},
      {"\x1a", "", "holds no line", 0},
      {"\n", "\r\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    PreparedInput p = prepareInput(c.in);
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(p.errorLine, c.line);
    if (c.error.empty()) {
      EXPECT_EQ(p.engineBytes, c.engine);
    }
  }
}

// The first line end decides for the whole text, and a text without one counts as LF. plainText()
// drops the end mark and the padding but keeps blanks at the end of a line.
TEST(ZrfmtSourceText, LineEndsAndPlainText) {
  EXPECT_EQ(lineEndsOf("A\r\nB\n"), LineEnds::CrLf);
  EXPECT_EQ(lineEndsOf("A\nB\r\n"), LineEnds::Lf);
  EXPECT_EQ(lineEndsOf("A"), LineEnds::Lf);
  std::string record = "A  \r\nB\r\n\x1a";
  record.resize(512, '\0');
  EXPECT_EQ(plainText(record, LineEnds::Lf), "A  \nB\n");
  EXPECT_EQ(plainText(record, LineEnds::CrLf), "A  \r\nB\r\n");
  EXPECT_EQ(plainText("", LineEnds::Lf), "");
}

// Lines with an asterisk in column 7 are skipped, even between PROGRAM-ID and a name on a later
// line. Quotes around the name are dropped, and MY-PROGRAM-ID does not match because the whole
// word counts.
TEST(ZrfmtSourceText, ProgramIdNameIsTheWordAfterProgramId) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
  } cases[] = {
      {"       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. PAYROLL.\r\n", "PAYROLL"},
      {"       program-id.    'Quoted1'.\r\n", "Quoted1"},
      {"      *PROGRAM-ID. NOTME.\r\n       PROGRAM-ID.\r\n      * between\r\n           NEXTLINE IS INITIAL.\r\n",
       "NEXTLINE"},
      {"       PROGRAM-ID. VERYLONGPROGRAMNAME.\r\n", "VERYLONGPROGRAMNAME"},
      {"       IDENTIFICATION DIVISION.\r\n       AUTHOR. X.\r\n", std::nullopt},
      {"       MY-PROGRAM-ID. X.\r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(programIdName(c.text), c.name) << c.text;
  // Only the first 8 characters reach the run.
  JobSettings job;
  RunOptions o = runOptionsFor(job, "       PROGRAM-ID. VERYLONGPROGRAMNAME.\r\n", false);
  EXPECT_EQ(std::string(o.programName, 8), "VERYLONG");
  // An empty name that is set differs from no name: it gives eight blanks instead of falling back
  // to the X in the program.
  job.programName = "";
  o = runOptionsFor(job, "       PROGRAM-ID. X.\r\n", false);
  EXPECT_EQ(std::string(o.programName, 8), "        ");
}

// Opened literals are counted, not quote characters. In the fourth case the apostrophes lie inside
// a literal, so the count is 2 to 0 for the quotation mark, though the text has 6 apostrophes and
// 4 quotation marks. In the third, the doubled quote in 'IT''S' opens nothing, so it is 2 to 1 for
// the apostrophe.
TEST(ZrfmtSourceText, AutoQuoteIsTheOneThatOpensMoreLiterals) {
  struct Case {
    std::string text;
    char quote;
  } cases[] = {
      {"       DISPLAY \"A\" 'B' \"C\".\r\n", '"'},
      {"       DISPLAY 'A' \"B\".\r\n", '\''},  // a tie: apostrophe
      {"       DISPLAY 'IT''S' 'X'.\r\n       DISPLAY \"Y\".\r\n", '\''},
      {"       DISPLAY \"HE SAID 'NO' 'NO' 'NO'\".\r\n       DISPLAY \"Z\".\r\n", '"'},
      {"      *'A' 'B' 'C'\r\n       DISPLAY \"Z\".\r\n", '"'},
      // a continued literal opens once
      {"       MOVE \"AAAA\r\n      -    \"BBB\". MOVE 'C' TO X. MOVE \"D\" TO Y.\r\n", '"'},
  };
  for (const Case& c : cases) EXPECT_EQ(dominantQuote(c.text), c.quote) << c.text;
}

TEST(ZrfmtSettings, ValuesAreCheckedAsTheDialogChecksItsAnswers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } margins[] = {{"25", true, 25}, {"45", true, 45},  {"40", true, 40}, {"none", true, 0},
                 {"", true, 0},    {"24", false, 0},  {"46", false, 0}, {"2A", false, 0},
                 {"-3", false, 0}, {"040", false, 0}, {" 30", false, 0}};
  for (const Case& c : margins) {
    // -1 is not among the values expected below, so a success that leaves v unset fails the
    // comparison.
    int v = -1;
    std::string error = parseMargin(c.text, v);
    EXPECT_EQ(error.empty(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  int b = 0;
  EXPECT_EQ(parseBMargin("16", b), "");
  EXPECT_EQ(b, 16);
  EXPECT_NE(parseBMargin("14", b), "");
  std::string levels;
  // Seven levels are one more than the six of the level table.
  EXPECT_NE(parseLevels("03,05,07,09,11,13,15", levels), "");
  Settings s;
  s.variant = Variant::Zr612;
  s.bMargin = 16;
  JobSettings job;
  // Both values are valid alone; resolve() is where the combination is refused, since the 612
  // variant does not take a B margin of 16.
  EXPECT_NE(resolve(s, job), "");
}

TEST(ZrfmtSettings, RunOptionsAreTheDialogsAnswers) {
  JobSettings job;
  job.levels = "02,03,04";  // typed over the default, as in the dialog
  job.shortFiller = job.shortPicture = true;
  job.margin = 40;
  job.bMargin = 16;
  job.quote = QuoteMode::Quote;
  RunOptions o = runOptionsFor(job, "", true);
  // The three typed levels replace the first three of 03 05 07 09 11 13 and the rest stay, giving
  // 02 03 04 09 11 13.
  EXPECT_EQ(std::string(&o.levelTable[0][0], 12), "020304091113");
  EXPECT_EQ(std::string(o.fillerWord, 7), "FIL    ");
  EXPECT_EQ(std::string(o.pictureWord, 8), "PIC     ");
  EXPECT_EQ(o.pictureMargin, 40);
  EXPECT_EQ(o.clauseColumn, 41);
  EXPECT_EQ(o.procedureBMargin, 16);
  EXPECT_EQ(o.quoteChar, '"');
  EXPECT_EQ(o.xrefAnswer, 'Y');
  EXPECT_EQ(o.dialect, Dialect::Extended);
  // Procedure-Division-only mode skips the Data Division questions.
  job.procedureOnly = true;
  // job still holds the typed levels, the short words and the margin of 40, yet the run gets the
  // defaults.
  o = runOptionsFor(job, "", false);
  EXPECT_EQ(std::string(&o.levelTable[0][0], 12), "030507091113");
  EXPECT_EQ(std::string(o.fillerWord, 7), "FILLER ");
  EXPECT_EQ(o.pictureMargin, 0);
  job.variant = Variant::Zr612;
  EXPECT_EQ(runOptionsFor(job, "", false).procedureBMargin, 12);
}

namespace {

// Applies a diff with patch(1) and returns the result.
std::string patched(const std::string& before, const std::string& diff) {
  // The result goes to a file of its own, g. A failed patch returns a text that the random edits
  // cannot produce, so the caller's comparison fails.
  e2e::TempDir dir;
  e2e::writeFile(dir.file("f"), before);
  e2e::writeFile(dir.file("d"), diff);
  std::string command = "cd " + dir.path() + " && patch -s -o g f d >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "<patch failed>";
  return e2e::readFile(dir.file("g"));
}

}  // namespace

TEST(ZrfmtDiff, HunksAsDiffWritesThem) {
  std::string a = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";
  std::string b = "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n11\n12\nadded\n";
  EXPECT_EQ(
      unifiedDiff(a, b, "x", "x"),
      "--- x\n+++ x\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n@@ -10,3 +10,4 @@\n 10\n 11\n 12\n+added\n");
  EXPECT_EQ(unifiedDiff(a, a, "x", "x"), "");
  EXPECT_EQ(unifiedDiff("", "A\n", "x", "x"), "--- x\n+++ x\n@@ -0,0 +1 @@\n+A\n");
  EXPECT_EQ(unifiedDiff("A\nB", "A\nB\n", "x", "x"),
            "--- x\n+++ x\n@@ -1,2 +1,2 @@\n A\n-B\n\\ No newline at end of file\n+B\n");
}

TEST(ZrfmtDiff, PatchTurnsTheOriginalIntoTheNewTextOnRandomEdits) {
  if (std::system("command -v patch >/dev/null 2>&1") != 0) GTEST_SKIP() << "patch not installed";
  std::mt19937 rng(17);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines;
    int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      std::string line(1, 'L');
      line += std::to_string(rng() % 12);
      // About two lines in three end with CR LF; the CR is part of the line's text and must come
      // through the diff and patch unchanged.
      if (rng() % 3) line += '\r';
      lines.push_back(line);
    }
    std::string a, b;
    for (const auto& l : lines) a += l + "\n";
    for (const auto& l : lines) {
      int r = static_cast<int>(rng() % 10);
      if (r == 0) continue;  // deleted
      if (r == 1)
        b += "NEW" + std::to_string(rng() % 5) + "\n";  // changed
      else
        b += l + "\n";
      if (r == 2) b += "INS\n";  // inserted
    }
    if (round % 5 == 0 && !b.empty()) b.pop_back();  // no last line end
    SCOPED_TRACE(a + "----\n" + b);
    std::string d = unifiedDiff(a, b, "f", "f");
    if (a == b) {
      EXPECT_EQ(d, "");
      continue;
    }
    EXPECT_EQ(patched(a, d), b);
  }
}
