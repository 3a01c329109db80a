// FILE SECTION: the section loop, the rebuilt FD and SD entries, blank
// lines, held comment lines, fatal errors and the hand-overs.
#include <gtest/gtest.h>

#include "data_division/file_section.h"
#include "tests/support/section_run.h"

namespace {

using sections::at;
using sections::comment;
using sections::out;
using sections::runSection;

// Every runSection call in these tests passes this one value, so a change here shifts the starting
// conditions of all of them at once.
const harness::Stages kFileSection = harness::afterRead(Stage::FileSection);
// A copied line ends the entry being gathered, which is why the tests append this one to force a
// pending FD or SD out. This is the source form, built with at(); the expected output needs the
// form built with out(), so the two cannot be swapped.
const std::string kCopyLine = at(12, "COPY RECLIB.");

// Holds only what differs between the cases. The test itself puts the FILE SECTION header before
// the source and the COPY line after it, and it adds the header, the blank line and the COPY line
// to the expected output, so none of these belongs in a table row.
struct EntryCase {
  const char* name;
  std::vector<std::string> source;   // the FD or SD entry's lines
  std::vector<std::string> written;  // the rebuilt entry
};

// Each entry is followed by a COPY line, which has it written, and then by
// the end of the input.
TEST(FileSectionEntries, RebuiltOneClausePerLine) {
  // The clauses come out in a fixed order whatever the source order: DATA RECORD or REPORT, RECORD
  // CONTAINS, BLOCK, LABEL, RECORDING MODE. The first stays on the FD line if it fits, the next
  // starts in column 14, and each later one two columns further right; commas separate them and a
  // period closes the last. In the case with long names, a joined line would put the record name
  // in columns 56 to 82, past column 72, so DATA RECORD moves down to column 14 and RECORDING MODE
  // to 16.
  const std::vector<EntryCase> cases = {
      {"all five clauses",
       {at(8, "FD  IN-FILE RECORDING MODE IS F"), at(12, "LABEL RECORDS ARE STANDARD"),
        at(12, "BLOCK CONTAINS 0 RECORDS"), at(12, "RECORD CONTAINS 80 CHARACTERS"), at(12, "DATA RECORD IS REC-1.")},
       {out(8, "FD  IN-FILE DATA RECORD IS REC-1,"), out(14, "RECORD CONTAINS 80 CHARACTERS,"),
        out(16, "BLOCK CONTAINS 0 RECORDS,"), out(18, "LABEL RECORDS ARE STANDARD,"), out(20, "RECORDING MODE IS F.")}},
      {"two record names", {at(8, "FD  F1 DATA RECORDS ARE REC-A REC-B.")}, {out(8, "FD  F1 DATA RECORD IS REC-A.")}},
      {"LABEL RECORDS without ARE",
       {at(8, "FD  F1"), at(12, "LABEL RECORDS STANDARD.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE STANDARD.")}},
      {"LABEL RECORD IS",
       {at(8, "FD  F1 LABEL RECORD IS STANDARD.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE STANDARD.")}},
      {"LABEL RECORD without IS",
       {at(8, "FD  F1 LABEL RECORD OMITTED.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE OMITTED.")}},
      {"LABEL RECORDS ARE OMITTED",
       {at(8, "FD  F1 LABEL RECORDS ARE OMITTED.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE OMITTED.")}},
      {"record size range",
       {at(8, "FD  F1 RECORD CONTAINS 80 TO 120 CHARACTERS.")},
       {out(8, "FD  F1"), out(14, "RECORD CONTAINS 80 TO 120 CHARACTERS.")}},
      {"block in characters",
       {at(8, "FD  F1 BLOCK CONTAINS 800 CHARACTERS"), at(12, "RECORDING MODE V.")},
       {out(8, "FD  F1"), out(14, "BLOCK CONTAINS 800 CHARACTERS,"), out(16, "RECORDING MODE IS V.")}},
      {"five-digit block size",
       {at(8, "FD  F1 BLOCK CONTAINS 32760 CHARACTERS.")},
       {out(8, "FD  F1"), out(14, "BLOCK CONTAINS 3276 CHARACTERS.")}},
      {"only the file name", {at(8, "FD  F1.")}, {out(8, "FD  F1.")}},
      {"sort file",
       {at(8, "SD  SORT-FILE"), at(12, "DATA RECORD IS SORT-REC.")},
       {out(8, "SD  SORT-FILE DATA RECORD IS SORT-REC.")}},
      {"report file",
       {at(8, "FD  PRINT-FILE LABEL RECORDS OMITTED REPORT IS SALES.")},
       {out(8, "FD  PRINT-FILE REPORT IS SALES,"), out(14, "LABEL RECORDS ARE OMITTED.")}},
      {"names too long for one line",
       {at(8, "FD  CUSTOMER-MASTER-FILE-OF-1999 RECORDING MODE IS F"),
        at(12, "DATA RECORD IS CUSTOMER-MASTER-RECORD-1999.")},
       {out(8, "FD  CUSTOMER-MASTER-FILE-OF-1999"), out(14, "DATA RECORD IS CUSTOMER-MASTER-RECORD-1999,"),
        out(16, "RECORDING MODE IS F.")}},
      {"continuation line",
       {at(8, "FD  F1 LABEL"), "      -    RECORDS ARE STANDARD."},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE STANDARD.")}},
      {"period inside a literal",
       {at(8, "FD  F1"), at(12, "VALUE OF FILE-ID IS 'IN.DAT'"), at(12, "LABEL RECORDS ARE STANDARD.")},
       {out(8, "FD  F1"), out(14, "LABEL RECORDS ARE STANDARD.")}},
      {"period ends the entry text",
       {at(8, "FD  F1 RECORDING MODE IS F."), at(12, "LABEL RECORDS ARE STANDARD.")},
       {out(8, "FD  F1"), out(14, "RECORDING MODE IS F.")}},
  };
  for (const EntryCase& c : cases) {
    std::vector<std::string> source = {at(8, "FILE SECTION.")};
    source.insert(source.end(), c.source.begin(), c.source.end());
    source.push_back(kCopyLine);
    sections::SectionRun run = runSection(source, kFileSection);
    // The blank line belongs to the entry, not to the header: one is written before each FD or SD.
    std::vector<std::string> expected = {out(8, "FILE SECTION."), ""};
    expected.insert(expected.end(), c.written.begin(), c.written.end());
    expected.push_back(out(12, "COPY RECLIB."));
    EXPECT_EQ(run.lines, expected) << c.name;
    // The source stops after the COPY line with no further section, so even a run that rebuilds
    // its entry correctly finishes with the end-of-input code 'K'.
    EXPECT_EQ(run.fatalCode, 'K') << c.name;
  }
}

using sections::isEntryLine;

// Pins the spacing rule by position: a blank line goes before each entry and before each 01
// record, except an 01 that directly follows its entry. Anything written between the two, such as
// a copied line or a comment, brings the blank line back.
TEST(FileSectionRecords, BlankLinesAroundEntriesAndRecords) {
  sections::SectionRun run =
      runSection({at(8, "FILE SECTION."), at(8, "FD  F1 LABEL RECORDS ARE STANDARD."), at(8, "01  REC-1 PIC X(80)."),
                  at(8, "01  REC-1B PIC X(80)."), at(8, "FD  F2."), kCopyLine, at(8, "01  REC-2."),
                  at(12, "05  REC-2-A PIC X."), at(8, "SD  F3."), comment(" SORT RECORD"), at(8, "01  REC-3 PIC X.")},
                 kFileSection);
  const std::vector<std::string>& l = run.lines;
  // Must be an ASSERT: the checks below index up to l[17], and a shorter result would be read past
  // its end.
  ASSERT_EQ(l.size(), 18u) << testing::PrintToString(l);
  EXPECT_EQ(l[0], out(8, "FILE SECTION."));
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], out(8, "FD  F1"));
  EXPECT_EQ(l[3], out(14, "LABEL RECORDS ARE STANDARD."));
  EXPECT_TRUE(isEntryLine(l[4], "01", "REC-1")) << l[4];  // directly after its entry
  EXPECT_EQ(l[5], "");
  // A second 01 under the same FD no longer follows the entry directly, so it gets its blank line.
  EXPECT_TRUE(isEntryLine(l[6], "01", "REC-1B")) << l[6];
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(l[8], out(8, "FD  F2."));
  EXPECT_EQ(l[9], out(12, "COPY RECLIB."));
  EXPECT_EQ(l[10], "");  // a copied line stands between the entry and its record
  EXPECT_TRUE(isEntryLine(l[11], "01", "REC-2")) << l[11];
  // Only the 01 level asks for a blank line; the 05 below it follows at once.
  EXPECT_TRUE(isEntryLine(l[12], "05", "REC-2-A")) << l[12];
  EXPECT_EQ(l[13], "");
  EXPECT_EQ(l[14], out(8, "SD  F3."));
  // The comment met while the entry was gathered follows the entry; it
  // stands between the entry and its record, so a blank line comes before it.
  EXPECT_EQ(l[15], out(7, "* SORT RECORD"));
  EXPECT_EQ(l[16], "");
  EXPECT_TRUE(isEntryLine(l[17], "01", "REC-3")) << l[17];
  EXPECT_EQ(run.fatalCode, 'K');
}

