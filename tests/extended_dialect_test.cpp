// The extended dialect's Identification, Environment and Data Divisions
// through the engine call, each on a small program whose whole output is
// compared: level numbers and COPY statements in area A (COPY also in the
// Procedure Division, REPLACING over two lines), the Identification Division
// kept whole, SELECT and FD entries and data description entries that keep
// every word, a program in lower case with literals in either quote
// character. Each output is also reformatted again and must come back byte
// for byte, and the classic dialect must still refuse or drop what it did.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/reformat.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"

namespace {

// Feeds small COBOL programs to the reformatting engine and compares complete outputs with lines
// written out by hand. A fixture pairs the source lines with the lines expected back; writeSource
// puts the source in the current folder as IN.CBL, run calls the engine on files of that folder,
// and body cuts the output down to the columns a fixture describes. The first test takes each
// fixture through the extended dialect and then feeds the output in again. The second sends three
// of the same sources through the classic dialect. The files keep their names from one fixture to
// the next, so writeSource has to come before the run that reads IN.CBL.
struct Fixture {
  // The first character of a string is the indicator column: an asterisk makes the line a comment,
  // a blank makes it ordinary code. Area A therefore begins at the second character.
  std::vector<std::string> source;    // from column 7 on
  // A blank output line stands here as an empty string. What the engine writes in columns 1-6 or
  // after column 72 can't be expressed in a fixture; the second pass compares those bytes.
  std::vector<std::string> expected;  // columns 7-72 of each output line, trimmed
};

// Names are relative, so the files are looked up in the current folder. The input and output names
// are parameters because the second pass reads what the first one wrote.
engine::RunResult run(const char* input, const char* output, Dialect dialect) {
  RunOptions options;
  // The literal is exactly eight characters with its closing blank, so the copy fills the name
  // without a terminating null. A shorter name has to be padded with blanks to eight, or the copy
  // would take in bytes that aren't part of the name.
  std::memcpy(options.programName, "EXTDIAL ", 8);
  RunOptions::setName(options.inputFileName, input);
  RunOptions::setName(options.outputFileName, output);
  RunOptions::setName(options.workFileName, "WORK.WRK");
  options.dialect = dialect;
  return engine::reformat(options, Variant::Zr611, posixFileSystem());
}

// Copies the default tables as well as writing the source, so a test needs no other preparation
// before it calls run. An earlier IN.CBL is replaced.
void writeSource(const std::vector<std::string>& source) {
  e2e::copyDefaultTables(".");
  std::vector<std::string> cards;
  // Six blanks fill columns 1-6, which moves the first character of the fixture line to column 7.
  // In " 01  REC." the level number then starts in column 8, the first column of area A.
  for (const std::string& line : source) cards.push_back("      " + line);
  e2e::writeFile("IN.CBL", e2e::crlfLines(cards));
}

// Gives one string for each output line, blank lines included, so that spacing between the
// divisions and entries is compared too.
std::vector<std::string> body(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& line : e2e::outputLines(bytes)) {
    // Index 6 is column 7, and 66 characters reach to column 72. A line of six characters or fewer
    // has nothing there; the length test also keeps substr from throwing on a line shorter than
    // six.
    std::string text = line.size() > 6 ? line.substr(6, 66) : "";
    // On a line of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole string is erased. Otherwise the erase starts just after the last character that isn't
    // a blank.
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
  }
  return lines;
}

// Level numbers 01, 88 and 1 all start in area A here, yet the output indents by level: the 88
// goes below its 05, and level 1 is written as 01. The COPY statements come back with their own
// line breaks and indentation, and the one in the Data Division ends with the period on its second
// line. In the Procedure Division the COPY has to stay between DISPLAY and STOP RUN.
const Fixture kAreaA = {
    {" IDENTIFICATION DIVISION.", " PROGRAM-ID. T1.", " DATA DIVISION.", " WORKING-STORAGE SECTION.", " 01  REC.",
     " 05  A                  PIC X(3) VALUE 'ABC'.", " 88  A-OK               VALUE 'ABC'.",
     " COPY MEMB REPLACING ==X== BY ==Y==", "                     ==P. Q== BY ==R==.", " 1   B                  PIC 9.",
     " PROCEDURE DIVISION.", "     DISPLAY A",
     "     COPY PROCS REPLACING ==:N:== BY ==A==", "         ==:M:== BY ==B==.", "     STOP RUN."},
    {" IDENTIFICATION DIVISION.",
     "",
     " PROGRAM-ID.        'T1'.",
     "",
     " DATA DIVISION.",
     "",
     " WORKING-STORAGE SECTION.",
     "",
     "  01 REC.",
     "          05 A, PICTURE X(3), VALUE 'ABC'.",
     "              88 A-OK, VALUES 'ABC'.",
     " COPY MEMB REPLACING ==X== BY ==Y==",
     "                     ==P. Q== BY ==R==.",
     "",
     "  01 B, PICTURE 9.",
     "",
     "     EJECT",
     "",
     " PROCEDURE DIVISION.",
     "     DISPLAY A",
     "     COPY PROCS REPLACING ==:N:== BY ==A==",
     "         ==:M:== BY ==B==.",
     "     STOP RUN.",
     "",
     " END-OF-SOURCE-LISTING."}};

