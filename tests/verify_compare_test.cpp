// The no-loss comparison: the changes the house layout makes give no
// finding; anything else is reported token by token, at the right line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verify/no_loss.h"

namespace {

// Text in area A (column 8) and area B (column 12); the layout's own lines.
std::string A(const std::string& text) { return std::string(7, ' ') + text; }
std::string B(const std::string& text) { return std::string(11, ' ') + text; }
// Six blanks put the asterisk in column 7, the indicator column.
std::string comment(const std::string& text) { return std::string(6, ' ') + "*" + text; }

// A file from lines; numbered files get sequence numbers and a program
// name, as the reformatter writes them, with CR LF and the end mark.
std::string original(const std::vector<std::string>& lines) {
  // Lines end in a bare LF, with columns 1-6 as given and no program name or end mark. A
  // comparison with the output of reformatted() therefore also shows that these differences of
  // form give no finding.
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}
std::string reformatted(const std::vector<std::string>& lines) {
  std::string s;
  int n = 0;
  // Each line is taken by value because it is changed in place; the case tables stay as written.
  for (std::string l : lines) {
    n += 10;
    std::string seq = std::to_string(n);
    // The third line has n = 30, so four zeros and "30" make 000030. An empty line works too,
    // since replace takes at most what is there. The number must fit six digits, or 6 - seq.size()
    // would wrap around, so a file has to stay below 100000 lines.
    l.replace(0, 6, std::string(6 - seq.size(), '0') + seq);
    // The padding counts when a literal goes on in the next line: the continued DISPLAY line below
    // is 71 characters long, and the blank added in column 72 is the one between AND and ON.
    l.resize(72, ' ');
    s += l + "PROGNAME\r\n";
  }
  return s + "\x1a";
}

// Formats the findings under the fixed name P.CBL, in the order compare() returns them, so the
// expected lists below check that order as well.
std::vector<std::string> findings(const std::string& a, const std::string& b) {
  std::vector<std::string> out;
  for (const auto& f : verify::compare(a, b)) out.push_back(verify::formatFinding("P.CBL", f));
  return out;
}

using Lines = std::vector<std::string>;

// One accepted rewrite: `before` goes through original(), `after` through reformatted(), and
// `name` tells the cases apart when one fails.
struct Allowed {
  const char* name;
  Lines before, after;
};

// The label case maps P1, P2 and P3 to TAG001, TAG002 and TAG003 wherever they are used as names,
// even in A(P2), while the literal 'P1' has to stay as it is. Labels are counted afresh in each
// program of a file: P2 is TAG002 in OUTER but TAG001 in INNER, where it comes first.
TEST(NoLoss, TheLayoutsOwnChangesGiveNoFinding) {
  // Level numbers may change if one mapping holds throughout: in the data entries 02 becomes 05
  // and 03 becomes 07, while 01 and 88 stay. An entry without a name may gain FILLER, just as FIL
  // may turn into it. Clauses may change places only inside their own entry, whereas whole SELECT
  // and COPY entries may be reordered within FILE-CONTROL.
  const std::vector<Allowed> cases = {
      {"paragraph names replaced by labels, one mapping; layout lines",
       {A("PROCEDURE DIVISION."), A("P1."), B("PERFORM P2 THRU P3 VARYING I FROM 1 BY 1"), B("  UNTIL A(P2) = 'P1'."),
        B("GO TO P1."), A("P2.  DISPLAY 'P1'."), A("P3.  EXIT."), A("MAIN-LOGIC SECTION."), A("LONG-NAME. STOP RUN.")},
       {B("EJECT"), "", A("PROCEDURE DIVISION."), A("TAG001. PERFORM TAG002 THRU TAG003 VARYING I"),
        B("        FROM 1 BY 1 UNTIL A(TAG002) = 'P1'."), B("GO TO TAG001."), A("TAG002. DISPLAY 'P1'."),
        A("TAG003. EXIT."), "", A("MAIN-LOGIC SECTION."), A("LONG-NAME."), B("STOP RUN."), "",
        A("END-OF-SOURCE-LISTING.")}},
      {"data entries: level mapping, clause order, spellings, optional words",
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A("01  REC."), B("02  A  PIC IS X(5) VALUE IS 'AB'."),
        B("02  FIL PICTURE 9(3) USAGE IS COMPUTATIONAL-3 OCCURS 3."), B("02  C  PIC X."),
        B("    88  C-ON VALUE 'Y' 'y'."), B("02  D  PIC S9(4) SYNCHRONIZED"), B("    SIGN LEADING SEPARATE."),
        B("    03 E PIC X JUSTIFIED RIGHT BLANK ZERO."), B("02  PIC X(4) VALUE SPACES."), B("0  NO-LEVEL PIC X.")},
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), "", A(" 01 REC."),
        A("     05 A, PICTURE X(5), VALUE 'AB'."), A("     05 FILLER, PICTURE 9(3), OCCURS 3 TIMES,"),
        A("          COMP-3."), A("     05 C, PICTURE X."), A("         88 C-ON, VALUES 'Y' 'y'."),
        A("     05 D, PICTURE S9(4), SYNC,"), A("          SIGN IS LEADING SEPARATE CHARACTER."),
        A("         07 E, PICTURE X, BLANK WHEN ZERO, JUSTIFIED RIGHT."),
        A("     05 FILLER, PICTURE X(4), VALUE SPACES."), A("     0 NO-LEVEL, PICTURE X.")}},
      {"SELECT and FD entries rebuilt; FILE-CONTROL entries reordered",
       {A("ENVIRONMENT DIVISION."), A("INPUT-OUTPUT SECTION."), A("FILE-CONTROL."), B("SELECT B-FILE ASSIGN 'B.DAT'."),
        B("COPY SELA."), B("SELECT A-FILE ASSIGN TO 'A.DAT'"),
        B("    ORGANIZATION INDEXED ACCESS DYNAMIC RECORD KEY A-KEY"), B("    RESERVE 2 AREAS."), A("DATA DIVISION."),
        A("FILE SECTION."), A("FD  A-FILE LABEL RECORD STANDARD DATA RECORDS ARE A-REC"),
        B("BLOCK CONTAINS 10 RECORDS RECORD 80 RECORDING F.")},
       {A("ENVIRONMENT DIVISION."),
        A("INPUT-OUTPUT SECTION."),
        A("FILE-CONTROL."),
        "",
        B("COPY SELA."),
        B("SELECT B-FILE, ASSIGN TO 'B.DAT'."),
        B("SELECT A-FILE, ASSIGN TO 'A.DAT',"),
        B("  ORGANIZATION IS INDEXED,"),
        B("    ACCESS MODE IS DYNAMIC,"),
        B("      RECORD KEY IS A-KEY,"),
        B("        RESERVE 2 ALTERNATE AREAS."),
        "",
        A("DATA DIVISION."),
        A("FILE SECTION."),
        "",
        A("FD  A-FILE DATA RECORD IS A-REC,"),
        B("  RECORD CONTAINS 80 CHARACTERS,"),
        B("    BLOCK CONTAINS 10 RECORDS,"),
        B("      LABEL RECORDS ARE STANDARD,"),
        B("        RECORDING MODE IS F.")}},
      {"Identification Division paragraphs reordered and ended by a period, an empty one left out, name quoted, "
       "REMARKS header",
       {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. PROG1"), A("SECURITY. NONE."), A("DATE-COMPILED."),
        A("AUTHOR. A N OTHER"), comment(" NOTES"), A("DATA DIVISION.")},
       {A("IDENTIFICATION DIVISION."), "", A("PROGRAM-ID.        'PROG1'."), "", A("AUTHOR.            A N OTHER."),
        A("SECURITY.          NONE."), A("REMARKS."), comment(" NOTES"), A("ENVIRONMENT DIVISION."),
        A("DATA DIVISION.")}},
      {"programs of one file labelled each on its own",
       {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. OUTER."), A("PROCEDURE DIVISION."), A("P1.  PERFORM P2."),
        A("P2.  CALL 'INNER'."), A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. INNER."), A("PROCEDURE DIVISION."),
        A("P2.  GO TO P1."), A("P1.  EXIT PROGRAM."), A("END PROGRAM INNER."), A("END PROGRAM OUTER.")},
       {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID.        'OUTER'."), A("PROCEDURE DIVISION."),
        A("TAG001. PERFORM TAG002."), A("TAG002. CALL 'INNER'."), A("IDENTIFICATION DIVISION."),
        A("PROGRAM-ID.        'INNER'."), A("PROCEDURE DIVISION."), A("TAG001. GO TO TAG002."),
        A("TAG002. EXIT PROGRAM."), A("END PROGRAM INNER."), A("END PROGRAM OUTER.")}},
      {"a literal continued at another place",
       {A("PROCEDURE DIVISION."), B("DISPLAY 'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND ON'.")},
       {A("PROCEDURE DIVISION."), B("    DISPLAY 'THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND"),
        "      -" + std::string(8, ' ') + "'ON'."}},
  };
  for (const Allowed& c : cases) {
    EXPECT_EQ(findings(original(c.before), reformatted(c.after)), Lines{}) << c.name;
    // A text compared with itself must give nothing either. If this check fails too, the fault
    // lies in how the original is read and not in the rewrite.
    EXPECT_EQ(findings(original(c.before), original(c.before)), Lines{}) << c.name;
  }
}