// The two comments show both sides of the rule. The one before the FD is written at once, ahead of
// the blank line that opens the entry, while the one between the clauses has to wait, because the
// clauses are reordered and written together once the entry is complete.
TEST(FileSectionRecords, CommentInsideEntryIsHeldUntilTheEntryIsWritten) {
  sections::SectionRun run = runSection({at(8, "FILE SECTION."), comment(" INPUT FILES"), at(8, "FD  F1"),
                                         comment(" FIXED LENGTH"), at(12, "RECORD CONTAINS 80 CHARACTERS"), "      /",
                                         at(12, "LABEL RECORDS ARE STANDARD."), at(8, "01  REC-1 PIC X(80).")},
                                        kFileSection);
  // Guards the range of seven lines and the indexes up to 9 below. More lines may follow, so only
  // the beginning of the output is fixed.
  ASSERT_GE(run.lines.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 7),
            (std::vector<std::string>{out(8, "FILE SECTION."), out(7, "* INPUT FILES"), "", out(8, "FD  F1"),
                                      out(14, "RECORD CONTAINS 80 CHARACTERS,"), out(16, "LABEL RECORDS ARE STANDARD."),
                                      out(7, "* FIXED LENGTH")}));
  // The slash line from column 7 is held like a comment and comes out after it, in source order.
  // Both stand between the entry and its record, hence the blank line before the 01.
  EXPECT_EQ(run.lines[7], "/");
  EXPECT_EQ(run.lines[8], "");
  EXPECT_TRUE(isEntryLine(run.lines[9], "01", "REC-1")) << run.lines[9];
}