// Text spread over two lines is joined with one blank, as in the AUTHOR entry, and each comment
// line keeps its place between the entries. PROGRAM-ID, AUTHOR and INSTALLATION have their text
// moved to column 27, while DATE-MODIFIED keeps its single blank. The source goes straight from
// the Identification to the Procedure Division, which the classic test relies on.
const Fixture kIdentification = {
    {" IDENTIFICATION DIVISION.", "* BEFORE PROGRAM-ID", " PROGRAM-ID.", "     T2 IS INITIAL.", " AUTHOR. A. WRITER OF",
     "     THE TEAM.", "* AFTER AUTHOR", " DATE-MODIFIED. YESTERDAY.", " INSTALLATION. HQ.", " PROCEDURE DIVISION.",
     "     STOP RUN."},
    {" IDENTIFICATION DIVISION.", "", "* BEFORE PROGRAM-ID", " PROGRAM-ID.        'T2' IS INITIAL.", "",
     " AUTHOR.            A. WRITER OF THE TEAM.", "* AFTER AUTHOR", " DATE-MODIFIED. YESTERDAY.",
     " INSTALLATION.      HQ.", "", "     EJECT", "", " PROCEDURE DIVISION.", "     STOP RUN.", "",
     " END-OF-SOURCE-LISTING."}};

