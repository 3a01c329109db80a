// Pass 1 building blocks: labels, the paragraph table's free entries and its
// stable sorts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "files/card_io.h"
#include "procedure_division/paragraph_table.h"
#include "run/run_context.h"
#include "tests/support/silent_console.h"

namespace {

// Builds a zr611 table entry as registration would leave it: the name blank-padded to 7 bytes,
// then the number as six decimal digits packed two to a byte, high digit first. 2047 gives the
// bytes 00 20 47 (hex). The name must not exceed 7 characters, or the copy would run into the
// label bytes.
ParagraphEntry entry611(const char* name, int number) {
  ParagraphEntry e;
  std::memset(e.bytes, ' ', 7);
  // Copying strlen bytes leaves the terminating zero out, so the blanks set above remain as
  // padding.
  std::memcpy(e.bytes, name, std::strlen(name));
  e.bytes[7] = static_cast<std::uint8_t>((number / 100000 % 10) << 4 | (number / 10000 % 10));
  e.bytes[8] = static_cast<std::uint8_t>((number / 1000 % 10) << 4 | (number / 100 % 10));
  e.bytes[9] = static_cast<std::uint8_t>((number / 10 % 10) << 4 | (number % 10));
  return e;
}

// labelText fills six characters and no terminator, hence the explicit length. The result is six
// long in both variants: a zr612 code comes back with four blanks behind it.
std::string label(const RunContext& ctx, const ParagraphEntry& e) {
  char text[6];
  labelText(ctx, e, text);
  return std::string(text, 6);
}

}  // namespace

// Checks the label text at the point where its form changes. Up to 999 the number follows TAG as
// three digits; from 1000 on it follows TG as four, so the label stays six characters long.
TEST(LabelText, GeneratedLabelsAndCodes) {
  SilentContext ctx;
  struct Case {
    int number;
    const char* label;
  } cases[] = {{1, "TAG001"}, {42, "TAG042"}, {999, "TAG999"}, {1000, "TG1000"}, {2047, "TG2047"}};
  for (const Case& k : cases) EXPECT_EQ(label(*ctx, entry611("P", k.number)), k.label) << k.number;

  SilentContext ctx612(Variant::Zr612);
  ParagraphEntry e;
  // Seven name bytes, 0xFF, then the two-character code: ten bytes, without the literal's
  // terminator. The hex escape ends at Z because Z is no hex digit.
  std::memcpy(e.bytes, "P1     \xFFZ9", 10);
  EXPECT_EQ(label(*ctx612, e), "Z9    ");
  // The length in use differs from the six characters labelText fills: zr612 counts only the two
  // code characters.
  EXPECT_EQ(labelLength(*ctx612), 2);
  EXPECT_EQ(labelLength(*ctx), 6);
}

// Sorts one small table both ways. Each order contains a pair of equal keys whose original
// sequence must survive, so an unstable sort could fail here.
TEST(ParagraphTableSort, ByNameThenByLabelKeepsEqualKeysInOrder) {
  SilentContext ctx;
  clearParagraphTable611(ctx->paragraphs);
  EXPECT_EQ(usedParagraphs(*ctx), 0);
  const char* names[] = {"B1", "A1", "C1", "A1", "A"};
  // The entries are written straight into the table and its used field is not touched, yet five
  // are then expected: in zr611 the count comes from the entries themselves. The numbers 1 to 5
  // also record the original order.
  for (int i = 0; i < 5; ++i) ctx->paragraphs.entries[i] = entry611(names[i], i + 1);
  EXPECT_EQ(usedParagraphs(*ctx), 5);
  sortParagraphsByName(*ctx);
  // Each string is the first six name characters followed by the label. A comes before A1 because
  // a blank sorts below a digit, and the two A1 entries keep their order, TAG002 before TAG004.
  const char* byName[] = {"A     TAG005", "A1    TAG002", "A1    TAG004", "B1    TAG001", "C1    TAG003"};
  for (int i = 0; i < 5; ++i) {
    const ParagraphEntry& e = ctx->paragraphs.entries[i];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.bytes), 6) + label(*ctx, e), byName[i]);
  }
  // Free entries begin with 0xFF, which is higher than any character used in the names, so sorting
  // moves them behind the used ones.
  EXPECT_EQ(ctx->paragraphs.entries[5].bytes[0], 0xFF);  // free entries stay behind
  // Labels were numbered in the order of entry, so this sort brings back the sequence the table
  // had before the sort by name.
  sortParagraphsByLabel(*ctx);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(label(*ctx, ctx->paragraphs.entries[i]), "TAG00" + std::to_string(i + 1));

  SilentContext ctx612(Variant::Zr612);
  for (ParagraphEntry& e : ctx612->paragraphs.entries) std::memset(e.bytes, 0xFF, 10);
  std::memcpy(ctx612->paragraphs.entries[0].bytes, "P1     \xFFZZ", 10);
  // The literal is split because A is a hex digit: written in one piece, the escape would swallow
  // both letters of the code.
  std::memcpy(ctx612->paragraphs.entries[1].bytes,
              "P2     \xFF"
              "AA",
              10);
  // P0 shares the code ZZ with P1 but stands after it. P1 must still come first after the sort,
  // which shows that the name does not break ties between equal codes.
  std::memcpy(ctx612->paragraphs.entries[2].bytes, "P0     \xFFZZ", 10);
  sortParagraphsByLabel(*ctx612);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[0].bytes), 2), "P2");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[1].bytes), 2), "P1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctx612->paragraphs.entries[2].bytes), 2), "P0");
}

