// Statement layout: each keyword class pinned with a small table of its own,
// sentences, the right limit, breaks at blanks, words too long for the line,
// literal continuation, labels and the zr612 differences; then a run over
// many generated texts that checks nothing is lost, repeated or written
// beyond column 72.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "procedure_division/statement_layout.h"
#include "run/run_context.h"
#include "tests/support/e2e.h"
#include "tests/support/run_harness.h"

namespace {

// A table line: key in columns 1-20, class in 21, key length in 23-24.
std::string entry(const std::string& key, char code) { return e2e::indentEntry(key, code); }

// The classes, one or two words each; END-EXEC in both tables.
const std::vector<std::string> kPrimary = {
    entry(" MOVE ", '1'),    entry(" STOP ", '1'), entry(" ELSE", '2'),   entry(" EXEC ", '3'), entry(" UNTIL ", '4'),
    entry(" END-EXEC", '5'), entry(" IF ", '6'),   entry(" END-IF", '7'), entry(" WHEN ", '8'), entry(" AT END ", '9'),
};
// Searched in place of the primary table once EXEC has been met, not along with it: FROM begins a
// new line in an EXEC sentence but stays inside "MOVE Y FROM Z". END-EXEC therefore has to be
// listed in both tables to be found in either state.
const std::vector<std::string> kAuxiliary = {
    entry(" END-EXEC", '5'),
    entry(" FROM ", '1'),
    entry(" AND ", '4'),
};

// Settings of one run, with defaults for the common case, so a test names only what it changes.
// The labels used here are padded to eight characters to fill columns 8-15; an empty one means
// that no label is pending.
struct Layout {
  Variant variant = Variant::Zr611;
  int margin = 12;
  std::string label;  // put into columns 8-15 with labelPending set
  char quote = '\'';
};

// A line of blanks becomes "", which is how the expected lists write a line that carries only its
// number.
std::string rightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Lays out each text as one batch; returns columns 7-72 of every line
// written, blanks at the right removed.
std::vector<std::string> layOut(const Layout& setup, const std::vector<std::string>& batches,
                                std::vector<std::string>* whole = nullptr) {
  harness::RunSetup run;
  run.variant = setup.variant;
  run.options.procedureBMargin = setup.margin;
  run.options.quoteChar = setup.quote;
  // Exactly eight characters without the terminator: they come back in columns 73-80 of each line,
  // where they show that the text did not run over column 72.
  std::memcpy(run.options.programName, "LAYTEST ", 8);
  run.primaryTable = kPrimary;
  run.auxiliaryTable = kAuxiliary;
  harness::RunOutcome outcome = harness::run(run, [&](RunContext& ctx) {
    bool first = true;
    for (const std::string& text : batches) {
      // Only the first batch gets the label. The layout has to clear labelPending itself, which is
      // checked after every batch.
      if (first && !setup.label.empty()) {
        ctx.outputLine.put(8, setup.label);
        ctx.layout.labelPending = true;
      }
      first = false;
      // The keys start with a blank, so the first word of a text is found only with a blank in
      // front of it. The copy also gives the layout a buffer that is not const.
      std::string prepared = " " + text;
      layOutStatementText(ctx, prepared.data(), static_cast<int>(prepared.size()));
      EXPECT_FALSE(ctx.layout.labelPending);
    }
  });
  EXPECT_TRUE(outcome.returned);
  std::vector<std::string> lines;
  for (const std::string& line : outcome.output) {
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(72), "LAYTEST ");
    // Offset 6 is column 7 and 66 characters reach column 72. Column 7 is kept because the hyphen
    // of a continued literal stands there; the line number in columns 1-6 is dropped.
    lines.push_back(rightTrimmed(line.substr(6, 66)));
  }
  // The untrimmed 80-column lines, for callers that read by column.
  if (whole) *whole = outcome.output;
  return lines;
}

// Text starting at a column (columns counted from 7).
std::string at(int column, const std::string& text) { return std::string(column - 7, ' ') + text; }

// Runs through the alphabet again and again, so a cut word shows where it was cut: letters(70)
// split after 61 characters goes on with 'J', since 61 % 26 is 9. With a later first letter the
// run passes 'Z' into the characters behind it, at most up to 's', and so never yields a blank, a
// period or a quote.
std::string letters(int count, char first = 'A') {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

// Each case is a run of its own with a single batch, so no level, table or label carries over from
// one case to the next. The trace puts the case name into the failure message.
void expectCases(const Layout& setup, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(layOut(setup, {c.text}), c.expected);
  }
}