// Clauses may change order but none may be lost. FILE STATUS, last in the source of R-FILE, comes
// right after ORGANIZATION; RECORD CONTAINS moves ahead of LINAGE; PICTURE moves ahead of OCCURS.
// Each further clause of a SELECT is indented two columns more than the one before, and the long
// LINAGE clause continues four columns deeper on a second line. SIGN LEADING SEPARATE gains the
// words IS and CHARACTER.
const Fixture kEntries = {{" IDENTIFICATION DIVISION.",
                           " PROGRAM-ID. T3.",
                           " ENVIRONMENT DIVISION.",
                           " INPUT-OUTPUT SECTION.",
                           " FILE-CONTROL.",
                           "     SELECT R-FILE ASSIGN TO 'R.DAT'",
                           "         ORGANIZATION IS RELATIVE ACCESS MODE IS DYNAMIC",
                           "         RELATIVE KEY IS R-KEY",
                           "         RESERVE 3 AREAS",
                           "         FILE STATUS IS R-STAT.",
                           "     SELECT I-FILE ASSIGN TO 'I.DAT'",
                           "         ORGANIZATION IS INDEXED",
                           "         RECORD KEY IS I-KEY",
                           "         ALTERNATE RECORD KEY IS I-ALT WITH DUPLICATES",
                           "         LOCK MODE IS MANUAL.",
                           "     SELECT L-FILE ASSIGN TO 'L.DAT'",
                           "         ORGANIZATION IS SEQUENTIAL",
                           "         RECORD DELIMITER IS STANDARD-1",
                           "         PADDING CHARACTER IS '*'.",
                           " DATA DIVISION.",
                           " FILE SECTION.",
                           " FD  R-FILE",
                           "     RECORD IS VARYING IN SIZE FROM 2 TO 20 DEPENDING ON R-LEN",
                           "     BLOCK CONTAINS 2 TO 4 RECORDS.",
                           " 01  R-REC                  PIC X(20).",
                           " FD  I-FILE IS EXTERNAL",
                           "     LABEL RECORDS ARE STANDARD",
                           "     VALUE OF FILE-ID IS 'I.DAT'.",
                           " 01  I-REC.",
                           "     05  I-KEY              PIC X(4).",
                           "     05  I-ALT              PIC X(4).",
                           " FD  L-FILE",
                           "     LINAGE IS 60 LINES WITH FOOTING AT 55 LINES AT TOP 2",
                           "     LINES AT BOTTOM 3",
                           "     RECORD CONTAINS 80 CHARACTERS.",
                           " 01  L-REC                  PIC X(80).",
                           " WORKING-STORAGE SECTION.",
                           " 01  R-KEY                  PIC 9(4) COMP.",
                           " 01  R-LEN                  PIC 99 COMP.",
                           " 01  R-STAT                 PIC XX.",
                           " 01  W-TAB IS GLOBAL.",
                           "     05  W-ITEM OCCURS 3 TIMES INDEXED BY W-I W-J",
                           "                            PIC S9(3) SIGN LEADING SEPARATE.",
                           " PROCEDURE DIVISION.",
                           "     STOP RUN."},
                          {" IDENTIFICATION DIVISION.",
                           "",
                           " PROGRAM-ID.        'T3'.",
                           "",
                           "",
                           " ENVIRONMENT DIVISION.",
                           " INPUT-OUTPUT SECTION.",
                           " FILE-CONTROL.",
                           "",
                           "     SELECT R-FILE, ASSIGN TO 'R.DAT',",
                           "       ORGANIZATION IS RELATIVE,",
                           "         FILE STATUS IS R-STAT,",
                           "           ACCESS MODE IS DYNAMIC,",
                           "             RELATIVE KEY IS R-KEY,",
                           "               RESERVE 3 AREAS.",
                           "     SELECT I-FILE, ASSIGN TO 'I.DAT',",
                           "       ORGANIZATION IS INDEXED,",
                           "         RECORD KEY IS I-KEY,",
                           "           ALTERNATE RECORD KEY IS I-ALT WITH DUPLICATES,",
                           "             LOCK MODE IS MANUAL.",
                           "     SELECT L-FILE, ASSIGN TO 'L.DAT',",
                           "       ORGANIZATION IS SEQUENTIAL,",
                           "         RECORD DELIMITER IS STANDARD-1,",
                           "           PADDING CHARACTER IS '*'.",
                           "",
                           " DATA DIVISION.",
                           " FILE SECTION.",
                           "",
                           " FD  R-FILE,",
                           "       RECORD IS VARYING IN SIZE FROM 2 TO 20 DEPENDING ON R-LEN,",
                           "         BLOCK CONTAINS 2 TO 4 RECORDS.",
                           "  01 R-REC, PICTURE X(20).",
                           "",
                           " FD  I-FILE IS EXTERNAL,",
                           "       LABEL RECORDS ARE STANDARD,",
                           "         VALUE OF FILE-ID IS 'I.DAT'.",
                           "  01 I-REC.",
                           "          05 I-KEY, PICTURE X(4).",
                           "          05 I-ALT, PICTURE X(4).",
                           "",
                           " FD  L-FILE,",
                           "       RECORD CONTAINS 80 CHARACTERS,",
                           "         LINAGE IS 60 LINES WITH FOOTING AT 55 LINES AT TOP 2",
                           "             LINES AT BOTTOM 3.",
                           "  01 L-REC, PICTURE X(80).",
                           "",
                           " WORKING-STORAGE SECTION.",
                           "",
                           "  01 R-KEY, PICTURE 9(4), COMP.",
                           "",
                           "  01 R-LEN, PICTURE 99, COMP.",
                           "",
                           "  01 R-STAT, PICTURE XX.",
                           "",
                           "  01 W-TAB IS GLOBAL.",
                           "          05 W-ITEM, PICTURE S9(3), OCCURS 3 TIMES,",
                           "               INDEXED BY W-I W-J,",
                           "               SIGN IS LEADING SEPARATE CHARACTER.",
                           "",
                           "     EJECT",
                           "",
                           " PROCEDURE DIVISION.",
                           "     STOP RUN.",
                           "",
                           " END-OF-SOURCE-LISTING."}};

