// Line reader, line writer, work-record transfer and entry gatherer, run on
// real files through the run harness.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_division/section_lines.h"
#include "files/card_io.h"
#include "files/card_kinds.h"
#include "files/clause_lines.h"
#include "files/fixed_field.h"
#include "procedure_division/work_record.h"
#include "run/run_context.h"
#include "run/run_driver.h"
#include "tests/support/e2e.h"
#include "tests/support/run_harness.h"
#include "tests/support/source_lines.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kProgram = "TESTPROG";

using cards::card;

// An output line numbered `n` (000010 for 1): columns 7-72 from `fromColumn7`,
// the program name in 73-80.
std::string numbered(int n, const std::string& fromColumn7) { return cards::numbered(n, fromColumn7, kProgram); }

// A line with `text` from column 8 on; a continuation line ("-" in 7).
std::string b8(const std::string& text) { return e2e::card("       " + text).substr(0, 80); }
std::string cont(const std::string& text) { return e2e::card("      -" + text).substr(0, 80); }

harness::RunSetup setupWith(const Lines& input) {
  harness::RunSetup setup;
  std::memcpy(setup.options.programName, kProgram, 8);
  setup.input = input;
  return setup;
}

// Reads every line and copies it through.
void copyAll(RunContext& ctx, ReadMode mode) {
  for (;;) {
    readCard(ctx, mode);
    if (ctx.endOfInput) return;
    copyCard(ctx);
  }
}

Lines copied(const Lines& input, bool keepBlank = false, Variant variant = Variant::Zr611, bool procedureOnly = false) {
  harness::RunSetup setup = setupWith(input);
  setup.variant = variant;
  setup.options.procedureDivisionOnly = procedureOnly;
  harness::RunOutcome outcome = harness::run(
      setup, [keepBlank](RunContext& ctx) { copyAll(ctx, keepBlank ? ReadMode::KeepBlankLines : ReadMode::Normal); });
  EXPECT_TRUE(outcome.returned) << outcome.failure;
  return outcome.output;
}

// The one comment, copy and pass-through test of every division.
TEST(CardKinds, CommentCopyAndPassThroughLines) {
  struct Case {
    std::string line;  // from column 1
    bool comment, copy;
  };
  const Case cases[] = {
      {"      *ANY TEXT", true, false},
      {"      /PAGE", true, false},
      {"      -CONTINUED", false, false},
      {"           COPY CUSTREC.", false, true},      // COPY in 12-16
      {"               COPY CUSTREC.", false, true},  // COPY in 16-20
      {"              COPY CUSTREC.", false, false},  // column 15: neither
      {"           COPYRECS.", false, false},         // no blank after the word
      {"           ++INCLUDE X", false, true},
      {"               ++INCLUDE X", false, true},
      {"       COPY X.", false, false},  // area A
      {"       ++X", false, false},
      {"      *    COPY X.", true, true},
  };
  for (const Case& c : cases) {
    CardImage card;
    card.put(1, c.line);
    EXPECT_EQ(isCommentLine(card), c.comment) << c.line;
    EXPECT_EQ(isCopyLine(card), c.copy) << c.line;
    EXPECT_EQ(isPassThroughLine(card), c.comment || c.copy) << c.line;
  }
}

TEST(FixedField, BlankPaddedFieldOperations) {
  char field[6];
  blankField(field);
  EXPECT_TRUE(fieldUnset(field));
  EXPECT_TRUE(fieldBlank(field));
  EXPECT_EQ(fieldLength(field), 0);
  setField(field, "AB C");
  EXPECT_EQ(std::string(field, 6), "AB C  ");
  EXPECT_EQ(fieldText(field), "AB C");
  EXPECT_FALSE(fieldUnset(field));
  setField(field, "TOOLONGTEXT");  // cut at the width
  EXPECT_EQ(std::string(field, 6), "TOOLON");
  EXPECT_EQ(fieldLength(field), 6);
  // Unset tests the first position only; blank tests them all.
  setField(field, " X");
  EXPECT_TRUE(fieldUnset(field));
  EXPECT_FALSE(fieldBlank(field));
  EXPECT_EQ(fieldText(field), " X");
}