TEST(FileSectionRecords, CopyLineEndsTheEntryAndLaterLinesAreRecordText) {
  // After a copied line, area-B lines go to the data entry gatherer.
  sections::SectionRun run =
      runSection({at(8, "FILE SECTION."), at(8, "FD  F1"), at(16, "++INCLUDE FDCLAUSE"), at(12, "05  PART-A PIC X.")},
                 kFileSection);
  // Five lines are the header, the blank line, the entry, the copied line and the 05. The FD had
  // no period in the source; the rebuilt one gets it when the ++INCLUDE line ends the entry.
  ASSERT_EQ(run.lines.size(), 5u) << testing::PrintToString(run.lines);
  EXPECT_EQ(run.lines[2], out(8, "FD  F1."));
  EXPECT_EQ(run.lines[3], out(16, "++INCLUDE FDCLAUSE"));
  EXPECT_TRUE(isEntryLine(run.lines[4], "05", "PART-A")) << run.lines[4];
}

// One input that stops the section. In the table, 'I' stands for a line that needs an entry before
// it, 'J' for a line that cannot follow an entry or its records, and 'K' for input that runs out.
struct FatalCase {
  const char* name;
  Variant variant;
  std::vector<std::string> source;  // after the FILE SECTION header
  char code;
  std::string offending;  // the line written with the error, columns 7-72
};