// Words are turned into upper case, but literals keep their case, their quote character and their
// inner blanks: "Low.Dat" stays in double quotes, "Hello  There" keeps both blanks, and the
// doubled quote in 'a''b' isn't split into two literals. The program name becomes a literal and so
// stays in lower case.
const Fixture kLowerCase = {
    {" identification division.", " program-id. lowcase.", " environment division.", " input-output section.",
     " file-control.", "     select in-file assign to \"Low.Dat\"", "         organization is line sequential.",
     " data division.", " file section.", " fd  in-file.", " 01  in-rec.", " 05  in-text              pic x(10).",
     " working-storage section.", " 01  ws-greeting          pic x(12) value \"Hello  There\".", " procedure division.",
     " main-para.", "     display ws-greeting 'a''b'", "     stop run."},
    {" IDENTIFICATION DIVISION.",
     "",
     " PROGRAM-ID.        'lowcase'.",
     "",
     "",
     " ENVIRONMENT DIVISION.",
     " INPUT-OUTPUT SECTION.",
     " FILE-CONTROL.",
     "",
     "     SELECT IN-FILE, ASSIGN TO \"Low.Dat\",",
     "       ORGANIZATION IS LINE SEQUENTIAL.",
     "",
     " DATA DIVISION.",
     " FILE SECTION.",
     "",
     " FD  IN-FILE.",
     "  01 IN-REC.",
     "          05 IN-TEXT, PICTURE X(10).",
     "",
     " WORKING-STORAGE SECTION.",
     "",
     "  01 WS-GREETING, PICTURE X(12), VALUE \"Hello  There\".",
     "",
     "     EJECT",
     "",
     " PROCEDURE DIVISION.",
     "",
     " MAIN-PARA.",
     "     DISPLAY WS-GREETING 'a''b'",
     "     STOP RUN.",
     "",
     " END-OF-SOURCE-LISTING."}};

using ExtendedDialect = InTempDirTest;

// All fixtures share one folder, each overwriting the files of the one before. A run that doesn't
// finish ends the whole test, since its output would be no use to the checks that follow; a
// difference in the text is reported and the loop goes on.
TEST_F(ExtendedDialect, WholeOutputsAndASecondPassThatChangesNothing) {
  for (const Fixture* fixture : {&kAreaA, &kIdentification, &kEntries, &kLowerCase}) {
    writeSource(fixture->source);
    engine::RunResult first = run("IN.CBL", "OUT.CBL", Dialect::Extended);
    // The second source line serves as the label of a failure. It differs in all four fixtures, so
    // a new fixture needs a second line of its own for the message to tell them apart.
    ASSERT_EQ(first.end, engine::RunEnd::Finished) << fixture->source[1];
    const std::string output = e2e::readFile("OUT.CBL");
    EXPECT_EQ(body(output), fixture->expected) << fixture->source[1];
    // The output of the first pass is now the input. The result goes to another file, so the input
    // isn't overwritten while it is being read.
    engine::RunResult second = run("OUT.CBL", "OUT2.CBL", Dialect::Extended);
    ASSERT_EQ(second.end, engine::RunEnd::Finished) << fixture->source[1];
    // Compares complete files, not the trimmed body, so the margins, trailing blanks and line ends
    // must also be stable.
    EXPECT_EQ(e2e::readFile("OUT2.CBL"), output) << fixture->source[1];
  }
}

// Uses the sources of the extended fixtures unchanged, so the dialect is the only option that
// differs from the first pass above. Two of them must stop with an error, and the third must
// finish with parts of its entries left out.
TEST_F(ExtendedDialect, ClassicStillRefusesOrDropsWhatItDid) {
  writeSource(kAreaA.source);
  engine::RunResult areaA = run("IN.CBL", "OUT.CBL", Dialect::Classic);
  EXPECT_EQ(areaA.end, engine::RunEnd::SourceError);
  EXPECT_EQ(areaA.errorLetter, 'J');

  // Replaces IN.CBL; without this call the next run would read the previous source again and
  // report its letter.
  writeSource(kIdentification.source);
  engine::RunResult noDivisions = run("IN.CBL", "OUT.CBL", Dialect::Classic);
  EXPECT_EQ(noDivisions.end, engine::RunEnd::SourceError);
  EXPECT_EQ(noDivisions.errorLetter, 'K');

  writeSource(kEntries.source);
  engine::RunResult entries = run("IN.CBL", "OUT.CBL", Dialect::Classic);
  EXPECT_EQ(entries.end, engine::RunEnd::Finished);
  const std::string output = e2e::readFile("OUT.CBL");
  // The phrases are searched in the raw output. "RELATIVE KEY" is looked for as a pair because
  // RELATIVE is also a word of the ORGANIZATION clause, and W-J is the second of the two index
  // names of W-ITEM.
  for (const char* dropped : {"RELATIVE KEY", "ALTERNATE RECORD KEY", "LINAGE", "VARYING", "GLOBAL", "W-J"})
    EXPECT_EQ(output.find(dropped), std::string::npos) << dropped;
}

}  // namespace