// The one way of putting text at a column: nothing lands outside the line.
TEST(ColumnPlacement, TextStaysInsideTheLine) {
  CardImage card;
  EXPECT_EQ(card.put(78, "ABCDE"), 83);  // the column after the text, cut or not
  EXPECT_EQ(std::string(card.text + 77, 3), "ABC");
  EXPECT_EQ(card.put(-1, "XYZ"), 2);  // before column 1: only Z lands
  EXPECT_EQ(card.at(1), 'Z');
  card.putChar(0, '!');
  card.putChar(81, '!');
  EXPECT_EQ(std::string(card.text, 80).find('!'), std::string::npos);
  OutputLine line;
  ColumnCursor to{line, 108};
  to.text("1234");
  EXPECT_EQ(to.column, 112);
  EXPECT_EQ(std::string(line.text + 107, 3), "123");
}

TEST(ClauseLines, OneClausePerLineTwoColumnsFurtherEachWithItsSeparator) {
  harness::RunSetup setup = setupWith({});
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) {
    ctx.outputLine.put(8, "FD  F.");
    writeLine(ctx);
    ClauseLines lines(ctx, 12);
    const char* clauses[] = {"FIRST", "SECOND", "THIRD"};
    for (int i = 0; i < 3; ++i) lines.endLine(ctx.outputLine.put(lines.nextLine(), clauses[i]), i < 2);
  });
  EXPECT_EQ(outcome.output, (Lines{numbered(1, " FD  F."), numbered(2, "       FIRST,"),
                                   numbered(3, "         SECOND,"), numbered(4, "           THIRD.")}));
}

TEST(LineReader, BlankLinesAreDroppedUnlessKept) {
  Lines input = {card("000100", " A."), card("000200", ""), "000250", card("      ", "     B."),
                 card("000300", "                                                                  XXXXXXXX")};
  EXPECT_EQ(copied(input), (Lines{numbered(1, " A."), numbered(2, "     B.")}));
  // Kept: delivered by the area-B test and copied as numbered blank lines.
  EXPECT_EQ(copied(input, true),
            (Lines{numbered(1, " A."), numbered(2, ""), numbered(3, ""), numbered(4, "     B."), numbered(5, "")}));
  // zr612 keeps them for the whole of a Procedure-Division-only run.
  EXPECT_EQ(copied(input, false, Variant::Zr612, true).size(), 5u);
  EXPECT_EQ(copied(input, false, Variant::Zr611, true).size(), 2u);
}

TEST(LineReader, CommentLinesAreDeliveredWhole) {
  std::string comment = card("000100", "*  COMMENT   IN  AREA B").substr(0, 72) + "OLDNAME1";
  std::string eject = card("000200", "/EJECT ");
  std::string star = card("000400", "*");
  harness::RunSetup setup = setupWith({comment, eject, card("000300", ""), star});
  Lines seen;
  harness::RunOutcome outcome = harness::run(setup, [&](RunContext& ctx) {
    for (readCard(ctx); !ctx.endOfInput; readCard(ctx)) {
      seen.emplace_back(ctx.currentCard.text, 80);
      copyCard(ctx);
    }
  });
  // Columns 73-80 are kept in currentCard, renewed on output; a comment is
  // never taken for EJECT, and a comment blank in 8-72 is not dropped.
  EXPECT_EQ(seen, (Lines{comment, eject, star}));
  EXPECT_EQ(outcome.output, (Lines{numbered(1, "*  COMMENT   IN  AREA B"), numbered(2, "/EJECT"), numbered(3, "*")}));
}