// The columns follow from the level: margin + 4 * level, and two more for ELSE and END-IF. In "IF
// A IF B MOVE C ELSE" the MOVE is at level 2, 12 + 8 = 20, and ELSE at 22. UNTIL takes four more
// columns but leaves the level alone, so the next MOVE is back at 12.
TEST(StatementLayoutClasses, EachClassShapesItsLines) {
  expectCases(Layout{},
              {
                  {"class 1 at a sentence start stays on the first line; two in a row at one level",
                   "MOVE A TO B MOVE C TO D. ",
                   {at(12, "MOVE A TO B"), at(12, "MOVE C TO D.")}},
                  {"class 1 after class 6 one level deeper, class 2 and class 7 two right of the level",
                   "IF A MOVE B ELSE MOVE C END-IF. ",
                   {at(12, "IF A"), at(16, "MOVE B"), at(18, "ELSE"), at(16, "MOVE C"), at(18, "END-IF.")}},
                  {"class 6 after class 6 deeper; the second class 2 in a row takes the level out",
                   "IF A IF B MOVE C ELSE MOVE D ELSE MOVE E. ",
                   {at(12, "IF A"), at(16, "IF B"), at(20, "MOVE C"), at(22, "ELSE"), at(20, "MOVE D"), at(22, "ELSE"),
                    at(16, "MOVE E.")}},
                  {"class 6 after class 2 one level out",
                   "IF A MOVE B ELSE IF C MOVE D. ",
                   {at(12, "IF A"), at(16, "MOVE B"), at(18, "ELSE"), at(12, "IF C"), at(16, "MOVE D.")}},
                  {"a word after class 2 is written before the next statement, not overwritten",
                   "IF A MOVE B ELSE X MOVE C. ",
                   {at(12, "IF A"), at(16, "MOVE B"), at(18, "ELSE"), at(16, "X"), at(16, "MOVE C.")}},
                  {"class 4 four right without a level change",
                   "MOVE A UNTIL B MOVE C. ",
                   {at(12, "MOVE A"), at(16, "UNTIL B"), at(12, "MOVE C.")}},
                  {"class 8 at the level, the next statement one deeper",
                   "MOVE A WHEN B MOVE C. ",
                   {at(12, "MOVE A"), at(12, "WHEN B"), at(16, "MOVE C.")}},
                  {"class 9 one deeper with its three words and the text after them",
                   "MOVE A AT END MOVE B TO C MOVE D. ",
                   {at(12, "MOVE A"), at(16, "AT END MOVE B TO C"), at(16, "MOVE D.")}},
                  {"the blank class 9 steps over is no break point: an overflow goes back before its third word",
                   "MOVE F AT END STOP " + letters(50) + ". ",
                   {at(12, "MOVE F"), at(16, "AT END"), at(16, "STOP " + letters(50) + ".")}},
                  {"class 3 under a condition, auxiliary words, class 5 closing",
                   "IF A EXEC SQL SELECT X FROM T AND U END-EXEC MOVE B. ",
                   {at(12, "IF A"), at(16, "EXEC SQL SELECT"), at(16, "X"), at(20, "FROM T"), at(24, "AND U"),
                    at(24, "END-EXEC"), at(16, "MOVE B.")}},
                  {"class 3 without a condition copies its words where the line stands",
                   "MOVE A EXEC SQL COMMIT END-EXEC. ",
                   {at(12, "MOVE A EXEC SQL COMMIT"), at(16, "END-EXEC.")}},
                  {"keys that begin with a blank match only where a word begins",
                   "MOVE XIF A TO XMOVE. ",
                   {at(12, "MOVE XIF A TO XMOVE.")}},
              });
}

// Level 5 is column 12 + 5 * 4 = 32, where the sixth and seventh IF and the MOVE after them all
// stay. At the lower end both END-IF stand at 12 + 2 = 14 rather than moving left of the margin,
// and the MOVE after them is one step in, at 16.
TEST(StatementLayoutClasses, LevelsStayWithinZeroAndFive) {
  expectCases(
      Layout{},
      {
          {"seven conditions in a row",
           "IF A IF B IF C IF D IF E IF F IF G MOVE X. ",
           {at(12, "IF A"), at(16, "IF B"), at(20, "IF C"), at(24, "IF D"), at(28, "IF E"), at(32, "IF F"),
            at(32, "IF G"), at(32, "MOVE X.")}},
          {"closings at level 0", "END-IF END-IF MOVE X. ", {at(14, "END-IF"), at(14, "END-IF"), at(16, "MOVE X.")}},
      });
}