// ---------------------------------------------------------------------------
// Work records written for the lines of the division.

#include "procedure_division/procedure_scan.h"
#include "procedure_division/work_record.h"
#include "tests/support/run_harness.h"
#include "tests/support/source_lines.h"

namespace {

// Columns 12-72 take 61 of the 65 text positions in a record; these four marks fill the rest.
const std::string kMarks(4, kEndMark);

// Cuts as well as pads: a text longer than n loses its end without notice, so an expected text
// must fit its field.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// A source line: indicator in column 7, text from column 8.
using cards::src;

// Type 3 or 4 record: columns 12-72 of the line, then the end marks.
std::string statementRec(char type, const std::string& label, const std::string& fromColumn12, char ind = ' ') {
  // The braces make a string of the two characters; parentheses would select the count-and-fill
  // constructor. The lengths add up to 2 + 8 + 61 + 4 = 75, the length of the other record forms
  // too.
  return std::string{type, ind} + pad(label, 8) + pad(fromColumn12, 61) + kMarks;
}
// A header has no label and a blank indicator, so nine blanks follow the type. Its text starts at
// position 11, like the text of the other types.
std::string headerRec(const std::string& text) { return "2" + std::string(9, ' ') + pad(text, 65); }
std::string lineRec(char type, const std::string& fromColumn8, char ind = ' ') {
  return std::string{type, ind} + std::string(8, ' ') + pad(fromColumn8, 65);
}
// NOTE paragraph line: columns 12-72 from text position 15.
std::string noteParagraphRec(const std::string& fromColumn12) { return lineRec('6', "    " + fromColumn12); }
const std::string kEndRec = pad("7", 75);

// Pass 1's line loop alone, with the work file kept for inspection. In
// zr612 the table is prepared with the given codes, as the labels file
// loading leaves it.
harness::Entry scanOnly(std::vector<std::string> codes) {
  // The codes are captured by value because the returned function runs after scanOnly has ended
  // and its parameter is gone.
  return [codes](RunContext& ctx) {
    ctx.files.OPEN(2, 'N');
    if (ctx.is612()) {
      // Filling with 0xFF first leaves every name free. Only the code bytes 8 and 9 are then set,
      // so an entry has a code waiting before the scan gives it a name, and entries beyond the
      // codes have none.
      for (ParagraphEntry& e : ctx.paragraphs.entries) std::memset(e.bytes, 0xFF, 10);
      for (std::size_t i = 0; i < codes.size(); ++i)
        std::memcpy(ctx.paragraphs.entries[i].bytes + 8, codes[i].data(), 2);
    } else {
      clearParagraphTable611(ctx.paragraphs);
    }
    ctx.paragraphs.used = 0;
    // Positions that no line fills are expected as blanks in the records, so the area must be
    // blank before the first line is scanned.
    std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
    for (;;) {
      readCard(ctx, ReadMode::DeliverEjectLines);
      // The end shows only after a read that brings no card, so it is tested before scanning. With
      // empty input the loop ends at once and just the end record is written.
      if (ctx.endOfInput) break;
      scanProcedureLine(ctx);
    }
    // Only the type is set here, while the tests expect blanks in the other 74 positions: whatever
    // the last line put into the record must be gone by this point.
    ctx.workRecord.text[0] = '7';
    putWorkRecord(ctx);
    ctx.files.CLOSE(2);
  };
}

// Runs the line loop on the given cards and returns the work file as one string per record. The
// codes matter in zr612 only.
std::vector<std::string> scan(const std::vector<std::string>& input, Variant variant = Variant::Zr611,
                              std::vector<std::string> codes = {}, bool procedureOnly = false) {
  harness::RunSetup setup;
  setup.variant = variant;
  setup.options.procedureDivisionOnly = procedureOnly;
  setup.input = input;
  harness::RunOutcome outcome = harness::run(setup, scanOnly(codes));
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_TRUE(outcome.returned) << outcome.failure;
  return e2e::outputLines(outcome.file("REWRITE.WRK"));
}

void expectRecords(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // A differing count leaves this function at once, so the loop cannot index past the end of
  // actual. The calling test goes on after it.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "record " << i + 1;
}

}  // namespace