TEST(LineReader, EjectIsWrittenAtOnceAndSkipLinesDropped) {
  Lines input = {card("000100", " A."),
                 card("000200", " EJECT   NOW"),
                 card("000300", "     EJECT ").substr(0, 72) + "ZZZZZZZZ",
                 card("000400", " EJECT."),
                 card("000500", " SKIP1"),
                 card("000600", "     SKIP2 X"),
                 card("000700", " SKIP3"),
                 card("000800", " SKIP4"),
                 card("000900", "  SKIP1"),
                 card("001000", "-    EJECT")};
  Lines seen;
  harness::RunSetup setup = setupWith(input);
  harness::RunOutcome outcome = harness::run(setup, [&](RunContext& ctx) {
    for (readCard(ctx); !ctx.endOfInput; readCard(ctx)) {
      seen.emplace_back(ctx.currentCard.text + 7, 12);
      copyCard(ctx);
    }
  });
  // "  SKIP1" starts in column 9: no SKIP word, moved to column 8. A
  // continuation line with EJECT is written as EJECT, column 7 blank.
  EXPECT_EQ(seen, (Lines{"A.          ", "EJECT.      ", "SKIP4       ", "SKIP1       "}));
  EXPECT_EQ(outcome.output,
            (Lines{numbered(1, " A."), numbered(2, " EJECT   NOW"), numbered(3, "     EJECT"), numbered(4, " EJECT."),
                   numbered(5, " SKIP4"), numbered(6, " SKIP1"), numbered(7, "     EJECT")}));
}

TEST(LineReader, AreaATextMovesToColumn8) {
  std::string fd = card("000100", "   FD  IN-FILE").substr(0, 71) + "Z" + "IDENTIFY";
  Lines seen;
  harness::RunSetup setup =
      setupWith({fd, card("000200", "     SELECT A"), card("000300", "-  'ABC'."), card("000400", " 01 REC.")});
  harness::run(setup, [&](RunContext& ctx) {
    for (readCard(ctx); !ctx.endOfInput; readCard(ctx)) seen.emplace_back(ctx.currentCard.text, 80);
  });
  ASSERT_EQ(seen.size(), 4u);
  // Two columns left, column 72 to column 70, 71-80 blank.
  EXPECT_EQ(seen[0], card("000100", " FD  IN-FILE").substr(0, 69) + "Z" + std::string(10, ' '));
  EXPECT_EQ(seen[1], card("000200", "     SELECT A"));  // area B: left alone
  EXPECT_EQ(seen[2], card("000300", "-  'ABC'."));      // continuation: never moved
  EXPECT_EQ(seen[3], card("000400", " 01 REC."));
}

TEST(LineReader, EndOfInputKeepsTheLastLine) {
  harness::RunSetup setup = setupWith({card("000100", " LAST.")});
  harness::run(setup, [](RunContext& ctx) {
    readCard(ctx);
    readCard(ctx);
    EXPECT_TRUE(ctx.endOfInput);
    readCard(ctx);  // returns at once
    EXPECT_TRUE(ctx.endOfInput);
    EXPECT_EQ(std::string(ctx.currentCard.text, 80), card("000100", " LAST."));
  });
}

TEST(LineWriter, SequenceNumbersUseTheFirstFiveDigits) {
  harness::RunSetup setup = setupWith({});
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) {
    for (int i = 0; i < 100001; ++i) {
      ctx.outputLine.put(8, "X");
      writeLine(ctx);
    }
  });
  ASSERT_EQ(outcome.output.size(), 100001u);
  const std::pair<int, const char*> expected[] = {{1, "000010"},     {2, "000020"},     {10, "000100"},
                                                  {12345, "123450"}, {99999, "999990"}, {100000, "100000"},
                                                  {100001, "100000"}};
  for (const auto& [n, seq] : expected) {
    EXPECT_EQ(outcome.output[n - 1].substr(0, 6), seq) << n;
    EXPECT_EQ(outcome.output[n - 1].substr(6), " X" + std::string(64, ' ') + kProgram) << n;
  }
}