TEST(FileSectionErrors, LinesThatCannotStandThere) {
  // The offending line is not always the source line as read: the 05 read in column 10 is reported
  // in column 8, and at the end of input the FD line shows only its name, still in column 12. A
  // section header is an error only while no entry has been met; after one it is a hand-over.
  const std::vector<FatalCase> cases = {
      {"level 05 in area A",
       Variant::Zr611,
       {at(8, "FD  F1."), at(8, "01  R."), at(10, "05  A PIC X.")},
       'J',
       out(8, "05  A PIC X.")},
      {"a 77 entry", Variant::Zr611, {at(8, "FD  F1."), at(8, "77  A PIC X.")}, 'J', out(8, "77  A PIC X.")},
      {"a paragraph name", Variant::Zr611, {at(8, "FD  F1."), at(8, "MAIN-LOGIC.")}, 'J', out(8, "MAIN-LOGIC.")},
      {"record before any entry", Variant::Zr611, {at(8, "01  R PIC X.")}, 'I', out(8, "01  R PIC X.")},
      {"header before any entry",
       Variant::Zr611,
       {at(8, "WORKING-STORAGE SECTION.")},
       'I',
       out(8, "WORKING-STORAGE SECTION.")},
      {"plus line before any entry (zr612)", Variant::Zr612, {at(8, "+INC1"), at(8, "FD  F1.")}, 'I', out(8, "+INC1")},
      {"end of input", Variant::Zr611, {at(8, "FD  F1.")}, 'K', out(12, "F1.")},
      {"end of input before any entry", Variant::Zr611, {comment(" NOTHING")}, 'K', out(7, "* NOTHING")},
  };
  for (const FatalCase& c : cases) {
    std::vector<std::string> source = {at(8, "FILE SECTION.")};
    source.insert(source.end(), c.source.begin(), c.source.end());
    sections::SectionRun run = runSection(source, kFileSection, c.variant);
    EXPECT_EQ(run.fatalCode, c.code) << c.name;
    EXPECT_EQ(run.offending, c.offending) << c.name;
  }
}

TEST(FileSectionStart, VariantsBeforeTheFirstEntry) {
  // zr611 copies "+" lines and comment lines; zr612 takes a comment line
  // with FD in columns 8-10 as the first entry.
  sections::SectionRun base = runSection(
      {at(8, "FILE SECTION."), at(8, "+INC1"), comment("FD  OLD-FILE."), at(8, "FD  F1."), kCopyLine}, kFileSection);
  // The plus line and the comment are written as they are met, so the blank line comes after them,
  // together with the real FD.
  EXPECT_EQ(base.lines, (std::vector<std::string>{out(8, "FILE SECTION."), out(8, "+INC1"), out(7, "*FD  OLD-FILE."),
                                                  "", out(8, "FD  F1."), out(12, "COPY RECLIB.")}));
  sections::SectionRun variant =
      runSection({at(8, "FILE SECTION."), comment("FD  OLD-FILE."), kCopyLine}, kFileSection, Variant::Zr612);
  // The asterisk is gone: the comment has become an entry, which the COPY line then ends like any
  // other FD.
  EXPECT_EQ(variant.lines,
            (std::vector<std::string>{out(8, "FILE SECTION."), "", out(8, "FD  OLD-FILE."), out(12, "COPY RECLIB.")}));
}

struct HandOverCase {
  const char* header;
  std::vector<std::string> written;  // what follows the pending entry
};