// A period normally resets the level and the table, and the next sentence starts on a new line at
// the margin. The cases with ELSE and AT END pin the two exceptions: a period taken as part of the
// keyword's own words is either written a second time or does not reset the layout.
TEST(StatementLayoutSentences, PeriodsEndSentencesAndTheTextEnd) {
  expectCases(
      Layout{},
      {
          {"every sentence starts at level 0 on a new line",
           "IF A MOVE B. MOVE C. IF D MOVE E. ",
           {at(12, "IF A"), at(16, "MOVE B."), at(12, "MOVE C."), at(12, "IF D"), at(16, "MOVE E.")}},
          {"a one-character final sentence is laid out", "MOVE A. X", {at(12, "MOVE A."), at(12, "X")}},
          {"a period met by class 2 stays on its line and the next line holds it once more",
           "IF A MOVE B ELSE. ",
           {at(12, "IF A"), at(16, "MOVE B"), at(18, "ELSE."), at(12, ".")}},
          {"a period met by class 9 leaves the level at 0 and the layout going on",
           "MOVE F AT END STOP. MOVE A. ",
           {at(12, "MOVE F"), at(16, "AT END STOP."), at(16, "MOVE A.")}},
          {"class 5 as the last word gives a blank numbered line",
           "MOVE A END-EXEC ",
           {at(12, "MOVE A"), at(16, "END-EXEC"), ""}},
          {"a period inside a literal does not end the sentence", "MOVE 'A. B' TO C. ", {at(12, "MOVE 'A. B' TO C.")}},
          {"a keyword inside a literal is not looked up",
           "MOVE 'X IF Y' TO C IF D MOVE E. ",
           {at(12, "MOVE 'X IF Y' TO C"), at(12, "IF D"), at(16, "MOVE E.")}},
          {"the end of a sentence switches back to the primary table",
           "EXEC SQL SELECT X FROM T. MOVE Y FROM Z. ",
           {at(12, "EXEC SQL SELECT"), at(12, "X"), at(16, "FROM T."), at(12, "MOVE Y FROM Z.")}},
          {"class 9 at the end of the text still writes its line",
           "MOVE F AT END STOP",
           {at(12, "MOVE F"), at(16, "AT END STOP")}},
      });
}

TEST(StatementLayoutSentences, ClassFiveAfterClassNinePeriodDoesNotEndASentence) {
  // The period that class 9 met must not make the later END-EXEC end a
  // sentence and skip a character.
  EXPECT_EQ(layOut(Layout{}, {"MOVE F AT END STOP. MOVE A END-EXEC MOVE B. "}),
            (std::vector<std::string>{at(12, "MOVE F"), at(16, "AT END STOP."), at(16, "MOVE A"), at(20, "END-EXEC"),
                                      at(12, "MOVE B.")}));
}

const std::string kTen = "ABCDEFGHIJ";