// Covers how a line in area A is split. Text behind a name keeps its columns: in S1 SECTION.
// PERFORM P1. the verb stands in column 20, hence eight blanks from column 12. SEVEN77 has seven
// characters and gets a label; EIGHT888 has eight and is written as a header.
// END-OF-SOURCE-LISTING. leaves no record, and END. is labelled like any paragraph name.
TEST(ScanRecords, HeadersParagraphsStatementsAndCopiedLines) {
  expectRecords(scan({
                    src("MAIN-LOGIC SECTION."),
                    src("S1 SECTION. PERFORM P1."),
                    src("P1."),
                    src("P2.  MOVE A TO B."),
                    src("SEVEN77."),
                    src("EIGHT888. MOVE 1 TO X."),
                    src("P3 MOVE X"),
                    src("S2  SECTION  50."),
                    src("    DISPLAY 'X'.", '-'),
                    src("+ PLUS LINE"),
                    src("END-OF-SOURCE-LISTING."),
                    src("    MOVE C TO D."),
                    src("COMMENT IN AREA A.", '*'),
                    src("   PAGE", '/'),
                    src("END DECLARATIVES."),
                    src("END."),
                    src("  P4."),
                }),
                {
                    headerRec("MAIN-LOGIC SECTION."),
                    headerRec("S1 SECTION."),
                    statementRec('4', "", "        PERFORM P1."),
                    statementRec('3', "TAG001. ", ""),
                    statementRec('3', "TAG002. ", " MOVE A TO B."),
                    statementRec('3', "TAG003. ", ""),
                    headerRec("EIGHT888."),
                    statementRec('4', "", "      MOVE 1 TO X."),
                    // Text in columns 9-11 after the name: columns 9-72 are taken.
                    "3 TAG004. " + pad("  MOVE X", 64) + std::string(1, kEndMark),
                    headerRec("S2  SECTION "),
                    statementRec('4', "", "         50."),
                    statementRec('4', "", "DISPLAY 'X'.", '-'),
                    lineRec('5', "+ PLUS LINE"),
                    statementRec('4', "", "MOVE C TO D."),
                    lineRec('6', "COMMENT IN AREA A.", '*'),
                    lineRec('6', "   PAGE", '/'),
                    headerRec("END DECLARATIVES."),
                    statementRec('3', "TAG005. ", ""),
                    // Moved to column 8 by the reader: the two columns emptied at
                    // the line's end are no text.
                    "3 TAG006. " + std::string(59, ' ') + std::string(6, kEndMark),
                    kEndRec,
                });
}