// One rewrite that must be reported, with the exact finding lines in order.
struct Reported {
  const char* name;
  Lines before, after;
  Lines expected;
};

TEST(NoLoss, ReportsEveryOtherChangeAtItsLine) {
  const std::vector<Reported> cases = {
      {"a literal cut short",
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A("01  A PIC X(9) VALUE 'IT''S'.")},
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A(" 01 A, PICTURE X(9), VALUE 'IT'.")},
       {"P.CBL:3: lost \"'IT''S'\"", "P.CBL:3: added \"'IT'\""}},
      {"a clause moved to another entry",
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A("01  A PIC X."), A("01  B PIC 9 VALUE 1.")},
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A(" 01 A, PICTURE X, VALUE 1."), A(" 01 B, PICTURE 9.")},
       {"P.CBL:3: added \"VALUE\"", "P.CBL:3: added \"1\"", "P.CBL:4: lost \"VALUE\"", "P.CBL:4: lost \"1\""}},
      {"a reference relabelled with another paragraph's label",
       {A("PROCEDURE DIVISION."), A("P1.  PERFORM P2."), B("PERFORM P1."), A("P2.  EXIT.")},
       {A("PROCEDURE DIVISION."), A("TAG001. PERFORM TAG002."), B("PERFORM TAG002."), A("TAG002. EXIT.")},
       {"P.CBL:3: lost \"P1\"", "P.CBL:3: added \"TAG002\""}},
      {"a reference given the label of the paragraph of that name in another section",
       {A("PROCEDURE DIVISION."), A("S1 SECTION."), A("P1.  PERFORM P1 IN S2."), B("PERFORM P1."), A("S2 SECTION."),
        A("P1.  PERFORM P1 OF S1."), B("PERFORM P1.")},
       {A("PROCEDURE DIVISION."), A("S1 SECTION."), A("TAG001. PERFORM TAG002 IN S2."), B("PERFORM TAG001."),
        A("S2 SECTION."), A("TAG002. PERFORM TAG002 OF S1."), B("PERFORM TAG002.")},
       {"P.CBL:6: lost \"P1\"", "P.CBL:6: added \"TAG002\""}},
      {"a long paragraph name changed",
       {A("PROCEDURE DIVISION."), A("MAIN-LOGIC."), B("STOP RUN.")},
       {A("PROCEDURE DIVISION."), A("MAIN-LOGIX."), B("STOP RUN.")},
       {"P.CBL:2: lost \"MAIN-LOGIC\"", "P.CBL:2: added \"MAIN-LOGIX\""}},
      {"a statement word changed and one dropped",
       {A("PROCEDURE DIVISION."), B("MOVE A TO B."), B("ADD 1 TO C GIVING D.")},
       {A("PROCEDURE DIVISION."), B("MOVE A TO X."), B("ADD 1 TO C.")},
       {"P.CBL:2: lost \"B\"", "P.CBL:2: added \"X\"", "P.CBL:3: lost \"GIVING\"", "P.CBL:3: lost \"D\""}},
      {"level numbers that follow no one mapping",
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A("01  R."), B("05  A PIC X."), B("05  B PIC X."),
        B("05  C PIC X."), B("    07  D PIC X.")},
       {A("DATA DIVISION."), A("WORKING-STORAGE SECTION."), A(" 01 R."), B("05 A, PICTURE X."), B("07 B, PICTURE X."),
        B("05 C, PICTURE X."), B("  07 D, PICTURE X.")},
       {"P.CBL:5: lost \"05\"", "P.CBL:5: added \"07\""}},
      {"an optional word the layout always writes, lost; and an unknown paragraph dropped",
       {A("IDENTIFICATION DIVISION."), A("DATE-MODIFIED. TODAY."), A("ENVIRONMENT DIVISION."),
        A("INPUT-OUTPUT SECTION."), A("FILE-CONTROL."), B("SELECT F ASSIGN TO 'F' ORGANIZATION IS INDEXED.")},
       {A("IDENTIFICATION DIVISION."), A("ENVIRONMENT DIVISION."), A("INPUT-OUTPUT SECTION."), A("FILE-CONTROL."),
        B("SELECT F, ASSIGN TO 'F',"), B("  ORGANIZATION INDEXED.")},
       {"P.CBL:2: lost \"DATE-MODIFIED\"", "P.CBL:2: lost \".\"", "P.CBL:2: lost \"TODAY\"", "P.CBL:2: lost \".\"",
        "P.CBL:6: lost \"IS\""}},
      {"a division the reformatted program does not have, and text it adds",
       {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. P."), A("PROCEDURE DIVISION."), B("STOP RUN.")},
       {A("IDENTIFICATION DIVISION."), A("PROGRAM-ID. P."), A("DATA DIVISION."), A("WORKING-STORAGE SECTION."),
        A("PROCEDURE DIVISION."), B("STOP RUN.")},
       {"P.CBL:2: added \"DATA\"", "P.CBL:2: added \"DIVISION\"", "P.CBL:2: added \".\"",
        "P.CBL:2: added \"WORKING-STORAGE\"", "P.CBL:2: added \"SECTION\"", "P.CBL:2: added \".\""}},
  };
  // Whole lists are compared, so a missing, extra or repeated finding fails the case; the two lost
  // periods of the DATE-MODIFIED paragraph must both appear.
  for (const Reported& c : cases) EXPECT_EQ(findings(original(c.before), reformatted(c.after)), c.expected) << c.name;
}