TEST(StatementLayoutLimits, BreaksAtTheLastBlankAndAtTheLimit) {
  // Five words and four blanks make 54 characters. After "MOVE " the line holds 59 and ends in
  // column 70, which leaves room for " Z" up to exactly column 72 but not for another ten-letter
  // word.
  const std::string five = kTen + " " + kTen + " " + kTen + " " + kTen + " " + kTen;
  // The moved words are placed by counting back from column 72. The 55 letters would end at 74
  // from column 20, so they start at 72 - 55 + 1 = 18. The 70 letters exceed the 61 columns from
  // 12 to 72, so no shift helps and they are cut after 61.
  expectCases(Layout{},
              {
                  {"a word that would cross column 72 moves whole to a line 8 further in; a keyword ends that",
                   "MOVE " + five + " " + kTen + " MOVE X. ",
                   {at(12, "MOVE " + five), at(20, kTen), at(12, "MOVE X.")}},
                  {"a blank at the limit breaks the line without the extra indentation",
                   "MOVE " + five + " Z Y. ",
                   {at(12, "MOVE " + five + " Z"), at(12, "Y.")}},
                  {"a word too long for the room moves left only as far as it must",
                   "MOVE " + letters(50) + " " + letters(55, 'B') + " TO Z. ",
                   {at(12, "MOVE " + letters(50)), at(18, letters(55, 'B')), at(20, "TO Z.")}},
                  {"a word longer than the line is cut at column 72",
                   letters(70) + ". ",
                   {at(12, letters(61)), at(12, letters(9, 'J') + ".")}},
                  {"a copy-step word that would cross the limit goes whole to a new line",
                   "MOVE " + letters(45) + " EXEC SQL COMMIT END-EXEC. ",
                   {at(12, "MOVE " + letters(45) + " EXEC SQL"), at(12, "COMMIT"), at(16, "END-EXEC.")}},
              });
  // With margin 16 only 57 columns remain, but a word may still use columns 12-15. 59 letters
  // start at 72 - 59 + 1 = 14, and 59 letters with a period at 13. The continued literal needs 55
  // letters, two quotes and a period, 58 in all, and so starts in column 15.
  Layout margin16;
  margin16.margin = 16;
  expectCases(margin16,
              {
                  {"B margin 16: columns 16-72",
                   "MOVE " + five + " Z Y. ",
                   {at(16, "MOVE " + kTen + " " + kTen + " " + kTen + " " + kTen), at(24, kTen + " Z Y.")}},
                  {"B margin 16: a word too long for columns 16-72 moves into columns 12-15, whole",
                   "MOVE " + letters(59, 'B') + " TO Z. ",
                   {at(16, "MOVE"), at(14, letters(59, 'B')), at(24, "TO Z.")}},
                  {"B margin 16: a word longer than columns 12-72 is cut at column 72",
                   letters(70) + ". ",
                   {at(12, letters(61)), at(16, letters(9, 'J') + ".")}},
                  {"B margin 16: a continued literal with its closing quote and period moves left to end at 72",
                   "MOVE '" + letters(106) + "'. ",
                   {at(16, "MOVE '" + letters(51)), "-" + std::string(7, ' ') + "'" + letters(106).substr(51) + "'."}},
                  {"B margin 16: a copy-step word too long for columns 16-72 moves into columns 12-15",
                   "MOVE A AT END " + letters(59) + ". ",
                   {at(16, "MOVE A"), at(20, "AT END"), at(13, letters(59) + ".")}},
              });
  // The word and its period take 61 characters and would fit from column 12, but columns 8-15 hold
  // the label. The word is therefore cut after the 57 letters that fit from column 16.
  Layout labelled16;
  labelled16.margin = 16;
  labelled16.label = "TAG003  ";
  expectCases(labelled16, {
                              {"B margin 16: a too long word never moves over a label",
                               letters(60) + ". ",
                               {at(8, "TAG003  " + letters(57)), at(16, letters(3, 'F') + ".")}},
                          });
}

// "MOVE '" and 55 letters fill columns 12-72. The next line has the hyphen in column 7 and a new
// quote at the indentation, so the quote there is not part of the literal's value. One level
// deeper the first line starts at 16 and holds four letters fewer, 51.
TEST(StatementLayoutLimits, LiteralsAreContinuedWithAHyphen) {
  const std::string literal = letters(68);
  expectCases(Layout{}, {
                            {"cut at column 72, resumed after a quote at the indentation",
                             "MOVE '" + literal + "' TO X. ",
                             {at(12, "MOVE '" + literal.substr(0, 55)), "-    '" + literal.substr(55) + "' TO X."}},
                            {"under a condition the continuation starts at the level",
                             "IF A MOVE '" + literal + "' TO X. ",
                             {at(12, "IF A"), at(16, "MOVE '" + literal.substr(0, 51)),
                              "-" + std::string(8, ' ') + "'" + literal.substr(51) + "' TO X."}},
                        });
  // The quote option decides both which character opens a literal and which one is written when it
  // resumes.
  Layout quotes;
  quotes.quote = '"';
  expectCases(quotes, {
                          {"the quotation mark as quote symbol",
                           "MOVE \"" + literal + "\" TO X. ",
                           {at(12, "MOVE \"" + literal.substr(0, 55)), "-    \"" + literal.substr(55) + "\" TO X."}},
                      });
}