TEST(FileSectionHandOver, PendingEntryIsWrittenBeforeTheNextSection) {
  // The REPORT and COMMUNICATION headers are followed by a blank line, the other two are not. The
  // text after the period of the REPORT SECTION header does not appear among the expected lines.
  const std::vector<HandOverCase> cases = {
      {"WORKING-STORAGE SECTION.", {"", out(8, "WORKING-STORAGE SECTION.")}},
      {"LINKAGE SECTION.", {"", out(8, "LINKAGE SECTION.")}},
      {"REPORT SECTION. RD-LIST", {"", out(8, "REPORT SECTION."), ""}},
      {"COMMUNICATION SECTION.", {"", out(8, "COMMUNICATION SECTION."), ""}},
  };
  for (const HandOverCase& c : cases) {
    sections::SectionRun run = runSection(
        {at(8, "FILE SECTION."), at(8, "FD  PRINT-FILE REPORT IS LIST-OUT."), at(8, c.header)}, kFileSection);
    // The entry has no period in the middle and REPORT takes the place of DATA RECORD, so it fits
    // on one line.
    std::vector<std::string> expected = {out(8, "FILE SECTION."), "", out(8, "FD  PRINT-FILE REPORT IS LIST-OUT.")};
    expected.insert(expected.end(), c.written.begin(), c.written.end());
    EXPECT_EQ(run.lines, expected) << c.header;
    // 'K' rather than 'J' shows that the header was accepted and the run went on until the input
    // ended.
    EXPECT_EQ(run.fatalCode, 'K') << c.header;
  }
}

TEST(FileSectionHandOver, ProcedureDivisionHeader) {
  sections::SectionRun run = runSection({at(8, "FILE SECTION."), at(8, "FD  F1."), at(8, "01  R PIC X."),
                                         at(8, "PROCEDURE DIVISION."), at(8, "MAIN."), at(12, "STOP RUN.")},
                                        kFileSection);
  ASSERT_GE(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[2], out(8, "FD  F1."));
  // The exact ending is left open here. The two checks only rule out that the header was rejected
  // as a misplaced line or that the run stopped for lack of input.
  EXPECT_NE(run.fatalCode, 'J');
  EXPECT_NE(run.fatalCode, 'K');
}

TEST(FileSectionRobustness, ArbitraryLineMixesEndCleanly) {
  // Every run ends through the closing sequence: a fatal error or the end
  // of the Procedure Division, never a crash or a hang.
  const std::vector<std::string> pool = {at(8, "FD  F1"),
                                         at(8, "SD  S1 DATA RECORD IS R."),
                                         at(12, "LABEL RECORDS ARE STANDARD"),
                                         at(12, "RECORD 80."),
                                         comment(" NOTE"),
                                         at(12, "COPY LIB."),
                                         at(8, "+X"),
                                         at(8, "01  R PIC X."),
                                         at(8, "01  G."),
                                         at(12, "05  E PIC 9 VALUE 'A.B"),
                                         "      -    'CONTINUED'.",
                                         at(12, "BLOCK 12345 RECORDS"),
                                         at(8, "REPORT SECTION."),
                                         at(8, "77  X PIC X."),
                                         at(12, "'OPEN LITERAL"),
                                         at(8, "PROCEDURE DIVISION.")};
  // A fixed seed makes every run of the test build the same sources, so a failing round can be
  // repeated.
  unsigned seed = 7;
  // The comma operator first advances the seed, with unsigned wrap-around, and then returns bits
  // 16 to 30, a value from 0 to 32767. The higher bits matter: the pool has 16 lines, so the
  // modulo keeps four bits, and the lowest four bits of the seed itself would repeat every 16
  // steps.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 40; ++round) {
    // Opening with an FD keeps the random lines from stopping at once with the error for a missing
    // first entry. It has no period, so the first of them may still add clauses to it.
    std::vector<std::string> source = {at(8, "FILE SECTION."), at(8, "FD  F0")};
    for (int n = 0; n < 30; ++n) source.push_back(pool[next() % pool.size()]);
    // Odd rounds run zr612 and even ones zr611, twenty each.
    sections::SectionRun run = runSection(source, kFileSection, round % 2 ? Variant::Zr612 : Variant::Zr611);
    EXPECT_FALSE(run.outcome.returned);
    EXPECT_TRUE(run.outcome.failure.empty()) << run.outcome.failure;
  }
}

}  // namespace
