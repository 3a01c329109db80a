// FILE-CONTROL paragraph: compacting the gathered text, cutting it into
// sentences, and recognising the clauses of each SELECT entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "identification_environment/ident_env_state.h"
#include "identification_environment/paragraph_text.h"
#include "identification_environment/select_entry.h"
#include "tests/fixtures/ident_env/division_output.h"
#include "tests/support/source_lines.h"

namespace {

struct Gathered {
  std::string text;
  std::vector<int> ends;
};

Gathered gather(FileControlText& t, const std::vector<std::string>& lines, char quote = '\'') {
  startParagraphText(t);
  for (const std::string& l : lines) addParagraphLine(t, cards::cardImage(l), quote);
  finishParagraphText(t);
  return {std::string(t.text.begin(), t.text.end()), t.sentenceEnds};
}

std::vector<SelectEntry> entriesOf(const std::vector<std::string>& lines, char quote = '\'') {
  FileControlText t;
  gather(t, lines, quote);
  std::vector<SelectEntry> out;
  SentenceText s{t.text.data(), 0, 0, t.literals.data(), static_cast<int>(t.literals.size()), quote};
  for (int end : t.sentenceEnds) {
    s.end = end;
    out.emplace_back();
    parseSelectSentence(s, out.back());
    s.first = end + 1;
  }
  return out;
}

std::string word(const SelectWord& w) { return std::string(w.text, w.length()); }

TEST(ParagraphText, CompactsOutsideLiteralsAndCutsAtPeriods) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
    std::vector<int> ends;
  };
  const Case cases[] = {
      // Leading blanks skipped, runs of blanks shrink, the period becomes a
      // blank and the line's own blank follows it.
      {{"    SELECT  IN-FILE   ASSIGN TO X."}, "SELECT IN-FILE ASSIGN TO X  ", {26}},
      // A comma after a word leaves one blank, one between blanks two.
      {{"SELECT A, ASSIGN B , C; D."}, "SELECT A ASSIGN B  C D  ", {22}},
      // Lines are joined with one blank.
      {{"SELECT A", "   ASSIGN B."}, "SELECT A ASSIGN B  ", {17}},
      // A period as the very first character ends nothing.
      {{". SELECT A."}, ". SELECT A  ", {10}},
      // Inside a literal commas, semicolons, periods and blanks stay.
      {{"ASSIGN TO 'A,  B;.C'. X."}, "ASSIGN TO 'A,  B;.C'  X  ", {20, 23}},
      // A literal left open at the line's end ends there: the quote that
      // resumes it on the next line opens a new one and the rest is read
      // as usual.
      {{"ASSIGN TO 'AB  CD", "'EF'.  SELECT B."}, "ASSIGN TO 'AB  CD 'EF'  SELECT B  ", {22, 32}},
      // An unquoted period inside a name ends the sentence.
      {{"ASSIGN TO DATA.TXT."}, "ASSIGN TO DATA TXT  ", {14, 18}},
      // No period: text without sentences.
      {{"SELECT A ASSIGN B"}, "SELECT A ASSIGN B ", {}},
  };
  FileControlText t;
  for (const Case& c : cases) {
    Gathered g = gather(t, c.lines);
    EXPECT_EQ(g.text, c.text) << c.lines[0];
    EXPECT_EQ(g.ends, c.ends) << c.lines[0];
  }
}

TEST(ParagraphText, QuotationMarkDelimitsLiteralsWhenChosen) {
  FileControlText t;
  Gathered g = gather(t, {"ASSIGN TO \"A.B\" 'C.D'."}, '"');
  EXPECT_EQ(g.text, "ASSIGN TO \"A.B\" 'C D'  ");
  EXPECT_EQ(g.ends, (std::vector<int>{18, 21}));
}