// The label takes columns 8-15, so its line has room for text from column 16 only. "MOVE A " and
// four ten-letter words end in column 65; a fifth would reach 76, so it goes to column 20 of the
// next line.
TEST(StatementLayoutLabels, Zr611LabelLine) {
  Layout labelled;
  labelled.label = "TAG001  ";
  expectCases(labelled,
              {
                  {"the label's line starts in column 16, the next sentence in column 12",
                   "MOVE A. MOVE B. ",
                   {at(8, "TAG001  MOVE A."), at(12, "MOVE B.")}},
                  {"the first sentence keeps the narrow limit after the label line",
                   "MOVE A " + kTen + " " + kTen + " " + kTen + " " + kTen + " " + kTen + ". ",
                   {at(8, "TAG001  MOVE A " + kTen + " " + kTen + " " + kTen + " " + kTen), at(20, kTen + ".")}},
                  {"a copy step moves 4 right of the label", "AT END MOVE A. ", {at(8, "TAG001      AT END MOVE A.")}},
                  {"a literal on a later line of the label's sentence still reaches column 72",
                   "MOVE A MOVE '" + letters(68) + "'. ",
                   {at(8, "TAG001  MOVE A"), at(12, "MOVE '" + letters(55)), "-    '" + letters(13, 'D') + "'."}},
              });
}

// With this margin the text on the label's line and on the lines below it starts in the same
// column, so the label causes no shift.
TEST(StatementLayoutLabels, Zr611LabelWithMargin16) {
  Layout labelled;
  labelled.label = "TAG002  ";
  labelled.margin = 16;
  expectCases(labelled, {
                            {"label in columns 8-15, every line from column 16",
                             "MOVE A MOVE B. MOVE C. ",
                             {at(8, "TAG002  MOVE A"), at(16, "MOVE B."), at(16, "MOVE C.")}},
                        });
}

// A two-character code ends in column 9, so text can start at 12 even on the label's line. The
// margin is set to 16 to show that it has no effect: the second sentence starts at 12 and its 61
// characters end exactly in column 72.
TEST(StatementLayoutLabels, Zr612Differences) {
  Layout zr612;
  zr612.variant = Variant::Zr612;
  zr612.label = "A1      ";
  zr612.margin = 16;  // not used by zr612
  expectCases(zr612,
              {
                  {"the code stands in columns 8-9, text from column 12, limit 61",
                   "MOVE A. MOVE " + kTen + " " + kTen + " " + kTen + " " + kTen + " " + kTen + " Z Y. ",
                   {at(8, "A1  MOVE A."),
                    at(12, "MOVE " + kTen + " " + kTen + " " + kTen + " " + kTen + " " + kTen + " Z"), at(12, "Y.")}},
                  {"after the three words of class 3 plain text starts 4 further in",
                   "IF A EXEC SQL SELECT X FROM T END-EXEC MOVE B. ",
                   {at(8, "A1  IF A"), at(16, "EXEC SQL SELECT"), at(20, "X"), at(20, "FROM T"), at(24, "END-EXEC"),
                    at(16, "MOVE B.")}},
              });
}