// NOTE after another statement covers one sentence; NOTE as the first text of a paragraph covers
// the paragraph, whatever periods it contains. A period in a comment line does not end the
// sentence, and PX in area A gets no label while it is open. NOTES counts as NOTE here. The blank
// source line leaves no record in this run.
TEST(ScanRecords, NoteSentenceRunsToThePeriodAndNoteParagraphToAreaA) {
  expectRecords(scan({
                    src("P1."),
                    src("    MOVE A TO B."),
                    src("    NOTE THIS IS"),
                    src("   A COMMENT. WITH A PERIOD", '*'),
                    src("PX  IN AREA A"),
                    src("    THE END."),
                    src("    MOVE C TO D."),
                    src("P2."),
                    src("    NOTES ABOUT P2"),
                    src("    SECOND. LINE"),
                    src(""),
                    src("    COMMENT IN NOTE", '*'),
                    src("COMMENT ENDS IT", '*'),
                    src("    MOVE E TO F."),
                    src("P3. NOTE ON THE HEADER LINE."),
                    src("    STILL NOTE TEXT."),
                    src("P4. MOVE 1 TO X."),
                }),
                {
                    statementRec('3', "TAG001. ", ""),
                    statementRec('4', "", "MOVE A TO B."),
                    lineRec('6', "    NOTE THIS IS"),
                    lineRec('6', "   A COMMENT. WITH A PERIOD", '*'),
                    lineRec('6', "PX  IN AREA A"),
                    lineRec('6', "    THE END."),
                    statementRec('4', "", "MOVE C TO D."),
                    statementRec('3', "TAG002. ", ""),
                    lineRec('6', "    NOTES ABOUT P2"),
                    noteParagraphRec("SECOND. LINE"),
                    noteParagraphRec("COMMENT IN NOTE"),  // column 8 blank: still NOTE text
                    lineRec('6', "COMMENT ENDS IT", '*'),
                    statementRec('4', "", "MOVE E TO F."),
                    statementRec('3', "TAG003. ", "NOTE ON THE HEADER LINE."),
                    noteParagraphRec("STILL NOTE TEXT."),
                    statementRec('3', "TAG004. ", "MOVE 1 TO X."),
                    kEndRec,
                });
}

TEST(ScanRecords, EmptyDivisionAndDivisionWithoutParagraphs) {
  expectRecords(scan({}), {kEndRec});
  // Text before the first paragraph name is an ordinary type 4 record with a blank label.
  expectRecords(scan({src("    STOP RUN."), src("X", '*')}),
                {statementRec('4', "", "STOP RUN."), lineRec('6', "X", '*'), kEndRec});
}

// Registers one name per line up to and past the table's capacity. The 2047th name gets the last
// label; later ones are written as headers under their own names. P2048 has only five characters,
// so capacity and not length decides.
TEST(ScanRecords, LabelsAtTheLimitsAndTheNameBeyondCapacity) {
  std::vector<std::string> input;
  for (int i = 1; i <= 2049; ++i) input.push_back(src("P" + std::to_string(i) + "."));
  std::vector<std::string> records = scan(input);
  // 2049 lines and the end record.
  ASSERT_EQ(records.size(), 2050u);
  EXPECT_EQ(records[0], statementRec('3', "TAG001. ", ""));
  EXPECT_EQ(records[998], statementRec('3', "TAG999. ", ""));
  EXPECT_EQ(records[999], statementRec('3', "TG1000. ", ""));
  EXPECT_EQ(records[2046], statementRec('3', "TG2047. ", ""));
  EXPECT_EQ(records[2047], headerRec("P2048."));
  EXPECT_EQ(records[2048], headerRec("P2049."));
}

TEST(ScanRecords, Zr612GivesOutTheFileCodesInSourceOrder) {
  // Three codes for four names: the fourth keeps its name.
  std::vector<std::string> records =
      scan({src("P1."), src("P2. MOVE A TO B."), src("S1 SECTION."), src("P3."), src("P4. EXIT.")}, Variant::Zr612,
           {"ZZ", "AA", "Q1"});
  // The section header uses up no code, so P3 still receives the third one, Q1. P4 finds no code
  // left: its name becomes a header and its text a statement record of its own.
  expectRecords(records, {
                             statementRec('3', "ZZ.", ""),
                             statementRec('3', "AA.", "MOVE A TO B."),
                             headerRec("S1 SECTION."),
                             statementRec('3', "Q1.", ""),
                             headerRec("P4."),
                             statementRec('4', "", "EXIT."),
                             kEndRec,
                         });
}