TEST(NoLoss, FindingsCarryBothLinesAndPrintAsTheCommandShowsThem) {
  std::vector<verify::Finding> f = verify::compare(original({A("PROCEDURE DIVISION."), B("MOVE A TO B.")}),
                                                   original({A("PROCEDURE DIVISION."), "", B("MOVE A TO \"B\".")}));
  // Stops here on any other count, because f[0] and f[1] are read below.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].kind, verify::Finding::Kind::Lost);
  EXPECT_EQ(f[0].line, 2);
  EXPECT_EQ(f[0].reformattedLine, 0);
  EXPECT_EQ(f[1].kind, verify::Finding::Kind::Added);
  EXPECT_EQ(f[1].line, 2);
  EXPECT_EQ(f[1].reformattedLine, 3);
  EXPECT_EQ(verify::formatFinding("SRC/PROG.CBL", f[0]), "SRC/PROG.CBL:2: lost \"B\"");
  // The token keeps its own quotation marks inside those of the message, without escaping, hence
  // the doubled marks.
  EXPECT_EQ(verify::formatFinding("SRC/PROG.CBL", f[1]), "SRC/PROG.CBL:2: added \"\"B\"\"");
}

TEST(NoLoss, AnyInputGivesAnAnswer) {
  // Arbitrary bytes on either side, and a large program against nothing.
  unsigned state = 99;
  // The state starts from a constant and is captured by reference: every run of the test produces
  // the same sequence, while each call carries on from the last and so gives different text.
  auto noise = [&](int n) {
    std::string s;
    const char* pool = " ABC.'\"()-*,;\n0123456789";
    for (int i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;
      // The low bits of such a generator repeat quickly, so the higher ones are used. The pool has
      // 24 characters, and index 24 is its terminating NUL, so the noise holds NUL bytes as well.
      // If the pool gets shorter, the 25 must shrink with it to keep the index inside the string.
      s += pool[(state >> 16) % 25];
    }
    return s;
  };
  // The results are dropped: the check is that compare() returns at all on such input.
  for (int i = 0; i < 20; ++i) verify::compare(noise(3000), noise(3000));
  std::string big = A("PROCEDURE DIVISION.") + "\n";
  for (int i = 0; i < 6000; ++i) big += B("MOVE A" + std::to_string(i) + " TO B.") + "\n";
  // Each token gives one finding when the other side is empty. The heading has three (PROCEDURE,
  // DIVISION and the period) and each MOVE line five (MOVE, A0, TO, B and the period), which makes
  // 30003, the same in both directions.
  EXPECT_EQ(verify::compare(big, "").size(), 3u + 6000u * 5u);
  EXPECT_EQ(verify::compare("", big).size(), 3u + 6000u * 5u);
  // Two large programs that differ everywhere: the work stays bounded.
  std::string dataA = A("DATA DIVISION.") + "\n", dataB = dataA, procA = A("PROCEDURE DIVISION.") + "\n", procB = procA;
  // The data entries differ only in their names, none of which occurs on both sides. The
  // statements draw on seven names against five, so the same lines come back again and again and
  // can be paired in many ways.
  for (int i = 0; i < 30000; ++i) {
    dataA += B("05 A" + std::to_string(i) + " PIC X.") + "\n";
    dataB += B("05 B" + std::to_string(i) + " PIC X.") + "\n";
    procA += B("MOVE A" + std::to_string(i % 7) + " TO B.") + "\n";
    procB += B("MOVE A" + std::to_string(i % 5) + " TO B.") + "\n";
  }
  // One name lost and one added for each of the 30000 entries; the level, the PIC clause and the
  // period must still match.
  EXPECT_EQ(verify::compare(dataA, dataB).size(), 60000u);
  // Only the presence of findings is checked, since their number depends on how the repeated
  // statements are paired.
  EXPECT_FALSE(verify::compare(procA, procB).empty());
}

}  // namespace