// The field of the binary line count is the one the sixteen-digit decimal
// counter gives (its digits, the first five at most, right-justified, then
// "0"), over every count up to 1,200,000 and around every power of ten.
TEST(LineWriter, SequenceFieldAsTheDecimalCounterGivesIt) {
  auto decimalField = [](const DecimalField& counter) {
    DecimalText digits{};
    writeDecimal(counter, digits);
    const int count = digits.count > 5 ? 5 : digits.count;
    std::string field(6, '0');
    field.replace(static_cast<std::size_t>(5 - count), static_cast<std::size_t>(count), digits.text,
                  static_cast<std::size_t>(count));
    return field;
  };
  auto binaryField = [](std::uint64_t count) {
    char field[6];
    putSequenceField(count, field);
    return std::string(field, 6);
  };
  DecimalField counter = decimalZero();
  for (std::uint64_t n = 1; n <= 1200000; ++n) {
    addDecimal(counter, decimalOne(), counter);
    ASSERT_EQ(binaryField(n), decimalField(counter)) << n;
  }
  for (std::uint64_t power = 10; power < kSequenceWrap; power *= 10) {
    for (std::uint64_t n = power - 3; n <= power + 3; ++n) {
      DecimalField at;
      readDecimal(std::to_string(n), at);
      ASSERT_EQ(binaryField(n), decimalField(at)) << n;
    }
  }
  EXPECT_EQ(binaryField(kSequenceWrap - 1), "999990");
}

TEST(LineWriter, UnnumberedLinesAndTheBlankedOutputLine) {
  harness::RunSetup setup = setupWith({});
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) {
    ctx.outputLine.put(1, "123456*AS IT STANDS");
    ctx.outputLine.put(73, "ABCDEFGHIJKLMNOP");  // 81-88 are never written
    writeUnnumbered(ctx);
    EXPECT_TRUE(ctx.outputLine.blank(1, 110));
    ctx.outputLine.put(100, "LAYOUT ROOM");
    writeLine(ctx);
    EXPECT_TRUE(ctx.outputLine.blank(1, 110));
  });
  EXPECT_EQ(outcome.output, (Lines{card("123456", "*AS IT STANDS").substr(0, 72) + "ABCDEFGH", numbered(1, "")}));
  EXPECT_EQ(outcome.outputBytes.size(), 2u * 82 + 1);  // CR LF lines, one Ctrl-Z
}

TEST(LineWriter, TextEnd) {
  harness::RunSetup setup = setupWith({});
  harness::run(setup, [](RunContext& ctx) {
    const std::pair<int, const char*> cases[] = {{8, "A"}, {12, "MOVE"}, {72, "X"}, {81, "Y"}};
    for (const auto& [column, text] : cases) {
      ctx.outputLine.clear();
      ctx.outputLine.put(column, text);
      EXPECT_EQ(textEnd(ctx), column + static_cast<int>(std::strlen(text))) << text;
    }
    ctx.outputLine.clear();
    ctx.outputLine.put(8, "A");
    ctx.outputLine.put(82, "BEYOND");  // only columns 1-81 count
    EXPECT_EQ(textEnd(ctx), 9);
    ctx.outputLine.clear();
  });
}

TEST(KeyboardPoll, EscCancelsAndOtherKeysAreDiscarded) {
  Lines input;
  for (int i = 1; i <= 6; ++i) input.push_back(card("000100", "*LINE " + std::to_string(i)));
  harness::RunSetup setup = setupWith(input);
  // Polls: read 1, write 1, read 2, write 2, read 3 ...
  setup.keys = {{2, Key{Key::Character, 'x'}}, {3, Key{Key::Enter, 0}}, {5, Key{Key::Escape, 0}}};
  std::string lastSeen;
  setup.inspect = [&](RunContext& ctx) { lastSeen.assign(ctx.currentCard.text, 80); };
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) { copyAll(ctx, ReadMode::Normal); });
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.output, (Lines{numbered(1, "*LINE 1"), numbered(2, "*LINE 2")}));
  EXPECT_EQ(lastSeen, input[1]);  // the line read with the Esc is not taken in
  EXPECT_EQ(outcome.messages, (Lines{"ZR611 Finished."}));
}