TEST(StatementLayoutBatches, LongTextsAndStateAcrossBatches) {
  std::string text;
  // 2000 sentences of 13 characters make a single batch of 26,000. The second batch must start at
  // level 0 on a new line, just as a new sentence does.
  for (int i = 0; i < 2000; ++i) text += "MOVE A TO B. ";
  std::vector<std::string> lines = layOut(Layout{}, {text, "IF A MOVE B. "});
  // Stops the test here on a wrong count, because the lines below are read by index.
  ASSERT_EQ(lines.size(), 2002u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(lines[i], at(12, "MOVE A TO B."));
  EXPECT_EQ(lines[2000], at(12, "IF A"));
  EXPECT_EQ(lines[2001], at(16, "MOVE B."));

  // An open literal at the end of one batch does not carry into the next.
  EXPECT_EQ(layOut(Layout{}, {"MOVE 'A IF B", "IF C MOVE D. "}),
            (std::vector<std::string>{at(12, "MOVE 'A IF B"), at(12, "IF C"), at(16, "MOVE D.")}));
}

// Small deterministic generator for the text runs below.
struct Random {
  std::uint32_t state;
  std::uint32_t next() {
    // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same texts on every
    // platform.
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, and the lowest simply
    // alternates. Dropping eight of them keeps below(2) from switching strictly between 0 and 1.
    return state >> 8;
  }
  // Gives 0 to n - 1; n must be greater than zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Builds 1 to 120 words and ends the text with "Z. ", so the last sentence is closed and no
// keyword comes last. Of 20 kinds, 14 pick from the word list, 2 make a literal, 1 a long word and
// 3 a short name with a number.
std::string generatedText(Random& random) {
  static const char* const kWords[] = {
      "MOVE", "IF", "ELSE", "END-IF", "EXEC", "SQL", "END-EXEC", "FROM", "AND", "UNTIL",
      "WHEN", "AT", "END",  "STOP",   "A",    "B-1", "TO",       "X(I)", "+1",
  };
  std::string text;
  const int words = 1 + random.below(120);
  for (int i = 0; i < words; ++i) {
    const int kind = random.below(20);
    bool alternative = false;
    if (kind < 14) {
      const char* word = kWords[random.below(static_cast<int>(std::size(kWords)))];
      // Remembered because a period directly after ELSE would appear twice in the output and break
      // the one-to-one comparison of characters.
      alternative = std::string(word) == "ELSE";
      text += word;
    } else if (kind < 16) {
      // 0 to 89 letters, so that empty literals, literals that fit and literals that need a
      // continuation line all can occur. The letters never include a quote, so the quotes stay
      // paired.
      text += "'" + letters(random.below(90), static_cast<char>('A' + random.below(26)));
      if (random.below(3) > 0) text += " Q R";
      text += "'";
    } else if (kind < 17) {
      // Up to 75 letters: more than 61 cannot fit between columns 12 and 72, which exercises the
      // cut as well as the move to a new line.
      text += letters(1 + random.below(75));
    } else {
      text += "W" + std::to_string(random.below(1000));
    }
    // A period right after ELSE is written twice by design: left out here.
    text += (!alternative && random.below(8) == 0 && i + 1 < words) ? ". " : " ";
  }
  return text + "Z. ";
}

// Every character of the text, in order, from the lines written: columns
// 12-72, the resuming quote of a continuation line left out.
std::string charactersWritten(const std::vector<std::string>& output) {
  std::string seen;
  for (const std::string& line : output) {
    // Only a line with a hyphen in column 7 has a resuming quote. "-    'BC' TO X." gives
    // "BC'TOX.": the first quote is skipped, while the closing one belongs to the text and is
    // kept.
    bool resumed = line[6] != '-';
    // Starting at column 8 takes in the label, which the caller expects in front of the text. The
    // hyphen in column 7 is the layout's own and stays out.
    for (int column = 8; column <= 72; ++column) {
      char c = line[column - 1];
      // Blanks are left out on both sides of the comparison, since the layout adds and drops them
      // when it indents and breaks lines.
      if (c == ' ') continue;
      if (!resumed && c == '\'') {
        resumed = true;
        continue;
      }
      seen += c;
    }
  }
  return seen;
}

TEST(StatementLayoutGenerated, NothingLostRepeatedOrBeyondColumn72) {
  // A fixed seed: a failing round fails again in the next run, and the trace prints its text. Any
  // added or removed call to the generator changes all texts after it.
  Random random{12345};
  for (int round = 0; round < 150; ++round) {
    Layout setup;
    setup.variant = random.below(2) ? Variant::Zr612 : Variant::Zr611;
    setup.margin = random.below(2) ? 16 : 12;
    if (random.below(2)) setup.label = setup.variant == Variant::Zr612 ? "K7      " : "TAG123  ";
    const std::string text = generatedText(random);
    SCOPED_TRACE(text);
    std::vector<std::string> output;
    layOut(setup, {text}, &output);
    std::string expected;
    for (char c : setup.label + text)
      if (c != ' ') expected += c;
    ASSERT_EQ(charactersWritten(output), expected);
    for (const std::string& line : output) ASSERT_EQ(line.substr(72), "LAYTEST ");
  }
}

}  // namespace

// Sample programs through the real binaries in Procedure-Division-only mode
// with the shipped indent tables: whole output compared with the reviewed
// layout in tests/fixtures/layout, compiled with GnuCOBOL and, where they
// run, run against the original.
namespace samples {

std::string fixturePath(const std::string& name) {
  return std::string(ZR_SOURCE_DIR) + "/tests/fixtures/layout/" + name;
}

// Accepts LF and CRLF files alike, and a last line without a line end. A line end at the very end
// of the file adds no empty line.
std::vector<std::string> fixtureLines(const std::string& name) {
  std::vector<std::string> lines;
  std::string text = e2e::readFile(fixturePath(name)), line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct Sample {
  std::string program = "zr611";
  std::string source;  // fixture name
  std::string margin;  // zr611: typed at the B margin question ("" keeps 12)
};

// Keeps the folder together with the result, because the test goes on to write and compile sources
// in it after reformat has returned. The pointer lets the struct be moved without moving the
// TempDir itself.
struct SampleRun {
  std::unique_ptr<e2e::TempDir> folder = std::make_unique<e2e::TempDir>();
  e2e::RunResult run;
  std::vector<std::string> output;
};

SampleRun reformat(const Sample& s) {
  SampleRun r;
  e2e::copyDefaultTables(r.folder->path());
  e2e::writeFile(r.folder->file("IN.CBL"), e2e::crlfLines(fixtureLines(s.source)));
  // The answers are read in order, one per line, so each question needs its line even where the
  // default is taken. Only the fourth differs: the B margin for zr611, the labels file for zr612.
  std::string answers = "SAMPLE\n\nY\n";
  if (s.program == "zr612") {
    e2e::writeFile(r.folder->file("LABELS.VRT"), "");
    answers += "\n";
  } else {
    answers += s.margin + "\n";
  }
  answers += "\n\nIN.CBL\n\nOUT.CBL\nN\n";
  r.run = e2e::runProgram(s.program, r.folder->path(), answers);
  r.output = e2e::outputLines(e2e::readFile(r.folder->file("OUT.CBL")));
  return r;
}

bool haveCobc() { return std::system("cobc --version > /dev/null 2>&1") == 0; }

// Writes the lines as a plain source file and runs a shell command on it in
// the folder; returns the command's status.
int shell(const std::string& folder, const std::string& command) {
  // The result is the raw status from system, meant only for comparison with 0. The folder stands
  // in single quotes, so its name may hold blanks but no single quote.
  return std::system(("cd '" + folder + "' && " + command).c_str());
}

void writeSource(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  e2e::writeFile(path, text);
}

// runs counts only together with compiles, since a source that is not checked is not run either.
struct Expectation {
  Sample sample;
  std::string expected;  // fixture with the whole output
  bool compiles = true;  // GnuCOBOL can check it (no embedded SQL)
  bool runs = true;      // compiled and run against the original
};

TEST(StatementLayoutSamples, ShippedTablesLayOutCompilableSources) {
  const std::vector<Expectation> expectations = {
      {{"zr611", "NESTED.CBL", ""}, "NESTED.611", true, true},
      {{"zr611", "NESTED.CBL", "16"}, "NESTED.M16", true, false},
      {{"zr612", "NESTED.CBL", ""}, "NESTED.612", true, false},
      {{"zr611", "READS.CBL", ""}, "READS.611", true, true},
      {{"zr611", "SQL.CBL", ""}, "SQL.611", false, false},
  };
  const bool cobc = haveCobc();
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(e.expected);
    SampleRun r = reformat(e.sample);
    ASSERT_EQ(r.run.exitStatus, 0) << r.run.transcript;
    EXPECT_EQ(r.output, fixtureLines(e.expected));
    // The layout has been compared by now; what follows only adds the compiler's judgement where
    // there is one.
    if (!cobc || !e.compiles) continue;
    const std::string& dir = r.folder->path();
    writeSource(r.folder->file("out.cbl"), r.output);
    // The output holds listing statements such as EJECT, which this option makes the compiler
    // accept. The original source is built without it.
    EXPECT_EQ(shell(dir, "cobc -fsyntax-only -flisting-statements=ok -fixed out.cbl > cobc.txt 2>&1"), 0)
        << e2e::readFile(r.folder->file("cobc.txt"));
    if (!e.runs) continue;
    writeSource(r.folder->file("orig.cbl"), fixtureLines(e.sample.source));
    ASSERT_EQ(shell(dir,
                    "cobc -x -fixed -o orig orig.cbl > build.txt 2>&1 && "
                    "cobc -x -fixed -flisting-statements=ok -o new out.cbl >> build.txt 2>&1"),
              0)
        << e2e::readFile(r.folder->file("build.txt"));
    ASSERT_EQ(shell(dir, "./orig > orig.txt 2>&1 && ./new > new.txt 2>&1"), 0);
    const std::string printed = e2e::readFile(r.folder->file("orig.txt"));
    // Without this check two programs that print nothing would count as equal.
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(e2e::readFile(r.folder->file("new.txt")), printed);
  }
  // Placed last so that the comparisons are made even without a compiler.
  if (!cobc) GTEST_SKIP() << "cobc not installed: outputs compared, not compiled";
}

}  // namespace samples