// There are 1024 codes for 901 names, so the limit of 900 is what stops the labelling, not a
// shortage of codes.
TEST(ScanRecords, Zr612RegistersAtMost900Names) {
  std::vector<std::string> input, codes;
  for (int i = 1; i <= 901; ++i) input.push_back(src("P" + std::to_string(i) + "."));
  for (int i = 0; i < 1024; ++i) codes.push_back(std::string{char('A' + i % 26), char('0' + i % 10)});
  std::vector<std::string> records = scan(input, Variant::Zr612, codes);
  ASSERT_EQ(records.size(), 902u);
  // Index 899 is the 900th name, the last one labelled; its code is P9 (899 % 26 = 15, 899 % 10 =
  // 9). Codes repeat every 130 entries, which does not disturb the handing out by position.
  EXPECT_EQ(records[899], statementRec('3', codes[899] + ".", ""));
  EXPECT_EQ(records[900], headerRec("P901."));
}

TEST(ScanRecords, Zr612ProcedureOnlyRunKeepsBlankLines) {
  std::vector<std::string> records = scan({src("P1."), src("    MOVE A TO B."), src(""), src("    NOTE IT."), src(""),
                                           src("P2."), src("    NOTE PARAGRAPH"), src(""), src("P3.")},
                                          Variant::Zr612, {"C1", "C2", "C3"}, true);
  // What a blank line becomes depends on the state it meets: statement text after an ordinary or
  // finished NOTE sentence, NOTE text inside a NOTE paragraph.
  expectRecords(records, {
                             statementRec('3', "C1.", ""),
                             statementRec('4', "", "MOVE A TO B."),
                             statementRec('4', "", ""),  // blank line in area B
                             lineRec('6', "    NOTE IT."),
                             // the blank line after a NOTE sentence is area B again
                             statementRec('4', "", ""),
                             statementRec('3', "C2.", ""),
                             lineRec('6', "    NOTE PARAGRAPH"),
                             noteParagraphRec(""),
                             statementRec('3', "C3.", ""),
                             kEndRec,
                         });
  // Inside a NOTE sentence a blank line is dropped.
  expectRecords(
      scan({src("    MOVE A TO B."), src("    NOTE NOT"), src(""), src("    ENDED.")}, Variant::Zr612, {}, true),
      {statementRec('4', "", "MOVE A TO B."), lineRec('6', "    NOTE NOT"), lineRec('6', "    ENDED."), kEndRec});
}

// EJECT alone or followed by a blank becomes a type 5 record, in area A or B. With a period
// attached it is statement text, and with an asterisk in column 7 it is a comment.
TEST(ScanRecords, EjectLinesHandedOverByTheReaderBecomeCopiedLines) {
  // The cards are given to the scan directly, as the reader hands them over
  // while ctx.deliverEjectLines is set.
  std::vector<std::string> cards = {src("P1."),           src("    NOTE FIRST"), src("    EJECT"),
                                    src("    MORE NOTE"), src("EJECT  X"),       src("P2."),
                                    src("    EJECT."),    src("EJECT", '*')};
  harness::RunSetup setup;
  harness::RunOutcome outcome = harness::run(setup, [cards](RunContext& ctx) {
    ctx.files.OPEN(2, 'N');
    clearParagraphTable611(ctx.paragraphs);
    std::memset(ctx.workRecord.text, ' ', kWorkRecordLength);
    for (const std::string& c : cards) {
      // Clearing first ensures that nothing of the card before stays behind the new text.
      ctx.currentCard.clear();
      ctx.currentCard.put(1, c);
      scanProcedureLine(ctx);
    }
    ctx.files.CLOSE(2);
  });
  // No end record is expected: the line scan does not write one itself, and this run, unlike
  // scanOnly, does not add it.
  expectRecords(e2e::outputLines(outcome.file("REWRITE.WRK")),
                {
                    statementRec('3', "TAG001. ", ""),
                    lineRec('6', "    NOTE FIRST"),
                    lineRec('5', "    EJECT"),  // the NOTE paragraph goes on after it
                    noteParagraphRec("MORE NOTE"),
                    lineRec('5', "EJECT  X"),
                    statementRec('3', "TAG002. ", ""),
                    statementRec('4', "", "EJECT."),
                    lineRec('6', "EJECT", '*'),
                });
}