TEST(WorkFile, RecordsComeBackAndEndWithBlanks) {
  harness::RunSetup setup = setupWith({});
  harness::RunOutcome outcome = harness::run(setup, [](RunContext& ctx) {
    ctx.files.OPEN(2, 'N');
    for (const char* text : {"4    MOVE A TO B", "7"}) {
      std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
      std::memcpy(ctx.workRecord.text, text, std::strlen(text));
      ctx.workRecord.text[74] = kEndMark;
      putWorkRecord(ctx);
    }
    ctx.files.CLOSE(2);
    ctx.files.OPEN(2, 'O');
    Lines back;
    for (getWorkRecord(ctx); !ctx.endOfWork; getWorkRecord(ctx))
      back.emplace_back(ctx.workRecord.text, kWorkRecordLength);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].substr(0, 16), "4    MOVE A TO B");
    EXPECT_EQ(back[1][74], kEndMark);
    EXPECT_EQ(std::string(ctx.workRecord.text, kWorkRecordLength), std::string(kWorkRecordLength, ' '));
    getWorkRecord(ctx);  // after the end: returns at once, no GET after EOD
    EXPECT_TRUE(ctx.endOfWork);
    ctx.files.CLOSE(2);
  });
  EXPECT_TRUE(outcome.returned) << outcome.failure;
  EXPECT_EQ(outcome.file("REWRITE.WRK").size(), 2u * 77 + 1);
}

// ---- Entry gatherer ----

struct Gathered {
  std::string text;  // the entry's text, entryEnd characters
  bool complete = false;
  harness::RunOutcome outcome;
};

Gathered gather(const Lines& lines, char quote = '\'') {
  Gathered result;
  harness::RunSetup setup = setupWith({});
  setup.options.quoteChar = quote;
  result.outcome = harness::run(setup, [&](RunContext& ctx) {
    for (const std::string& line : lines) {
      ctx.currentCard.clear();
      ctx.currentCard.put(1, line);
      gatherEntryText(ctx);
      if (ctx.entry.complete) break;
    }
    result.complete = ctx.entry.complete;
    int length = ctx.entry.complete ? ctx.entry.end : ctx.entry.position;
    result.text.assign(ctx.entry.text, static_cast<std::size_t>(length));
  });
  return result;
}

TEST(EntryGatherer, Cases) {
  struct Case {
    const char* name;
    Lines lines;
    const char* text;
    bool complete;
  };
  // A period in column 72 ends the entry whatever stands in column 73.
  std::string at72 = b8("05 A");
  at72.replace(66, 7, "PIC X.X");
  const Case cases[] = {
      {"one line", {b8("05  CUST-NAME   PIC X(30).")}, "05 CUST-NAME PIC X(30)", true},
      {"separators",
       {b8("    OCCURS 5 TIMES, INDEXED BY I; ASCENDING KEY K.")},
       "OCCURS 5 TIMES INDEXED BY I ASCENDING KEY K",
       true},
      {"separator not followed by blank", {b8("VALUE 1,5.")}, "VALUE 1,5", true},
      {"literal keeps its text", {b8("VALUE 'A,  B; C. D'.")}, "VALUE 'A,  B; C. D'", true},
      {"periods in words", {b8("PIC 9(5).99 VALUE 1.5.")}, "PIC 9(5).99 VALUE 1.5", true},
      {"two entries on a line", {b8("05 A PIC X. 05 B PIC Y.")}, "05 A PIC X", true},
      {"period in column 72", {at72}, "05 A PIC X", true},
      {"across lines", {b8("05 A"), b8("    PIC X."), b8("05 B.")}, "05 A PIC X", true},
      {"continuation outside a literal", {b8("05 A"), cont("   PIC X.")}, "05 A PIC X", true},
      {"unfinished", {b8("05 A   "), b8("PIC X")}, "05 A PIC X", false},
  };
  for (const Case& c : cases) {
    Gathered g = gather(c.lines);
    EXPECT_EQ(g.text, c.text) << c.name;
    EXPECT_EQ(g.complete, c.complete) << c.name;
  }
}

TEST(EntryGatherer, ContinuedLiteralJoinsWithoutBlankOrQuote) {
  // The literal runs to column 72 (cols 8-32 text, 33-72 blanks, all kept).
  Gathered g = gather({b8("05 A PIC X(80) VALUE \"ABC"), cont("       \"DEF  G\".")}, '"');
  EXPECT_TRUE(g.complete);
  EXPECT_EQ(g.text, "05 A PIC X(80) VALUE \"ABC" + std::string(40, ' ') + "DEF  G\"");
  // With the apostrophe as quote character the quotation mark is ordinary.
  Gathered other = gather({b8("VALUE \"A  B\".")});
  EXPECT_EQ(other.text, "VALUE \"A B\"");
}