TEST(SelectClauses, TwoLineEntryGivesNameAssignOrganizationAccess) {
  auto e = entriesOf({"SELECT IN-FILE ASSIGN TO UT-S-INPUT", "ORGANIZATION IS SEQUENTIAL ACCESS MODE IS SEQUENTIAL."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(word(e[0].fileName), "IN-FILE");
  EXPECT_EQ(word(e[0].assignment), "UT-S-INPUT");
  EXPECT_EQ(e[0].organization, 'S');
  EXPECT_EQ(e[0].access, 'S');
  EXPECT_FALSE(e[0].optional);
}

TEST(SelectClauses, LetterClauses) {
  struct Case {
    std::string clause;
    char organization, access, reserve, multiple, processing;
  };
  const Case cases[] = {
      {"ORGANIZATION IS LINE SEQUENTIAL", 'L', ' ', ' ', ' ', ' '},
      {"ORGANIZATION INDEXED", 'I', ' ', ' ', ' ', ' '},
      {"ACCESS MODE IS DYNAMIC", ' ', 'D', ' ', ' ', ' '},
      {"ACCESS MODE SEQUENTIAL", ' ', 'S', ' ', ' ', ' '},
      {"ACCESS IS RANDOM", ' ', 'R', ' ', ' ', ' '},
      {"ACCESS SEQUENTIAL", ' ', 'S', ' ', ' ', ' '},
      // The first ACCESS wins; a second one is text that no form takes.
      {"ACCESS DYNAMIC ACCESS SEQUENTIAL", ' ', 'D', ' ', ' ', ' '},
      {"RESERVE 2 AREAS", ' ', ' ', '2', ' ', ' '},
      {"RESERVE 10 AREAS", ' ', ' ', '1', ' ', ' '},
      {"RESERVE NO ALTERNATE AREA", ' ', ' ', 'N', ' ', ' '},
      {"FOR MULTIPLE REEL", ' ', ' ', ' ', 'R', ' '},
      {"MULTIPLE UNIT", ' ', ' ', ' ', 'U', ' '},
      {"PROCESSING MODE IS SEQUENTIAL", ' ', ' ', ' ', ' ', 'X'},
      {"PROCESSING SEQUENTIAL", ' ', ' ', ' ', ' ', 'X'},
  };
  for (const Case& c : cases) {
    auto e = entriesOf({"SELECT F ASSIGN TO D " + c.clause + "."});
    ASSERT_EQ(e.size(), 1u) << c.clause;
    EXPECT_EQ(e[0].organization, c.organization) << c.clause;
    EXPECT_EQ(e[0].access, c.access) << c.clause;
    EXPECT_EQ(e[0].reserve, c.reserve) << c.clause;
    EXPECT_EQ(e[0].multiple, c.multiple) << c.clause;
    EXPECT_EQ(e[0].processing, c.processing) << c.clause;
  }
}

TEST(SelectClauses, WordClauses) {
  auto e = entriesOf({"SELECT MASTER ASSIGN TO DISK FILE STATUS IS WS-STAT",
                      "RECORD KEY IS M-KEY SYMBOLIC KEY S-KEY ACTUAL KEY IS A-KEY",
                      "FILE-LIMITS ARE LOW-L THRU HIGH-L TRACK-AREA IS 300", "TRACK-LIMIT 10."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(word(e[0].fileStatus), "WS-STAT");
  EXPECT_EQ(word(e[0].recordKey), "M-KEY");
  EXPECT_EQ(word(e[0].nominalKey), "S-KEY");
  EXPECT_EQ(word(e[0].actualKey), "A-KEY");
  EXPECT_EQ(word(e[0].fileLimit), "LOW-L");
  EXPECT_EQ(word(e[0].upperFileLimit), "HIGH-L");
  EXPECT_EQ(word(e[0].trackArea), "300");
  EXPECT_EQ(word(e[0].trackLimit), "10");

  // FILE-LIMIT (singular) takes no THRU.
  e = entriesOf({"SELECT F ASSIGN TO D FILE-LIMIT IS A THRU B."});
  EXPECT_EQ(word(e[0].fileLimit), "A");
  EXPECT_FALSE(e[0].upperFileLimit.present());
}

TEST(SelectClauses, LongWordsStopOrKeepTheirLastCharacter) {
  const std::string long35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
  auto e = entriesOf({"SELECT " + long35, "ASSIGN TO " + long35 + "."});
  ASSERT_EQ(e.size(), 1u);
  // SELECT: the field ends with the word's last character.
  EXPECT_EQ(word(e[0].fileName), long35.substr(0, 29) + "9");
  // ASSIGN stops at 25; the rest of the word is scanned and dropped.
  EXPECT_EQ(word(e[0].assignment), long35.substr(0, 25));

  // The rest of a stopped word is scanned on: a form inside it is taken.
  e = entriesOf({"SELECT F ASSIGN D", "FILE STATUS " + std::string(30, 'S') + "RESERVE 3."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(word(e[0].fileStatus), std::string(30, 'S'));
  EXPECT_EQ(e[0].reserve, '3');
}

TEST(SelectClauses, SelectAndAssignAreTakenEveryTime) {
  auto e = entriesOf({"SELECT ABCDEF ASSIGN TO XXXX SELECT XY ASSIGN TO Z."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(word(e[0].fileName), "XYCDEF");
  EXPECT_EQ(word(e[0].assignment), "ZXXX");
  // A shorter literal is written over a longer one the same way.
  e = entriesOf({"SELECT OLD-FILE ASSIGN TO 'SEQOLD.OUTPUT'", "SELECT NEW-FILE ASSIGN TO 'SEQNEW.OUT'."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(word(e[0].assignment), "'SEQNEW.OUT'UT'");
}

TEST(SelectClauses, SelectOptionalKeepsTheFileName) {
  auto e = entriesOf({"SELECT OPTIONAL TRANS-FILE ASSIGN TO TRANS."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(e[0].optional);
  EXPECT_EQ(word(e[0].fileName), "TRANS-FILE");
}

TEST(SelectClauses, QuotedWordsAreKeptWhole) {
  const std::string path = "'C:\\DATA\\CUSTOMERS\\MASTER FILE.DAT'";
  auto e = entriesOf({"SELECT F ASSIGN TO 'DATA.TXT'.", "SELECT G ASSIGN " + path, "FILE STATUS 'A B'."});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(word(e[0].assignment), "'DATA.TXT'");
  EXPECT_EQ(word(e[1].assignment), path);
  EXPECT_EQ(word(e[1].fileStatus), "'A B'");

  // An unquoted path is cut at its period into a second sentence.
  e = entriesOf({"SELECT F ASSIGN TO DATA.TXT."});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(word(e[0].assignment), "DATA");
  EXPECT_FALSE(e[1].fileName.present());
  EXPECT_FALSE(e[1].assignment.present());
}

TEST(SelectClauses, ClausesDoNotReachIntoTheNextSentence) {
  // FILE STATUS at the end of a sentence finds only blanks after it.
  auto e = entriesOf({"SELECT F ASSIGN TO D FILE STATUS.SELECT G ASSIGN TO E."});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_FALSE(e[0].fileStatus.present());
  EXPECT_EQ(word(e[1].fileName), "G");
}

TEST(SelectClauses, CommaBetweenBlanksBreaksAForm) {
  // "ASSIGN , TO X" compacts to two blanks: ASSIGN takes an empty word.
  auto e = entriesOf({"SELECT F ASSIGN , TO X."});
  ASSERT_EQ(e.size(), 1u);
  EXPECT_FALSE(e[0].assignment.present());
}

TEST(SelectClauses, ParagraphOfAnyLengthKeepsEveryEntry) {
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    lines.push_back("SELECT FILE-" + std::to_string(i) + " ASSIGN TO 'PATH." + std::to_string(i) + "'");
    lines.push_back("    ORGANIZATION IS INDEXED, ACCESS MODE IS DYNAMIC.");
  }
  auto e = entriesOf(lines);
  ASSERT_EQ(e.size(), 3000u);
  EXPECT_EQ(word(e[2999].fileName), "FILE-2999");
  EXPECT_EQ(word(e[2999].assignment), "'PATH.2999'");
  EXPECT_EQ(e[2999].access, 'D');
}

}  // namespace

// The written entries, through a whole run: the paragraph is ended by
// I-O-CONTROL and the input ends after it.
namespace {

using namespace ident_env;

std::vector<std::string> written(const std::vector<std::string>& paragraph, char quote = '\'') {
  Source s;
  s.quote = quote;
  s.lines = {src("IDENTIFICATION DIVISION."), src("ENVIRONMENT DIVISION."), src("INPUT-OUTPUT SECTION."),
             src("FILE-CONTROL. SELECT IGNORED ASSIGN TO HEADER-TEXT.")};
  s.lines.insert(s.lines.end(), paragraph.begin(), paragraph.end());
  s.lines.push_back(src("I-O-CONTROL."));
  std::vector<std::string> out = run(s);
  std::vector<std::string> block = kBareBlock;
  block[2] = at({{8, "PROGRAM-ID."}, {27, std::string(1, quote) + "PAY01" + quote + "."}});
  const std::vector<std::string> head =
      join(block, {"", at(8, "ENVIRONMENT DIVISION."), at(8, "INPUT-OUTPUT SECTION."), at(8, "FILE-CONTROL."), ""});
  // The I-O-CONTROL paragraph blanks its header in the line in hand.
  const std::vector<std::string> tail = join({"", at(8, "I-O-CONTROL."), ""}, fatal("", 'K'));
  EXPECT_GE(out.size(), head.size() + tail.size());
  if (out.size() < head.size() + tail.size()) return out;
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + head.size()), head);
  EXPECT_EQ(std::vector<std::string>(out.end() - tail.size(), out.end()), tail);
  return std::vector<std::string>(out.begin() + head.size(), out.end() - tail.size());
}

TEST(SelectLayout, FirstLineThenOneClausePerLineStepping) {
  EXPECT_EQ(written({src("    SELECT IN-FILE ASSIGN TO UT-S-INPUT"),
                     src("        ORGANIZATION IS SEQUENTIAL ACCESS MODE IS SEQUENTIAL.")}),
            (std::vector<std::string>{at(12, "SELECT IN-FILE, ASSIGN TO UT-S-INPUT,"),
                                      at(14, "ORGANIZATION IS SEQUENTIAL,"), at(16, "ACCESS MODE IS SEQUENTIAL.")}));
  EXPECT_EQ(written({src("    SELECT A ASSIGN B.")}), (std::vector<std::string>{at(12, "SELECT A, ASSIGN TO B.")}));

  // Every clause, given in another order, comes out in the house order.
  EXPECT_EQ(
      written({src("    SELECT MASTER TRACK-LIMIT IS 1 TRACK TRACK-AREA IS 300"),
               src("      FILE-LIMITS ARE L1 THRU L2, RESERVE 2 AREAS"),
               src("    ACTUAL KEY IS A-KEY NOMINAL KEY IS N-KEY RECORD KEY IS M-KEY"),
               src("      PROCESSING MODE IS SEQUENTIAL ACCESS MODE IS DYNAMIC"),
               src("      FOR MULTIPLE REEL FILE STATUS IS WS-STAT"),
               src("      ORGANIZATION IS INDEXED ASSIGN TO DISK.")}),
      (std::vector<std::string>{
          at(12, "SELECT MASTER, ASSIGN TO DISK,"), at(14, "ORGANIZATION IS INDEXED,"),
          at(16, "FILE STATUS IS WS-STAT,"), at(18, "FOR MULTIPLE REEL,"), at(20, "ACCESS MODE IS DYNAMIC,"),
          at(22, "PROCESSING MODE IS SEQUENTIAL,"), at(24, "RECORD KEY IS M-KEY,"), at(26, "NOMINAL KEY IS N-KEY,"),
          at(28, "ACTUAL KEY IS A-KEY,"), at(30, "RESERVE 2 ALTERNATE AREAS,"), at(32, "FILE-LIMITS ARE L1 THRU L2,"),
          at(34, "TRACK-AREA IS 300 CHARACTERS,"), at(36, "TRACK-LIMIT IS 1 TRACK.")}));
}

TEST(SelectLayout, ClauseSpellings) {
  struct Case {
    std::string clause;
    std::string line;  // the second line, from column 14
  };
  const Case cases[] = {
      {"ORGANIZATION RELATIVE", "ORGANIZATION IS RELATIVE."},
      {"ORGANIZATION IS LINE SEQUENTIAL", "ORGANIZATION IS LINE SEQUENTIAL."},
      {"ORGANIZATION IS ANYTHING", "ORGANIZATION IS SEQUENTIAL."},
      {"ACCESS MODE IS RANDOM", "ACCESS MODE IS RANDOM."},
      {"ACCESS MODE SEQUENTIAL", "ACCESS MODE IS SEQUENTIAL."},
      {"ACCESS DYNAMIC", "ACCESS MODE IS DYNAMIC."},
      {"ACCESS IS KEYED", "ACCESS MODE IS RANDOM."},
      {"MULTIPLE UNIT", "FOR MULTIPLE UNIT."},
      {"PROCESSING SEQUENTIAL", "PROCESSING MODE IS SEQUENTIAL."},
      {"SYMBOLIC KEY IS S-KEY", "NOMINAL KEY IS S-KEY."},
      {"ACTUAL A-KEY", "ACTUAL KEY IS A-KEY."},
      {"RECORD R-KEY", "RECORD KEY IS R-KEY."},
      {"RESERVE 1 AREA", "RESERVE 1 ALTERNATE AREA."},
      {"RESERVE 10 AREAS", "RESERVE 1 ALTERNATE AREA."},
      {"RESERVE NO ALTERNATE AREA", "RESERVE NO ALTERNATE AREAS."},
      {"RESERVE 3", "RESERVE 3 ALTERNATE AREAS."},
      {"FILE-LIMIT IS A THRU B", "FILE-LIMIT IS A."},
      {"FILE-LIMITS A THRU B", "FILE-LIMITS ARE A THRU B."},
      {"TRACK-LIMIT 10", "TRACK-LIMIT IS 10 TRACKS."},
      {"TRACK-AREA 500", "TRACK-AREA IS 500 CHARACTERS."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written({src("    SELECT F ASSIGN TO D " + c.clause + ".")}),
              (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO D,"), at(14, c.line)}))
        << c.clause;
  }
}

TEST(SelectLayout, OptionalAndQuotedAssignments) {
  EXPECT_EQ(written({src("    SELECT OPTIONAL TRANS ASSIGN TO T1.")}),
            (std::vector<std::string>{at(12, "SELECT OPTIONAL TRANS, ASSIGN TO T1.")}));
  EXPECT_EQ(written({src("    SELECT F ASSIGN TO 'DATA.TXT'.")}),
            (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO 'DATA.TXT'.")}));
  // A quoted path with blanks is kept whole, longer than 25 characters, and
  // its separator follows the closing quote.
  EXPECT_EQ(written({src("    SELECT F ASSIGN TO 'C:\\MY DATA\\CUSTOMER MASTER.DAT'"), src("        FILE STATUS FS.")}),
            (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO 'C:\\MY DATA\\CUSTOMER MASTER.DAT',"),
                                      at(14, "FILE STATUS IS FS.")}));
  EXPECT_EQ(written({src("    SELECT F ASSIGN TO \"DATA.TXT\".")}, '"'),
            (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO \"DATA.TXT\".")}));
  // A literal continued on the next line stays two words: the first is the
  // assignment, the resumed piece is dropped.
  EXPECT_EQ(written({src("    SELECT F ASSIGN TO 'ABC"), "      -    'DEF'."}),
            (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO 'ABC.")}));
  // Two entries in one sentence (a period missing): the second, shorter
  // literal stands over the first, and the line ends at its closing quote.
  EXPECT_EQ(written({src("    SELECT OLD-FILE ASSIGN TO 'SEQOLD.OUTPUT'"),
                     src("    SELECT NEW-FILE ASSIGN TO 'SEQNEW.OUT'.")}),
            (std::vector<std::string>{at(12, "SELECT NEW-FILE, ASSIGN TO 'SEQNEW.OUT'.")}));
  EXPECT_EQ(
      written({src("    SELECT OLD-FILE ASSIGN TO 'SEQOLD.OUTPUT'"),
               src("    SELECT NEW-FILE ASSIGN TO 'SEQNEW.OUT' FILE STATUS FS.")}),
      (std::vector<std::string>{at(12, "SELECT NEW-FILE, ASSIGN TO 'SEQNEW.OUT',"), at(14, "FILE STATUS IS FS.")}));
}

TEST(SelectLayout, UnquotedPeriodCutsTheEntryInTwo) {
  EXPECT_EQ(written({src("    SELECT F ASSIGN TO DATA.TXT.")}),
            (std::vector<std::string>{at(12, "SELECT F, ASSIGN TO DATA."), at(12, "SELECT  , ASSIGN TO  .")}));
}

TEST(SelectLayout, CommentAndCopyLinesComeFirst) {
  EXPECT_EQ(written({comment(" INPUT FILES"), src("    SELECT A ASSIGN TO X."), comment(" OUTPUT FILES"),
                     src("    SELECT B ASSIGN TO Y"), src("    COPY MORESEL."), src("      ACCESS RANDOM.")}),
            (std::vector<std::string>{at(7, "* INPUT FILES"), at(7, "* OUTPUT FILES"), at(12, "COPY MORESEL."),
                                      at(12, "SELECT A, ASSIGN TO X."), at(12, "SELECT B, ASSIGN TO Y,"),
                                      at(14, "ACCESS MODE IS RANDOM.")}));
}

TEST(SelectLayout, NothingWrittenWithoutAPeriod) {
  EXPECT_EQ(written({src("    SELECT A ASSIGN TO X")}), std::vector<std::string>{});
  EXPECT_EQ(written({}), std::vector<std::string>{});
}

TEST(SelectLayout, TextPastColumn72IsCut) {
  const std::string name(30, 'N');
  const std::string assign(25, 'A');
  // SELECT at 12, name 19-48, comma 49, ASSIGN TO 51-60, the assignment from
  // 61: its end and the separator fall into columns 73-80.
  EXPECT_EQ(written({src("    SELECT " + name), src("    ASSIGN TO " + assign + ".")}),
            (std::vector<std::string>{at(12, "SELECT " + name + ", ASSIGN TO " + assign.substr(0, 12))}));
}

TEST(SelectLayout, ManyEntriesAreAllWritten) {
  std::vector<std::string> paragraph;
  std::vector<std::string> expected;
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i);
    paragraph.push_back(src("    SELECT F" + n + " ASSIGN TO 'F" + n + ".DAT'"));
    paragraph.push_back(src("        ORGANIZATION IS INDEXED."));
    expected.push_back(at(12, "SELECT F" + n + ", ASSIGN TO 'F" + n + ".DAT',"));
    expected.push_back(at(14, "ORGANIZATION IS INDEXED."));
  }
  EXPECT_EQ(written(paragraph), expected);
}

}  // namespace
