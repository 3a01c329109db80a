// Layout of data description entries: level columns, the picture clause
// margin, clause order and spelling, line breaks and literal continuation.
// Entries are parsed and written through the real output file (FILE3) in a
// temporary folder; the lines are compared in columns 7-72.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "run/run_context.h"
#include "tests/support/e2e.h"
#include "tests/support/silent_console.h"

namespace {

// The margin is the column before the clauses: 40 puts them at column 41, and 0 means no fixed
// clause column. The levels are six two-digit numbers packed without separators, and their
// position in the table decides the indent.
struct Options {
  int margin = 40;
  const char* levels = "030507091113";
  bool shortFiller = false;
  bool shortPicture = false;
  char quote = '\'';
};

// Runs each entry text through formatDataEntry in one run; returns the
// written lines, columns 1-72 with the sequence field blanked, right-trimmed.
std::vector<std::string> layout(const std::vector<std::string>& entries, Options o = {},
                                std::vector<DataEntry>* parsed = nullptr) {
  // The output file is opened by its bare name, so the run has to happen with the temporary folder
  // as the working directory. The old directory is kept for the return.
  e2e::TempDir dir;
  char* previous = getcwd(nullptr, 0);
  EXPECT_EQ(chdir(dir.path().c_str()), 0);
  std::vector<std::string> lines;
  {
    // The context lives in this inner block so that it is gone before the working directory is
    // changed back.
    SilentContext run;
    RunContext& ctx = *run;
    ctx.options.pictureMargin = o.margin;
    ctx.options.clauseColumn = o.margin > 0 ? o.margin + 1 : 1;
    // Exactly 12 characters are copied, without a terminator, so a level string in the options
    // must not be shorter.
    std::memcpy(ctx.options.levelTable, o.levels, 12);
    // Both short words are padded with blanks to the full count copied, which leaves no letters of
    // a longer word behind them.
    if (o.shortFiller) std::memcpy(ctx.options.fillerWord, "FIL    ", 7);
    if (o.shortPicture) std::memcpy(ctx.options.pictureWord, "PIC     ", 8);
    ctx.options.quoteChar = o.quote;
    std::memcpy(ctx.options.programName, "TESTPROG", 8);
    RunOptions::setName(ctx.options.outputFileName, "OUT.COB");
    ctx.files.DSNAME(3, std::string_view(ctx.options.outputFileName, 15));
    ctx.files.OPEN(3, 'N');
    // The entries share one context, so their order matters: an 88 takes its indent from the entry
    // before it. An entry that needs a fresh start belongs in a call of its own.
    for (const std::string& text : entries) {
      // The buffer has no terminator; blanks and the end position mark where the text stops. What
      // an earlier, longer entry left must therefore be wiped first. The text must fit the buffer
      // and is given without its final period, which the writer adds.
      std::memset(ctx.entry.text, ' ', sizeof ctx.entry.text);
      std::memcpy(ctx.entry.text, text.data(), text.size());
      ctx.entry.end = static_cast<int>(text.size());
      ctx.dataEntry.clear();
      formatDataEntry(ctx);
      // The parsed fields are copied now because the next entry clears and refills the same
      // dataEntry.
      if (parsed) parsed->push_back(ctx.dataEntry);
      // A finished entry must leave the output line empty, otherwise its rest would run into the
      // next entry.
      EXPECT_TRUE(ctx.outputLine.blank(1, kOutputColumns)) << text;
    }
    std::string path = ctx.files.hostPath(3);
    ctx.files.CLOSE(3);
    // The 80 columns are split here: 1 to 6 are replaced by blanks, so that expected texts need no
    // sequence numbers, 7 to 72 are kept, and 73 to 80 must hold the program name.
    for (std::string line : e2e::outputLines(e2e::readFile(path))) {
      EXPECT_EQ(line.size(), 80u);
      EXPECT_EQ(line.substr(72), "TESTPROG");
      line = "      " + line.substr(6, 66);
      // On a line of blanks the search gives npos, and adding one wraps to zero, so the whole line
      // is erased. That is why a blank numbered line appears as an empty string in the
      // expectations.
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
  }
  // The folder is left before dir goes out of scope at the return. The buffer was allocated by
  // getcwd, so it is released here.
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
  return lines;
}

// A line from texts placed at columns.
std::string at(std::initializer_list<std::pair<int, std::string>> pieces) {
  // Columns count from 1, and gaps are filled with blanks: 05 at 17 and A at 20 give sixteen
  // blanks, 05, one blank and A. Pieces should be given from left to right, since a later one
  // overwrites what already stands in its columns.
  std::string line;
  for (const auto& [column, text] : pieces) {
    if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

using Lines = std::vector<std::string>;

// A name of 19 characters from column 20 ends in 38 and leaves room before column 41, so it needs
// no comma. With 20 characters it ends in 39, the comma takes 40, and the picture moves on to 42
// to keep a blank between them.
TEST(DataEntryLayout, PictureAtTheMarginAndNameEndingAt38Or39) {
  EXPECT_EQ(layout({"05 A PIC X(5)"}), Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(5)."}})});
  std::string end38(19, 'N'), end39(20, 'N');
  EXPECT_EQ(layout({"05 " + end38 + " PIC X"}), Lines{at({{17, "05"}, {20, end38}, {41, "PICTURE X."}})});
  EXPECT_EQ(layout({"05 " + end39 + " PIC X"}), Lines{at({{17, "05"}, {20, end39 + ","}, {42, "PICTURE X."}})});
}

TEST(DataEntryLayout, EntryWithoutClausesEndsAfterTheName) {
  EXPECT_EQ(layout({"01 CUSTOMER-RECORD"}), Lines{at({{9, "01"}, {12, "CUSTOMER-RECORD."}})});
}

TEST(DataEntryLayout, EntryWithoutLevelNumberWritesItsClausesFromColumn9) {
  EXPECT_EQ(layout({"PIC X(3) VALUE 'A'"}), Lines{at({{9, "PICTURE X(3), VALUE 'A'."}})});
  // Without a level number the name is not written, so an entry that has nothing else comes out as
  // a lone period.
  EXPECT_EQ(layout({"A-NAME"}), Lines{at({{9, "."}})});
  // A first clause that begins a line of its own, and COPY, write the
  // (empty) line as it stands first: a blank numbered line.
  EXPECT_EQ(layout({"SIGN IS LEADING"}), (Lines{"", at({{41, "SIGN IS LEADING."}})}));
  EXPECT_EQ(layout({"ASCENDING KEY IS K1 INDEXED BY IX"}),
            (Lines{"", at({{41, "ASCENDING KEY IS K1,"}}), at({{41, "INDEXED BY IX."}})}));
  EXPECT_EQ(layout({"INDEXED BY IX"}), (Lines{"", at({{41, "INDEXED BY IX."}})}));
  EXPECT_EQ(layout({"DEPENDING ON N-CNT"}), (Lines{"", at({{41, "DEPENDING ON N-CNT."}})}));
  EXPECT_EQ(layout({"COPY LIBMEM"}), (Lines{"", at({{13, "COPY LIBMEM."}})}));
  Options noMargin;
  noMargin.margin = 0;
  EXPECT_EQ(layout({"SIGN IS TRAILING"}, noMargin), (Lines{"", at({{12, "SIGN IS TRAILING."}})}));
}

TEST(DataEntryLayout, ValueFormAtTheEndOfTheEntryIsWritten) {
  // An empty value word: VALUE, a blank, the value's first character (a
  // blank) and the period.
  EXPECT_EQ(layout({"05 A PIC X(5) VALUE"}), Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(5), VALUE  ."}})});
  EXPECT_EQ(layout({"05 A PIC X(5) VALUE IS ALL"}),
            Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(5), VALUE ALL  ."}})});
  EXPECT_EQ(layout({"05 A VALUE"}), Lines{at({{17, "05"}, {20, "A"}, {41, "VALUE  ."}})});
}

// OCCURS gets its TIMES even though the source left it out. For the missing names nothing is
// filled in, so the period follows the blank after IS or THRU.
TEST(DataEntryLayout, KeyOrThruAtTheEndOfTheEntryIsWrittenWithoutItsName) {
  EXPECT_EQ(layout({"05 T OCCURS 3 ASCENDING KEY"}),
            (Lines{at({{17, "05"}, {20, "T"}, {41, "OCCURS 3 TIMES,"}}), at({{41, "ASCENDING KEY IS ."}})}));
  EXPECT_EQ(layout({"66 B RENAMES C THRU"}), Lines{at({{29, "66"}, {32, "B RENAMES C THRU ."}})});
}

// The name fills 12 to 41, its comma 42 and PICTURE 44 to 50. The string of 20 characters would
// then run from 52 to 71, so it goes to column 41 of the next line while the keyword stays behind.
TEST(DataEntryLayout, PictureStringThatWouldReachColumn71MovesAlone) {
  std::string name(30, 'R');
  EXPECT_EQ(layout({"01 " + name + " PIC X(5)X(5)X(5)XXXXXXXX"}),
            (Lines{at({{9, "01"}, {12, name + ","}, {44, "PICTURE"}}), at({{41, "X(5)X(5)X(5)XXXXXXXX."}})}));
}

// Both sources give the same lines because the clauses are first parsed into fields and then
// written in one order: picture, occurs, usage, value. The first line ends in column 66, and
// COMP-3 with its comma would pass column 72.
TEST(DataEntryLayout, ClausesInFixedOrderWhateverTheSourceOrder) {
  Lines expected{at({{17, "05"}, {20, "B"}, {41, "PICTURE 9, OCCURS 5 TIMES,"}}), at({{41, "COMP-3, VALUE ZERO."}})};
  EXPECT_EQ(layout({"05 B PIC 9 OCCURS 5 TIMES COMP-3 VALUE ZERO"}), expected);
  EXPECT_EQ(layout({"05 B VALUE ZERO COMP-3 OCCURS 5 PIC 9"}), expected);
}

// USAGE IS is written out when the item has no picture, while after a picture the usage word
// stands alone. COMPUTATIONAL is shortened to COMP, and DISPLAY-ST comes out as DISPLAY.
TEST(DataEntryLayout, UsageIsOnAGroupAndIndexItems) {
  EXPECT_EQ(layout({"01 G USAGE COMP-1"}), Lines{at({{9, "01"}, {12, "G"}, {41, "USAGE IS COMP-1."}})});
  EXPECT_EQ(layout({"77 IX INDEX"}), Lines{at({{9, "77"}, {12, "IX"}, {41, "USAGE IS INDEX."}})});
  EXPECT_EQ(layout({"05 A PIC S9(4) COMPUTATIONAL SYNC"}),
            Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE S9(4), COMP, SYNC."}})});
  EXPECT_EQ(layout({"05 A PIC X DISPLAY-ST JUSTIFIED RIGHT"}),
            (Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X, JUSTIFIED RIGHT,"}}), at({{41, "DISPLAY."}})}));
}

// IS is supplied when the source omits it. SIGN IS LEADING SEPARATE fills 41 to 64, and CHARACTER
// would end in column 74, so the clause is broken at that blank.
TEST(DataEntryLayout, SignClauseBeginsALineAndBreaksAtItsBlanks) {
  EXPECT_EQ(layout({"05 N PIC S9(5) SIGN IS LEADING SEPARATE CHARACTER"}),
            (Lines{at({{17, "05"}, {20, "N"}, {41, "PICTURE S9(5),"}}), at({{41, "SIGN IS LEADING SEPARATE"}}),
                   at({{41, "CHARACTER."}})}));
  EXPECT_EQ(layout({"05 N PIC S9(5) SIGN TRAILING"}),
            (Lines{at({{17, "05"}, {20, "N"}, {41, "PICTURE S9(5),"}}), at({{41, "SIGN IS TRAILING."}})}));
  // Another word after SIGN is no sign clause.
  EXPECT_EQ(layout({"05 N PIC S9(5) SIGN LEFT"}), Lines{at({{17, "05"}, {20, "N"}, {41, "PICTURE S9(5)."}})});
}

// Both 88 entries stand at column 21, four to the right of the 05 at 17; the second does not step
// in further from the first. VALUE and VALUES ARE are both written as VALUES.
TEST(DataEntryLayout, ConditionNamesStandFourColumnsIn) {
  EXPECT_EQ(
      layout({"05 FLAG PIC X", "88 IS-Y VALUE 'Y'", "88 IS-N VALUES ARE 'N' 'X' THRU 'Z'"}),
      (Lines{at({{17, "05"}, {20, "FLAG"}, {41, "PICTURE X."}}), at({{21, "88"}, {24, "IS-Y"}, {41, "VALUES 'Y'."}}),
             at({{21, "88"}, {24, "IS-N"}, {41, "VALUES 'N' 'X' THRU 'Z'."}})}));
  // Before any other entry: as under a 01 item.
  EXPECT_EQ(layout({"88 FIRST VALUE 1"}), Lines{at({{13, "88"}, {16, "FIRST"}, {41, "VALUES 1."}})});
}

TEST(DataEntryLayout, ConditionValuesWrapAtBlanksAndLiteralsMoveWhole) {
  std::vector<std::string> lines =
      layout({"05 F PIC XXX", "88 F-ANY VALUES 'AAA' 'BBB' 'CCC' 'DDD' 'EEE' 'F F' 'GGG'"});
  // VALUES takes 41 to 46 and the four literals end in 52, 58, 64 and 70, which puts the next
  // blank in column 71 and ends the line. The blank inside 'F F' is no place to break.
  EXPECT_EQ(lines, (Lines{at({{17, "05"}, {20, "F"}, {41, "PICTURE XXX."}}),
                          at({{21, "88"}, {24, "F-ANY"}, {41, "VALUES 'AAA' 'BBB' 'CCC' 'DDD'"}}),
                          at({{41, "'EEE' 'F F' 'GGG'."}})}));
  // A blank in column 71 ends the line; a literal closing in 71 with more
  // text after it moves whole.
  EXPECT_EQ(layout({"88 F-TWO VALUES 'AAAAAAAAAAAAAAAAAAAAAA' 'B'"}),
            (Lines{at({{13, "88"}, {16, "F-TWO"}, {41, "VALUES"}}), at({{41, "'AAAAAAAAAAAAAAAAAAAAAA' 'B'."}})}));
}

TEST(DataEntryLayout, LongLiteralIsContinuedUnderItsOpeningQuote) {
  // The literal has letters only. The helper trims lines on the right, so a blank of the literal
  // in column 72 would be lost and the text could not be joined again.
  std::string literal;
  for (int i = 0; i < 100; ++i) literal += static_cast<char>('A' + i % 26);
  Lines lines = layout({"05 BIG PIC X(100) VALUE '" + literal + "'"});
  ASSERT_GE(lines.size(), 3u);
  // VALUE at 57, the opening quote at 63, the literal to column 72.
  EXPECT_EQ(lines[0], at({{17, "05"}, {20, "BIG"}, {41, "PICTURE X(100), VALUE '" + literal.substr(0, 9)}}));
  EXPECT_EQ(lines[0].size(), 72u);
  // Index 63 is column 64, the first character after the opening quote. The first line holds nine
  // characters of the literal, in columns 64 to 72.
  std::string rebuilt = lines[0].substr(63);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i][6], '-');
    // Between the hyphen in column 7 and the repeated quote in column 63 there may be nothing but
    // blanks, since text there would not belong to the literal.
    EXPECT_TRUE(lines[i].find_first_not_of(' ', 7) == 62u);
    EXPECT_EQ(lines[i][62], '\'');
    EXPECT_LE(lines[i].size(), 72u);
    rebuilt += lines[i].substr(63);
  }
  // The joined text ends with the closing quote and the period, which shows that no character was
  // lost or doubled at a line break.
  EXPECT_EQ(rebuilt, literal + "'.");
}

// After PICTURE X(20), VALUE the quote opens in column 62. Nine characters fill 63 to 71 and push
// the closing quote to 72; eight end in 70 and leave 71 for the quote.
TEST(DataEntryLayout, LiteralClosingInColumn72MovesWhole) {
  // The closing quote would fall into column 72: the literal goes to the next line.
  EXPECT_EQ(layout({"05 A PIC X(20) VALUE 'ABCDEFGHI'"}),
            (Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(20), VALUE"}}), at({{41, "'ABCDEFGHI'."}})}));
  // Closing in column 71: the period takes column 72.
  EXPECT_EQ(layout({"05 A PIC X(20) VALUE 'ABCDEFGH'"}),
            Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(20), VALUE 'ABCDEFGH'."}})});
}

// This literal is too long to move whole, so it is split, and its second part may close in column
// 72. No room is left for the period, which goes on a line of its own at the clause column.
TEST(DataEntryLayout, ContinuedLiteralClosingInColumn72KeepsItsText) {
  // Opening quote at 62: ten characters on the first line, nine on the next;
  // the 19th would be followed by the closing quote in column 72.
  std::string literal = "ABCDEFGHIJKLMNOPQRS";
  EXPECT_EQ(layout({"05 A PIC X(20) VALUE '" + literal + "'"}),
            (Lines{at({{17, "05"}, {20, "A"}, {41, "PICTURE X(20), VALUE 'ABCDEFGHIJ"}}),
                   at({{7, "-"}, {62, "'KLMNOPQRS'"}}), at({{41, "."}})}));
}

// After REDEFINES or RENAMES the margin is not used: the clauses follow one after another, even
// when the short name B would leave plenty of room before column 41.
TEST(DataEntryLayout, RedefinesFollowsTheNameAfterOneBlank) {
  EXPECT_EQ(layout({"05 B REDEFINES A PIC X(4)"}), Lines{at({{17, "05"}, {20, "B REDEFINES A, PICTURE X(4)."}})});
  std::string name(20, 'B');
  EXPECT_EQ(layout({"05 " + name + " REDEFINES A PIC X(4)"}),
            Lines{at({{17, "05"}, {20, name + " REDEFINES A, PICTURE X(4)."}})});
  EXPECT_EQ(layout({"66 B RENAMES C THRU D"}), Lines{at({{29, "66"}, {32, "B RENAMES C THRU D."}})});
}

// VALUE 'A' is missing from the result because the entry has DEPENDING ON; an OCCURS without it
// keeps its value, as the test of the clause order shows. The part from TO onwards stands at
// column 42, one to the right of the clause column. Keys are written before INDEXED BY even when
// the source has them the other way round.
TEST(DataEntryLayout, OccursWrittenWholeWithoutValue) {
  EXPECT_EQ(layout({"05 T PIC X OCCURS 1 TO 10 TIMES VALUE 'A' DEPENDING ON N INDEXED BY IX"}),
            (Lines{at({{17, "05"}, {20, "T"}, {41, "PICTURE X, OCCURS 1"}}), at({{42, "TO 10 TIMES,"}}),
                   at({{41, "DEPENDING ON N,"}}), at({{41, "INDEXED BY IX."}})}));
  EXPECT_EQ(layout({"05 T OCCURS 3 TO 12 DEPENDING ON N-CNT COMP-3 PIC 9"}),
            (Lines{at({{17, "05"}, {20, "T"}, {41, "PICTURE 9, OCCURS 3"}}), at({{42, "TO 12 TIMES,"}}),
                   at({{41, "DEPENDING ON N-CNT, COMP-3."}})}));
  EXPECT_EQ(layout({"05 T PIC X OCCURS 10 INDEXED BY IX COMP-3 ASCENDING KEY IS K"}),
            (Lines{at({{17, "05"}, {20, "T"}, {41, "PICTURE X, OCCURS 10 TIMES,"}}), at({{41, "ASCENDING KEY IS K,"}}),
                   at({{41, "INDEXED BY IX, COMP-3."}})}));
}

// The level stands at 29, the name fills 32 to 61 and REDEFINES 63 to 71. The object then takes 41
// to 70 of the next line with its comma in 71, so the following clause could start no earlier than
// 73.
TEST(DataEntryLayout, TextThatWouldPassColumn72BeginsAClauseLine) {
  // USAGE IS, written without a column test, would start beyond column 72.
  std::string name(30, 'N'), object(30, 'O');
  EXPECT_EQ(
      layout({"11 " + name + " REDEFINES " + object + " USAGE COMP"}),
      (Lines{at({{29, "11"}, {32, name}, {63, "REDEFINES"}}), at({{41, object + ","}}), at({{41, "USAGE IS COMP."}})}));
  // A clause ending in column 72 leaves its comma to the next line.
  Options m37;
  // The clauses begin at column 38, and SIGN IS TRAILING SEPARATE CHARACTER is 35 characters long,
  // so it ends exactly in 72. CHARACTER is added although the source does not have it.
  m37.margin = 37;
  EXPECT_EQ(layout({"05 A PIC S9 SIGN TRAILING SEPARATE VALUE -1"}, m37),
            (Lines{at({{17, "05"}, {20, "A"}, {38, "PICTURE S9,"}}), at({{38, "SIGN IS TRAILING SEPARATE CHARACTER"}}),
                   at({{38, ", VALUE -1."}})}));
}

TEST(DataEntryLayout, NoMarginPutsClausesAfterTheName) {
  Options none;
  none.margin = 0;
  EXPECT_EQ(layout({"05 A PIC X(5)"}, none), Lines{at({{17, "05"}, {20, "A, PICTURE X(5)."}})});
  // Further lines begin five columns right of the level column.
  EXPECT_EQ(layout({"05 N PIC S9 SIGN LEADING"}, none),
            (Lines{at({{17, "05"}, {20, "N, PICTURE S9,"}}), at({{22, "SIGN IS LEADING."}})}));
}

// The rule for the comma moves with the margin: at 25 a name may end in column 23 without one. The
// 13-letter name ends in 24, its comma takes 25, and the picture starts at 27 instead of 26.
TEST(DataEntryLayout, Margins25And45) {
  Options m25;
  m25.margin = 25;
  EXPECT_EQ(layout({"01 ABCDEFGHIJKL PIC X"}, m25), Lines{at({{9, "01"}, {12, "ABCDEFGHIJKL"}, {26, "PICTURE X."}})});
  EXPECT_EQ(layout({"01 ABCDEFGHIJKLM PIC X"}, m25),
            Lines{at({{9, "01"}, {12, "ABCDEFGHIJKLM,"}, {27, "PICTURE X."}})});
  Options m45;
  m45.margin = 45;
  EXPECT_EQ(layout({"05 A PIC X(5)"}, m45), Lines{at({{17, "05"}, {20, "A"}, {46, "PICTURE X(5)."}})});
  // A 30-character name that cannot fit from column 46 ends in column 71.
  std::string index(30, 'I');
  // From column 46 the name would end in 75. It is set back to start at 42, so that it ends in 71
  // and the period still fits in 72.
  EXPECT_EQ(layout({"05 T PIC X OCCURS 3 INDEXED BY " + index}, m45),
            (Lines{at({{17, "05"}, {20, "T"}, {46, "PICTURE X, OCCURS 3"}}), at({{46, "TIMES,"}}),
                   at({{46, "INDEXED BY"}}), at({{42, index + "."}})}));
}

TEST(DataEntryLayout, ShortFormsAndCopy) {
  Options shortForms;
  shortForms.shortFiller = true;
  shortForms.shortPicture = true;
  // The second entry has no name at all, and the filler word is supplied for it. The optional IS
  // after PICTURE is dropped.
  EXPECT_EQ(layout({"05 FILLER PICTURE IS X(3)", "05 PIC X"}, shortForms),
            (Lines{at({{17, "05"}, {20, "FIL"}, {41, "PIC X(3)."}}), at({{17, "05"}, {20, "FIL"}, {41, "PIC X."}})}));
  // The level number is left alone on its line, and COPY stands four columns to the right of the
  // clause column.
  EXPECT_EQ(layout({"01 COPY LIBMEM"}), (Lines{at({{9, "01"}}), at({{45, "COPY LIBMEM."}})}));
}

// The place in the table sets the column: the first five levels stand at 13, 17, 21, 25 and 29,
// and the sixth stays at 29. The 88 is four columns in from the 07 before it, at 33, while a 66
// stands at 29 as it does with the default table.
TEST(DataEntryLayout, LevelTable02To07) {
  Options table;
  table.levels = "020304050607";
  EXPECT_EQ(layout({"02 A", "03 B", "04 C", "05 D", "06 E", "07 F", "88 G VALUE 1", "66 H RENAMES F"}, table),
            (Lines{at({{13, "02"}, {16, "A."}}), at({{17, "03"}, {20, "B."}}), at({{21, "04"}, {24, "C."}}),
                   at({{25, "05"}, {28, "D."}}), at({{29, "06"}, {32, "E."}}), at({{29, "07"}, {32, "F."}}),
                   at({{33, "88"}, {36, "G"}, {41, "VALUES 1."}}), at({{29, "66"}, {32, "H RENAMES F."}})}));
}

// Whole programs through the real zr611: the output file as expected, and,
// compiled, printing what the original prints.
std::vector<std::string> fixtureLines(const std::string& name) {
  return e2e::splitLines(e2e::readFile(std::string(ZR_SOURCE_DIR) + "/tests/fixtures/data/" + name));
}

// The output is the compiler's log when compiling fails and what the program printed when it was
// run, so a failed assertion can show it in both cases.
struct Compiled {
  int status = -1;
  std::string output;
};

// Files are named after the given name, so two programs compiled in the same folder need different
// names. The fixed format matters because the columns of the listing carry meaning.
Compiled compileAndRun(const e2e::TempDir& dir, const std::string& name, const std::vector<std::string>& program) {
  std::string source = dir.file(name + ".cbl");
  std::string joined;
  for (const std::string& line : program) joined += line + "\n";
  e2e::writeFile(source, joined);
  std::string binary = dir.file(name);
  std::string log = dir.file(name + ".log");
  std::string compile =
      "cobc -x -fixed -flisting-statements=ok -o '" + binary + "' '" + source + "' > '" + log + "' 2>&1";
  Compiled result;
  result.status = std::system(compile.c_str());
  // A program that did not compile is not run; its status and log go back to the caller at once.
  if (result.status != 0) {
    result.output = e2e::readFile(log);
    return result;
  }
  std::string out = dir.file(name + ".out");
  result.status = std::system(("'" + binary + "' > '" + out + "' 2>&1").c_str());
  result.output = e2e::readFile(out);
  return result;
}

bool haveCobc() { return std::system("command -v cobc > /dev/null 2>&1") == 0; }

// The dialog's answers: program name, quote, procedure-only, level numbers,
// short FILLER, short PICTURE, margin, B margin, the two tables, input, work
// file, output, XREF. An empty answer is Enter on the default.
struct Answers {
  std::string quote, levels, shortFiller, shortPicture, margin;
  std::string text(const std::string& name) const {
    // The newlines must match the order of the questions, because one too few or too many shifts
    // all later answers. The second newline after the quote answers the procedure-only question,
    // and the three extra ones after the margin answer the B margin and the two tables.
    return name + "\n" + quote + "\n\n" + levels + "\n" + shortFiller + "\n" + shortPicture + "\n" + margin +
           "\n\n\n\nSOURCE.CBL\n\nRESULT.CBL\n\n";
  }
};

// A run of the real zr611 on a fixture program; the whole output file.
std::vector<std::string> reformat(const e2e::TempDir& dir, const std::string& fixture, const std::string& name,
                                  const Answers& answers) {
  // The two table questions are answered with Enter, so the default tables have to be in the
  // folder before the run. The names SOURCE.CBL and RESULT.CBL must agree with those in
  // Answers::text.
  e2e::copyDefaultTables(dir.path());
  e2e::writeFile(dir.file("SOURCE.CBL"), e2e::crlfLines(fixtureLines(fixture)));
  e2e::RunResult run = e2e::runProgram("zr611", dir.path(), answers.text(name));
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
  EXPECT_FALSE(run.timedOut);
  return e2e::outputLines(e2e::readFile(dir.file("RESULT.CBL")));
}

struct ProgramCase {
  const char* fixture;
  const char* name;
  Answers answers;
  // With nullptr the listing is not compared, and the case rests on compiling and running both
  // programs.
  const char* expected;  // whole output file, or nullptr
};

TEST(DataEntryLayoutProgram, ReformattedProgramsCompileAndRunAlike) {
  const ProgramCase cases[] = {
      {"rich_working_storage.cbl", "RICHWS", {"", "", "", "", "40"}, "rich_working_storage_m40.out"},
      {"rich_working_storage.cbl", "RICHWS", {}, "rich_working_storage_defaults.out"},
      {"rich_working_storage.cbl", "RICHWS", {"", "", "", "", "25"}, nullptr},
      {"rich_working_storage.cbl", "RICHWS", {"", "", "", "", "45"}, nullptr},
      {"levels_and_short_forms.cbl",
       "LEVELS",
       {"D", "02,03,04,05,06,07", "Y", "Y", "25"},
       "levels_and_short_forms_m25.out"},
      {"levels_and_short_forms.cbl", "LEVELS", {"D", "", "N", "N", "40"}, nullptr},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " margin '" + c.answers.margin + "'");
    e2e::TempDir dir;
    std::vector<std::string> output = reformat(dir, c.fixture, c.name, c.answers);
    std::string listing;
    for (const std::string& line : output) listing += line + "\n";
    if (c.expected) {
      EXPECT_EQ(output, fixtureLines(c.expected)) << listing;
    }
    // Without the compiler the loop goes on instead of skipping the test, so the listings of the
    // remaining cases are still compared.
    if (!haveCobc()) continue;
    Compiled original = compileAndRun(dir, "original", fixtureLines(c.fixture));
    // The original has to compile and run first, since its output is the measure for the
    // reformatted program.
    ASSERT_EQ(original.status, 0) << original.output;
    Compiled reformatted = compileAndRun(dir, "reformatted", output);
    ASSERT_EQ(reformatted.status, 0) << reformatted.output << listing;
    EXPECT_EQ(reformatted.output, original.output) << listing;
  }
}

// Entries made of random clause words, names and literals: every line stays
// within columns 7-72, column 7 holds only a continuation hyphen, and the
// run never stops or hangs.
std::string randomEntry(std::mt19937& random) {
  static const char* const kWords[] = {
      "PIC",        "PICTURE", "IS",        "X(10)",   "S9(5)V99",  "VALUE",    "VALUES",   "ARE",       "ALL",
      "OCCURS",     "3",       "TO",        "TIMES",   "DEPENDING", "ON",       "INDEXED",  "BY",        "ASCENDING",
      "DESCENDING", "KEY",     "REDEFINES", "RENAMES", "THRU",      "COMP",     "COMP-3",   "USAGE",     "INDEX",
      "DISPLAY",    "SYNC",    "LEFT",      "SIGN",    "LEADING",   "TRAILING", "SEPARATE", "CHARACTER", "BLANK",
      "WHEN",       "ZERO",    "JUSTIFIED", "RIGHT",   "COPY",      "FILLER",   "SPACES",   "-12",       "9(18)V9(12)"};
  static const char* const kLevels[] = {"01", "05", "88", "66", "77", "10", "5", "49"};
  // Gives 0 to n - 1, so n must be above zero and must not exceed the size of the array it
  // indexes. The calls below use 8 for kLevels and 45 for kWords; a word added there is not picked
  // until the count is raised.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Lengths run from 1 to 34, so some names are longer than the 30 characters that COBOL
  // traditionally allows.
  auto name = [&] {
    std::string n(static_cast<std::size_t>(1 + pick(34)), 'N');
    for (char& ch : n) ch = static_cast<char>('A' + pick(26));
    return n;
  };
  // A body of 0 to 149 characters covers the empty literal as well as ones that need several
  // lines. About one in eight also gets a doubled quote inside.
  auto literal = [&] {
    std::string l = "'";
    int length = pick(150);
    for (int i = 0; i < length; ++i) l += pick(6) == 0 ? ' ' : static_cast<char>('A' + pick(26));
    if (pick(8) == 0) l += "''X";
    return l + "'";
  };
  // About one entry in twenty has no level number, which exercises the writing of entries without
  // a level column.
  std::string text = pick(20) == 0 ? "" : std::string(kLevels[pick(8)]) + " ";
  text += name();
  int words = pick(14);
  for (int i = 0; i < words; ++i) {
    int kind = pick(10);
    // On average one word in ten is a literal, one is a name, and the rest come from the table, in
    // no sensible order. None of them contains a period, and the test below relies on that to find
    // the end of an entry.
    std::string word = kind == 0 ? literal() : kind == 1 ? name() : kWords[pick(45)];
    text += " " + word;
  }
  return text;
}

// The field's word, or "" when blank.
template <std::size_t N>
std::string word(const char (&field)[N]) {
  // The field has no terminator, so its full length is copied. A word that fills the field has no
  // blank after it; find then gives npos and the whole field is returned.
  std::string w(field, N);
  return w.substr(0, w.find(' '));
}

TEST(DataEntryLayout, RandomEntriesStayInsideTheTextAreaAndKeepTheirWords) {
  // The fixed seed gives the same entries on each run, so a failure can be repeated. The generator
  // is not reset between margins, and each margin therefore gets 400 entries of its own.
  std::mt19937 random(611);
  for (int margin : {0, 25, 33, 40, 41, 45}) {
    SCOPED_TRACE("margin " + std::to_string(margin));
    std::vector<std::string> entries;
    for (int i = 0; i < 400; ++i) entries.push_back(randomEntry(random));
    Options o;
    o.margin = margin;
    std::vector<DataEntry> parsed;
    std::vector<std::string> lines = layout(entries, o, &parsed);
    ASSERT_EQ(parsed.size(), entries.size());
    // Each entry's lines, joined: continuation lines resume the literal.
    std::vector<std::string> written;
    std::string current;
    for (std::string line : lines) {
      line.resize(72, ' ');  // a continued literal runs through column 72
      EXPECT_TRUE(line[6] == ' ' || line[6] == '-') << line;
      if (line[6] == '-') {
        // A continued literal is joined without a blank, starting after the repeated quote, while
        // other lines are joined with one so that words do not run together.
        std::size_t quote = line.find('\'', 7);
        ASSERT_NE(quote, std::string::npos) << line;
        current += line.substr(quote + 1);
      } else {
        current += " " + line.substr(7);
      }
      // A period as the last character closes an entry. This works because the random words and
      // literals contain none; a word with a period could cut an entry in two.
      if (line.find_last_not_of(' ') != std::string::npos && line[line.find_last_not_of(' ')] == '.') {
        written.push_back(current);
        current.clear();
      }
    }
    // The loop below pairs written and parsed entries by index, so one missing or extra entry
    // would make all later comparisons meaningless.
    ASSERT_EQ(written.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const DataEntry& d = parsed[i];
      SCOPED_TRACE(entries[i] + "\n" + written[i]);
      std::vector<std::string> words;
      // The name is expected only when there is a level number, since an entry without one does
      // not write its name.
      if (d.levelNumber[0] != ' ') words.push_back(word(d.dataName));
      if (d.valueFlag[0] != '8') {
        for (const std::string& w : {word(d.pictureString), word(d.objectName), word(d.indexName), word(d.keyName)})
          words.push_back(w);
        words.push_back(word(d.dependingName));
      }
      // A literal is looked for only without DEPENDING ON, because with that clause the value is
      // not written.
      if (d.valueKind[0] == 'L' && d.dependingName[0] == ' ') {
        std::string literal(d.valueText, sizeof d.valueText);
        // The search from index 1 finds the next quote, so for 'AB''X' only 'AB' is compared. If
        // the field holds no second quote, npos plus one wraps to zero, and the empty word is
        // passed over below.
        words.push_back(literal.substr(0, literal.find('\'', 1) + 1));
      }
      for (const std::string& w : words)
        if (!w.empty()) {
          // This proves that the word is somewhere in the entry's joined lines, not that it stands
          // in the right clause; the fixed examples above cover the positions.
          EXPECT_NE(written[i].find(w), std::string::npos) << w;
        }
    }
  }
}

}  // namespace