TEST(EntryGatherer, NewEntryStartsBlank) {
  harness::RunSetup setup = setupWith({});
  harness::run(setup, [](RunContext& ctx) {
    ctx.currentCard.put(1, b8("05 LONGER-NAME PIC X(30)."));
    gatherEntryText(ctx);
    ctx.currentCard.put(1, b8("05 B."));
    gatherEntryText(ctx);
    EXPECT_TRUE(ctx.entry.complete);
    EXPECT_EQ(ctx.entry.end, 4);
    EXPECT_EQ(std::string(ctx.entry.text, 40), "05 B" + std::string(36, ' '));
  });
}

// The Data Division's step around the gatherer: a new entry starts with the
// parsed fields of the last one blanked.
TEST(DataSectionLines, NewEntryStartsWithNoParsedFields) {
  harness::RunSetup setup = setupWith({});
  harness::run(setup, [](RunContext& ctx) {
    ctx.currentCard.put(1, b8("05 LONGER-NAME PIC X(30)."));
    gatherEntryText(ctx);
    ctx.dataEntry.levelNumber[0] = '0';
    ctx.currentCard.put(1, b8("05 B PIC X"));
    gatherDataLine(ctx);
    EXPECT_FALSE(ctx.entry.complete);
    EXPECT_EQ(ctx.dataEntry.levelNumber[0], ' ');
  });
}

// Lines of 65 characters without a period: 65 stored by the first, 66 by
// each further one (with the separating blank).
Lines fullLines(int count, int lastLength) {
  Lines lines(count, b8(std::string(65, 'A')));
  lines.push_back(b8(std::string(lastLength, 'B')));
  lines.push_back(b8("C."));
  return lines;
}

TEST(EntryGatherer, FatalLWhenTheBufferIsFull) {
  // 151 lines fill 9965 positions; 34 more (and the blank) reach 10000.
  Gathered full = gather(fullLines(151, 34));
  EXPECT_EQ(full.outcome.exitStatus, 1);
  EXPECT_EQ(full.outcome.output, (Lines{b8("C."), e2e::card("TERMINATING WITH ERROR L")}));
  EXPECT_EQ(full.outcome.messages, (Lines{"ZR611 Terminating With Error(s)."}));

  Gathered fits = gather(fullLines(151, 33));  // 9999: one more line is taken
  EXPECT_TRUE(fits.outcome.returned);
  EXPECT_TRUE(fits.complete);
  ASSERT_EQ(fits.text.size(), 10001u);
  EXPECT_EQ(fits.text.substr(9965), " " + std::string(33, 'B') + " C");

  // The last line allowed runs past 10000 into the buffer's spare room.
  Gathered over = gather(fullLines(152, 65));
  EXPECT_EQ(over.outcome.exitStatus, 1);
  EXPECT_EQ(over.outcome.output, (Lines{b8(std::string(65, 'B')), e2e::card("TERMINATING WITH ERROR L")}));
}

}  // namespace

// The line reader hands EJECT lines of the Procedure Division to pass 1, so
// that they keep their place among the statements.
namespace eject_in_procedure {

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
TEST(Reader, EjectInTheProcedureDivisionKeepsItsPlace) {
  for (Variant variant : {Variant::Zr611, Variant::Zr612}) {
    harness::RunSetup setup = setupWith(
        {src("PROCEDURE DIVISION."), src("    MOVE A TO B."), src("    EJECT"), src("    MOVE C TO D.")}, variant);
    setup.options.procedureDivisionOnly = true;
    if (variant == Variant::Zr612) setup.labels = Lines{};
    harness::RunOutcome outcome = harness::run(setup, harness::mainPassEntry());
    const Lines expected = {out(1),
                            out(2, "    EJECT"),
                            out(3),
                            out(4, "PROCEDURE DIVISION."),
                            out(5, "    MOVE A TO B."),
                            out(6, "    EJECT"),
                            out(7, "    MOVE C TO D."),
                            out(8),
                            out(9, "END-OF-SOURCE-LISTING.")};
    EXPECT_EQ(outcome.output, expected) << (variant == Variant::Zr612 ? "zr612" : "zr611");
  }
}

}  // namespace eject_in_procedure
