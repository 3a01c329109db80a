// Bad input and file failures, end to end: each case runs a real program with
// a time limit and checks how the run ends (console message, output content,
// exit status). Nothing may crash, hang, or overwrite a file the run was not
// asked to write; an input is always left byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::card;
using e2e::crlfLines;

const char* const kWk305 = "Program Terminated By WK305 (QSAM)";

// Small tables of our own, so these cases do not depend on the shipped ones.
std::string tableLine(const std::string& key, char code, const std::string& length) {
  return e2e::indentEntry(key, code, length) + "\r\n";
}

const std::string kPrimaryTable = tableLine(" IF ", '6', "04") + tableLine(" ELSE ", '2', "06") +
                                  tableLine(" MOVE ", '1', "06") + tableLine(" DISPLAY ", '1', "09");

void writeTables(const std::string& folder) {
  e2e::writeFile(folder + "/INDENT1.VRT", kPrimaryTable);
  e2e::writeFile(folder + "/INDENT2.VRT", "");
  e2e::writeFile(folder + "/LABELS.VRT", "Q1Q2Q3Q4Q5Q6Q7\r\nQ8Q9QAQBQCQDQE\r\n");
}

// Procedure-Division-only answers; the fourth answer is the B margin in zr611
// and the labels file in zr612 (both take their default here).
std::string procedureAnswers(const std::string& input, const std::string& output, const std::string& work = "",
                             const std::string& xref = "") {
  return "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\n" + input + "\n" + work + "\n" + output + "\n" + xref + "\n";
}

std::string title(const std::string& program) { return program == "zr612" ? "ZR612" : "ZR611"; }

struct Case {
  e2e::TempDir dir;
  Case() { writeTables(dir.path()); }
  e2e::RunResult run(const std::string& answers, int timeout = 20, long sizeLimit = 0,
                     const std::string& program = "zr611") {
    auto r = e2e::runProgram(program, dir.path(), answers, timeout, sizeLimit);
    EXPECT_FALSE(r.timedOut) << "time limit of " << timeout << " s reached";
    return r;
  }
  std::string bytes(const std::string& name = "OUT.CBL") { return e2e::readFile(dir.file(name)); }
  std::vector<std::string> output(const std::string& name = "OUT.CBL") { return e2e::outputLines(bytes(name)); }
};

// The last lines of the transcript, joined with LF.
std::string transcriptEnd(const e2e::RunResult& r, int lines) {
  std::string t = r.transcript;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  std::size_t at = t.size();
  for (int i = 0; i < lines && at != std::string::npos && at > 0; ++i) at = t.rfind('\n', at - 1);
  return at == std::string::npos ? t : t.substr(at + 1);
}

// A record-layer failure: the message and the WK305 line end the screen.
void expectFailure(const e2e::RunResult& r, const std::string& message, const std::string& label = "") {
  EXPECT_EQ(r.exitStatus, 1) << label;
  EXPECT_EQ(transcriptEnd(r, 2), message + "\n" + kWk305) << label << "\n" << r.transcript;
}

// A file closed by the layer: whole 80-column lines with CR LF, one Ctrl-Z.
bool wellFormed(const std::string& bytes) {
  if (bytes.size() % 82 != 1 || bytes.back() != '\x1a') return false;
  for (std::size_t at = 80; at + 1 < bytes.size(); at += 82)
    if (bytes[at] != '\r' || bytes[at + 1] != '\n') return false;
  return true;
}

std::vector<std::string> fatalEnd(const std::string& line, char code) {
  return {card(line), card(std::string("TERMINATING WITH ERROR ") + code)};
}

std::vector<std::string> lastLines(const std::vector<std::string>& lines, std::size_t n) {
  return {lines.end() - static_cast<long>(std::min(n, lines.size())), lines.end()};
}

std::vector<std::string> procedureProgram(const std::vector<std::string>& body) {
  std::vector<std::string> lines = {card("       PROCEDURE DIVISION.")};
  for (const auto& l : body) lines.push_back(card(l));
  return lines;
}

// A numbered output line: sequence number, text in columns 7-72, program name.
std::string numbered(int sequence, const std::string& text, const std::string& program = "PROG") {
  char number[8];
  std::snprintf(number, sizeof number, "%05d0", sequence);
  std::string line = card(std::string(number) + text);
  return line.substr(0, 72) + card(program).substr(0, 8);
}

}  // namespace

// --- Inputs with no line at all ------------------------------------------

TEST(BadInput, InputWithoutALineEndsWithFatalK) {
  // The data of a file ends at its first Ctrl-Z or zero byte; a last line
  // without CR is not delivered. No line read: the blank card comes out.
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"empty", ""},
      {"no line end", "       IDENTIFICATION DIVISION."},
      {"Ctrl-Z first", "\x1a" + crlfLines({card("       IDENTIFICATION DIVISION.")})},
      {"zero byte first", std::string(1, '\0') + crlfLines({card("       IDENTIFICATION DIVISION.")})},
  };
  for (const char* program : {"zr611", "zr612"}) {
    for (const auto& [label, bytes] : inputs) {
      Case c;
      e2e::writeFile(c.dir.file("IN.CBL"), bytes);
      auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"), 20, 0, program);
      EXPECT_EQ(r.exitStatus, 1) << program << " " << label;
      EXPECT_EQ(transcriptEnd(r, 1), title(program) + " Terminating With Error(s).") << program << " " << label;
      EXPECT_EQ(c.output(), fatalEnd("", 'K')) << program << " " << label;
      EXPECT_EQ(c.bytes("IN.CBL"), bytes) << program << " " << label;
    }
  }
}

// --- Garbage ----------------------------------------------------------------

TEST(BadInput, BinaryGarbageEndsConsistently) {
  // Whatever the bytes, the run ends within its time limit, and its exit
  // status, its last console message and the end of its output agree.
  std::mt19937 random(611);
  for (int round = 0; round < 12; ++round) {
    Case c;
    bool procedureOnly = round % 2;
    std::string program = round % 3 ? "zr611" : "zr612";
    std::string bytes;
    for (int i = 0; i < 30000; ++i) {
      auto b = static_cast<unsigned char>(random() & 0xFF);
      // From round 4 on no byte ends the data early, and lines are short.
      if (round >= 4 && (b == 0 || b == 0x1a)) b = ' ';
      if (round >= 4 && random() % 60 == 0) bytes += "\r\n";
      bytes += static_cast<char>(b);
    }
    if (procedureOnly) bytes = crlfLines({card("       PROCEDURE DIVISION.")}) + bytes;
    e2e::writeFile(c.dir.file("IN.CBL"), bytes);
    auto r = c.run(procedureOnly ? procedureAnswers("IN.CBL", "OUT.CBL") : e2e::defaultAnswers("IN.CBL", "OUT.CBL"), 20,
                   0, program);
    std::string label = "round " + std::to_string(round) + " " + program;
    std::string out = c.bytes();
    ASSERT_TRUE(wellFormed(out)) << label << "\n" << r.transcript;
    auto lines = c.output();
    ASSERT_FALSE(lines.empty()) << label;
    bool fatal = lines.back().rfind("TERMINATING WITH ERROR ", 0) == 0;
    bool listingEnd = lines.back() == numbered(static_cast<int>(lines.size()), " END-OF-SOURCE-LISTING.",
                                               procedureOnly ? "PROG" : "TESTPROG");
    EXPECT_TRUE(fatal || listingEnd) << label << "\n" << lines.back();
    bool errorBlock = out.find("*** ERROR ***") != std::string::npos;
    if (fatal || errorBlock) {
      EXPECT_EQ(r.exitStatus, 1) << label;
      EXPECT_EQ(transcriptEnd(r, 1), title(program) + " Terminating With Error(s).") << label;
    } else {
      EXPECT_EQ(r.exitStatus, 0) << label;
      EXPECT_EQ(transcriptEnd(r, 1), title(program) + " Finished.") << label;
    }
    EXPECT_EQ(c.bytes("IN.CBL"), bytes) << label;
    if (!fatal) {
      EXPECT_FALSE(e2e::fileExists(c.dir.file("REWRITE.WRK"))) << label;
    }
  }
}

TEST(BadInput, HighBytesInCommentsAndLiteralsAreKept) {
  std::string high;
  for (int b = 0x80; b <= 0xFF; b += 9) high += static_cast<char>(b);  // 15 bytes
  {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"),
                   crlfLines(procedureProgram({"      * COMMENT " + high, "       MAIN.",
                                               "           DISPLAY '" + high + "'.", "           STOP RUN."})));
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    auto out = c.output();
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[4], numbered(5, "* COMMENT " + high));
    EXPECT_EQ(out[5], numbered(6, " TAG001. DISPLAY '" + high + "'."));
    EXPECT_EQ(out.back(), numbered(9, " END-OF-SOURCE-LISTING."));
  }
  {
    // A whole program: comment before the header, a VALUE literal.
    Case c;
    e2e::writeFile(
        c.dir.file("IN.CBL"),
        crlfLines({card("      * " + high), card("       IDENTIFICATION DIVISION."), card("       DATA DIVISION."),
                   card("       WORKING-STORAGE SECTION."), card("       01  W PIC X(15) VALUE '" + high + "'."),
                   card("       PROCEDURE DIVISION."), card("           STOP RUN.")}));
    auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"));
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    std::string out = c.bytes();
    EXPECT_EQ(out.substr(0, 82), numbered(1, "* " + high, "TESTPROG") + "\r\n");
    EXPECT_NE(out.find("VALUE '" + high + "'."), std::string::npos) << out;
  }
}

// --- Line ends and long lines --------------------------------------------

TEST(BadInput, LfOnlyAndMixedLineEndsReadAsCrLf) {
  auto lines =
      procedureProgram({"       MAIN.", "           DISPLAY 'HELLO'.", "      * NOTE THIS", "           STOP RUN."});
  std::string crlf = crlfLines(lines), lf, mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lf += lines[i] + "\n";
    mixed += lines[i] + (i % 2 ? "\n" : "\r\n");
  }
  std::string expected;
  {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), crlf);
    EXPECT_EQ(c.run(procedureAnswers("IN.CBL", "OUT.CBL")).exitStatus, 0);
    expected = c.bytes();
    EXPECT_NE(expected.find("END-OF-SOURCE-LISTING."), std::string::npos);
  }
  for (const std::string& text : {lf, mixed}) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), text);
    EXPECT_EQ(c.run(procedureAnswers("IN.CBL", "OUT.CBL")).exitStatus, 0);
    EXPECT_EQ(c.bytes(), expected);
  }
}

TEST(BadInput, OneMegabyteLineKeepsItsFirstEightyColumns) {
  const std::string megabyte(1 << 20, 'X');
  {
    // The only line: copied through, then the end of input before the header.
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), "      * " + megabyte + "\r\n");
    auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"), 30);
    EXPECT_EQ(r.exitStatus, 1);
    std::vector<std::string> expected = {numbered(1, "* " + std::string(64, 'X'), "TESTPROG")};
    for (const auto& l : fatalEnd("      * " + std::string(72, 'X'), 'K')) expected.push_back(l);
    EXPECT_EQ(c.output(), expected);
  }
  {
    // In the middle of a program: the lines after it are read as usual.
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"      * " + megabyte, "           STOP RUN."})));
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 30);
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    auto out = c.output();
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[4], numbered(5, "* " + std::string(64, 'X')));
    EXPECT_EQ(out[5], numbered(6, "     STOP RUN."));
    EXPECT_EQ(out[7], numbered(8, " END-OF-SOURCE-LISTING."));
  }
}

// --- Buffer limits -------------------------------------------------------

TEST(BadInput, DataEntryPastTheEntryBufferIsFatalL) {
  // "01 BIG-ENTRY" gathers 12 characters, each further line 52 (a blank and
  // 51): the 193rd line takes the entry to 10048, the 194th is refused.
  for (const char* program : {"zr611", "zr612"}) {
    Case c;
    std::vector<std::string> lines = {card("       IDENTIFICATION DIVISION."), card("       DATA DIVISION."),
                                      card("       WORKING-STORAGE SECTION."), card("       01  BIG-ENTRY")};
    for (int i = 0; i < 200; ++i)
      lines.push_back(card("           VALUE-WORD-" + std::string(40, static_cast<char>('A' + i % 26))));
    lines.push_back(card("       PROCEDURE DIVISION."));
    std::string source = crlfLines(lines);
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"), 20, 0, program);
    EXPECT_EQ(r.exitStatus, 1) << program;
    EXPECT_EQ(transcriptEnd(r, 1), title(program) + " Terminating With Error(s).");
    EXPECT_EQ(lastLines(c.output(), 2), fatalEnd("           VALUE-WORD-" + std::string(40, 'A' + 193 % 26), 'L'))
        << program;
    EXPECT_EQ(c.bytes("IN.CBL"), source);
  }
}

TEST(BadInput, StatementBatchPastItsBufferIsFatalM) {
  // Pass 2 works from the work file: the line in hand is the last one read.
  Case c;
  std::vector<std::string> body = {"       MAIN."};
  for (int i = 0; i < 220; ++i)
    body.push_back("           MOVE SOME-LONG-FIELD-NAME-" + std::to_string(i) + " TO ANOTHER-FIELD");
  body.push_back("           STOP RUN.");
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram(body)));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(transcriptEnd(r, 1), "ZR611 Terminating With Error(s).");
  auto out = c.output();
  EXPECT_EQ(lastLines(out, 2), fatalEnd("           STOP RUN.", 'M'));
  EXPECT_EQ(c.bytes().find("END-OF-SOURCE-LISTING."), std::string::npos);
}

TEST(BadInput, LabelsLongerThanTheNamesTheyReplace) {
  // A statement of almost 10000 characters that names one-character
  // paragraphs: relabelled, it grows to about three times its size.
  Case c;
  std::vector<std::string> body = {"       A.", "       B."};
  for (int i = 0; i < 160; ++i) body.push_back("           " + std::string(30, ' ') + "PERFORM A B A B A B A B A B A");
  body.push_back("           STOP RUN.");
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram(body)));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  std::string out = c.bytes();
  EXPECT_TRUE(wellFormed(out));
  EXPECT_NE(out.find("PERFORM TAG001 TAG002 TAG001"), std::string::npos);
  EXPECT_NE(out.find("END-OF-SOURCE-LISTING."), std::string::npos);
}

TEST(BadInput, ParagraphNamesBeyondCapacityKeepTheirNames) {
  // zr611 registers 2047 short names, zr612 900 (the labels file has more
  // codes than that). Every later name keeps its name, and so do references.
  std::vector<std::string> body;
  for (int i = 1; i <= 3000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%04d", i);
    body.push_back(std::string("       ") + name + ".");
    body.push_back("           PERFORM P0005 P2500.");
  }
  std::string source = crlfLines(procedureProgram(body));
  {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "XREF.LST\n", 60);
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    // The report lists the 2047 registered names, nothing of the others.
    auto report = c.output("XREF.LST");
    ASSERT_EQ(report.size(), 2047u);
    EXPECT_EQ(report.front(), "P0001   TAG001    TAG001 P0001  ");
    EXPECT_EQ(report[999], "P1000   TG1000    TG1000 P1000  ");
    EXPECT_EQ(report.back(), "P2047   TG2047    TG2047 P2047  ");
    auto out = c.output();
    ASSERT_GT(out.size(), 5u);
    EXPECT_EQ(out[4], numbered(5, " TAG001. PERFORM TAG005 P2500."));
    std::string text = c.bytes();
    EXPECT_NE(text.find(" TG2047. PERFORM TAG005 P2500."), std::string::npos);
    EXPECT_EQ(text.find("TG2048"), std::string::npos);
    EXPECT_EQ(text.find("P2047."), std::string::npos);
    EXPECT_NE(text.find("0 P2048.    "), std::string::npos);
    EXPECT_NE(text.find("0 P3000.    "), std::string::npos);
    EXPECT_EQ(out.back(), numbered(static_cast<int>(out.size()), " END-OF-SOURCE-LISTING."));
  }
  {
    Case c;
    std::string labels;
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 1100; ++i) {  // 1100 codes, more than the table's 1024
      labels += std::string{digits[i / 36], digits[i % 36]};
      if (i % 7 == 6) labels += "\r\n";
    }
    e2e::writeFile(c.dir.file("LABELS.VRT"), labels + "\r\n");
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 60, 0, "zr612");
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    auto out = c.output();
    ASSERT_GT(out.size(), 5u);
    EXPECT_EQ(out[4], numbered(5, " AA. PERFORM AE P2500."));
    std::string text = c.bytes();
    EXPECT_NE(text.find(" Y9. PERFORM AE P2500."), std::string::npos);  // the 900th code
    EXPECT_EQ(text.find("ZA."), std::string::npos);
    EXPECT_NE(text.find("0 P0901.    "), std::string::npos);
    EXPECT_EQ(text.find("P0900."), std::string::npos);
  }
}

TEST(BadInput, OversizedTablesAndOddKeyLengths) {
  // An indent table of 300 entries loads its first 255; the rest is ignored.
  std::string first255;
  for (int i = 0; i < 253; ++i) first255 += tableLine(" WORD" + std::to_string(i) + " ", '1', "08");
  first255 += tableLine(" IF ", '6', "04") + tableLine(" MOVE ", '1', "06");
  std::string rest;
  for (int i = 0; i < 45; ++i) rest += tableLine(" ELSE ", '2', "06");
  auto program = crlfLines(
      procedureProgram({"       MAIN.", "           IF A MOVE B TO C ELSE MOVE D TO E.", "           STOP RUN."}));
  std::string expected;
  for (const std::string& table : {first255, first255 + rest}) {
    Case c;
    e2e::writeFile(c.dir.file("INDENT1.VRT"), table);
    e2e::writeFile(c.dir.file("IN.CBL"), program);
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
    EXPECT_EQ(r.exitStatus, 0) << r.transcript;
    EXPECT_EQ(transcriptEnd(r, 1), "ZR611 Finished.");
    auto out = c.output();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), numbered(static_cast<int>(out.size()), " END-OF-SOURCE-LISTING."));
    if (expected.empty()) {
      expected = c.bytes();
    } else {
      EXPECT_EQ(c.bytes(), expected) << "entries after the 255th changed the layout";
    }
  }
  // Key length 99 compares the whole 20-character key (" IF" and 17 blanks
  // never match); 00 compares one character ("Q" matches after every Q).
  Case c;
  e2e::writeFile(c.dir.file("INDENT1.VRT"), tableLine(" IF", '6', "99") + tableLine("Q", '4', "00") +
                                                tableLine(" MOVE ", '1', "06") + tableLine(" IF ", '6', "04"));
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"       MAIN.", "           IF A MOVE QQ TO C."})));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  auto out = c.output();
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(out.begin() + 4, out.end() - 2),
            (std::vector<std::string>{numbered(5, " TAG001. IF A"), numbered(6, "         MOVE Q"),
                                      numbered(7, "             Q"), numbered(8, "             TO C.")}));
}

// --- Files that cannot be opened, created or written --------------------

TEST(BadInput, InputOrTableThatCannotBeOpened) {
  struct Setup {
    const char* label;
    const char* file;  // the file to spoil
    const char* how;
    const char* program;
  };
  const std::vector<Setup> setups = {
      {"missing input", "IN.CBL", "missing", "zr611"},
      {"input is a directory", "IN.CBL", "directory", "zr611"},
      {"input is a pipe", "IN.CBL", "fifo", "zr611"},
      {"input is a link to a device", "IN.CBL", "device", "zr611"},
      {"unreadable input", "IN.CBL", "unreadable", "zr611"},
      {"missing primary table", "INDENT1.VRT", "missing", "zr611"},
      {"auxiliary table is a directory", "INDENT2.VRT", "directory", "zr612"},
      {"missing labels file", "LABELS.VRT", "missing", "zr612"},
      {"labels file is a pipe", "LABELS.VRT", "fifo", "zr612"},
  };
  for (const auto& s : setups) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"           STOP RUN."})));
    std::string path = c.dir.file(s.file);
    std::string how = s.how;
    std::filesystem::remove(path);
    if (how == "directory") std::filesystem::create_directory(path);
    if (how == "device") std::filesystem::create_symlink("/dev/zero", path);
    if (how == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    if (how == "unreadable") {
      e2e::writeFile(path, "x\r\n");
      std::filesystem::permissions(path, std::filesystem::perms::none);
    }
    // Root opens every file: the unreadable case then runs as nobody.
    const std::string answers = procedureAnswers("IN.CBL", "OUT.CBL");
    auto r = how == "unreadable" ? e2e::runProgramAsNobody(s.program, c.dir.path(), answers, 10)
                                 : c.run(answers, 10, 0, s.program);
    expectFailure(r, "FILE1 Dataset Not Found", s.label);
    EXPECT_FALSE(e2e::fileExists(c.dir.file("OUT.CBL"))) << s.label;
  }
}

TEST(BadInput, OutputThatCannotBeCreated) {
  for (const char* how : {"no folder", "directory", "fifo", "device"}) {
    Case c;
    std::string source = crlfLines(procedureProgram({"           STOP RUN."}));
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    std::string output = "OUT.CBL";
    if (std::string(how) == "no folder") output = "NODIR/OUT.CBL";
    if (std::string(how) == "directory") std::filesystem::create_directory(c.dir.file(output));
    if (std::string(how) == "device") std::filesystem::create_symlink("/dev/null", c.dir.file(output));
    if (std::string(how) == "fifo") {
      ASSERT_EQ(mkfifo(c.dir.file(output).c_str(), 0600), 0);
    }
    auto r = c.run(procedureAnswers("IN.CBL", output), 10);
    expectFailure(r, "No Space For FILE3", how);
    EXPECT_EQ(c.bytes("IN.CBL"), source) << how;
  }
}

TEST(BadInput, WorkFileOrReportThatCannotBeCreated) {
  std::string source = crlfLines(procedureProgram({"       P1.", "           STOP RUN."}));
  {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    expectFailure(c.run(procedureAnswers("IN.CBL", "OUT.CBL", "NODIR/W.WRK"), 10), "No Space For FILE2");
    EXPECT_EQ(c.bytes("IN.CBL"), source);
  }
  {
    // The report comes after the output is closed: the output stays whole.
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    expectFailure(c.run(procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "NODIR/X.LST\n", 10), "No Space For FILE1");
    auto out = c.output();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), numbered(static_cast<int>(out.size()), " END-OF-SOURCE-LISTING."));
    EXPECT_EQ(c.bytes("IN.CBL"), source);
  }
}

TEST(BadInput, FileSizeLimitWhileWriting) {
  // The output reaches the limit first; in the second case the work file
  // does (the output gets its lines only in pass 2). Nothing is flushed:
  // the output holds whole blocks written before the failure.
  {
    Case c;
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) lines.push_back(card("      * COMMENT LINE " + std::to_string(i)));
    lines.push_back(card("       PROCEDURE DIVISION."));
    std::string source = crlfLines(lines);
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 20, 8192);
    expectFailure(r, "FILE3 PUT Out Of Space");
    std::string out = c.bytes();
    EXPECT_EQ(out.size(), 8192u);
    EXPECT_EQ(out.substr(0, 82), numbered(1, "* COMMENT LINE 0") + "\r\n");
    EXPECT_EQ(c.bytes("IN.CBL"), source);
  }
  {
    Case c;
    std::vector<std::string> body = {"       MAIN."};
    for (int i = 0; i < 200; ++i) body.push_back("           DISPLAY 'LINE " + std::to_string(i) + "'.");
    e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram(body)));
    auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 20, 8192);
    expectFailure(r, "FILE2 PUT Out Of Space");
    EXPECT_EQ(c.bytes("REWRITE.WRK").size(), 8192u);
    EXPECT_EQ(c.bytes().size(), 0u);  // its first lines were still in the block buffer
  }
}

// --- The keyboard ends early ---------------------------------------------

TEST(BadInput, StandardInputClosedBeforeTheDialogEnds) {
  // Nothing typed at a question cancels (status 2, no output); characters
  // typed before the end count as the answer ("IN" names a missing file);
  // the margin question asked again after a bad answer cancels too.
  struct Ending {
    std::string answers;
    int status;
    std::string last;
  };
  const std::vector<Ending> endings = {
      {"", 2, "ZR611 Finished."},
      {"PROG\n\n", 2, "ZR611 Finished."},
      {"PROG\n\n\n\n\n\n99\n", 2, "ZR611 Finished."},
      {"PROG\n\n\n\n\n\n\n\n\n\nIN", 1, kWk305},
      {"PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\n\n", 2, "ZR611 Finished."},
  };
  for (const auto& e : endings) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"           STOP RUN."})));
    auto r = c.run(e.answers, 10);
    EXPECT_EQ(r.exitStatus, e.status) << e.answers << "\n" << r.transcript;
    EXPECT_EQ(transcriptEnd(r, 1), e.last) << e.answers;
    EXPECT_FALSE(e2e::fileExists(c.dir.file("OUT.CBL"))) << e.answers;
  }
  // At the XREF file name, after the run: no report, the work file erased,
  // and the run counts as finished.
  Case c;
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"       P1.", "           STOP RUN."})));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL", "", "Y"), 10);
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  EXPECT_EQ(transcriptEnd(r, 2), "Specify XREF File DSNAME:\nZR611 Finished.");
  EXPECT_FALSE(e2e::fileExists(c.dir.file("REWRITE.WRK")));
  EXPECT_NE(c.bytes().find("END-OF-SOURCE-LISTING."), std::string::npos);
}

TEST(BadInput, ClosedStandardOutputLeavesEveryFileAlone) {
  // Started with standard output (or error) closed, the program still
  // writes its screen nowhere but there: a file it opens never takes the
  // place of a standard descriptor. The input and the tables stay byte for
  // byte, and the output is that of a run with every descriptor open.
  const std::string source =
      crlfLines(procedureProgram({"       P1.", "           PERFORM P1.", "           STOP RUN."}));
  for (const char* program : {"zr611", "zr612"}) {
    Case open;
    e2e::writeFile(open.dir.file("IN.CBL"), source);
    ASSERT_EQ(open.run(procedureAnswers("IN.CBL", "OUT.CBL"), 20, 0, program).exitStatus, 0);
    const std::string expected = open.bytes();
    for (const char* redirection : {">&-", ">&- 2>&-"}) {
      Case c;
      e2e::writeFile(c.dir.file("IN.CBL"), source);
      std::vector<std::pair<std::string, std::string>> inputs = {{"IN.CBL", source}};
      for (const char* table : {"INDENT1.VRT", "INDENT2.VRT", "LABELS.VRT"}) inputs.push_back({table, c.bytes(table)});
      e2e::writeFile(c.dir.file("ANSWERS"), procedureAnswers("IN.CBL", "OUT.CBL"));
      const std::string command =
          "cd '" + c.dir.path() + "' && exec '" + ZR_BINARY_DIR + "/" + program + "' <ANSWERS " + redirection;
      const int status = std::system(command.c_str());
      const std::string label = std::string(program) + " " + redirection;
      ASSERT_TRUE(WIFEXITED(status)) << label;
      EXPECT_EQ(WEXITSTATUS(status), 0) << label;
      for (const auto& [name, bytes] : inputs) EXPECT_EQ(c.bytes(name), bytes) << label << ": " << name;
      EXPECT_EQ(c.bytes(), expected) << label;
    }
  }
}

// --- Runs side by side ---------------------------------------------------

TEST(BadInput, TwoRunsAtOnceInDifferentFolders) {
  // Each run keeps to its own folder (the default work file name included):
  // two different programs run at once give what each gives alone.
  auto programOf = [](int shift) {
    std::vector<std::string> body;
    for (int i = 1; i <= 400; ++i) {
      body.push_back("       P" + std::to_string(1000 + i) + ".");
      body.push_back("           PERFORM P" + std::to_string(1000 + (i + shift) % 400 + 1) + ".");
    }
    return crlfLines(procedureProgram(body));
  };
  std::string alone[2];
  for (int k = 0; k < 2; ++k) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), programOf(k * 7));
    EXPECT_EQ(c.run(procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "XREF.LST\n").exitStatus, 0);
    alone[k] = c.bytes() + c.bytes("XREF.LST");
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    Case a, b;
    e2e::writeFile(a.dir.file("IN.CBL"), programOf(0));
    e2e::writeFile(b.dir.file("IN.CBL"), programOf(7));
    e2e::RunResult ra, rb;
    std::string answers = procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "XREF.LST\n";
    std::thread first([&] { ra = a.run(answers); });
    std::thread second([&] { rb = b.run(answers); });
    first.join();
    second.join();
    EXPECT_EQ(ra.exitStatus, 0);
    EXPECT_EQ(rb.exitStatus, 0);
    EXPECT_EQ(a.bytes() + a.bytes("XREF.LST"), alone[0]);
    EXPECT_EQ(b.bytes() + b.bytes("XREF.LST"), alone[1]);
    EXPECT_FALSE(e2e::fileExists(a.dir.file("REWRITE.WRK")));
    EXPECT_FALSE(e2e::fileExists(b.dir.file("REWRITE.WRK")));
  }
}

// --- One file of a run never overwrites another --------------------------

TEST(BadInput, OneFileOfARunNeverOverwritesAnother) {
  // Each case names two files of the run alike. The run ends with
  // "FILEn Dataset In Use" at the OPEN of the second; every input comes
  // through byte for byte, and an output already finished stays as it was.
  struct Naming {
    const char* label;
    std::string answers;
    const char* message;
    const char* program;
  };
  const std::vector<Naming> namings = {
      {"output as input", procedureAnswers("IN.CBL", "IN.CBL"), "FILE3 Dataset In Use", "zr611"},
      {"output as input, through a link", procedureAnswers("IN.CBL", "LINK.CBL"), "FILE3 Dataset In Use", "zr611"},
      {"output as input, another drive", procedureAnswers("IN.CBL", "B:IN.CBL"), "FILE3 Dataset In Use", "zr612"},
      {"work file as input", procedureAnswers("IN.CBL", "OUT.CBL", "IN.CBL"), "FILE2 Dataset In Use", "zr611"},
      {"work file as output", procedureAnswers("IN.CBL", "OUT.CBL", "OUT.CBL"), "FILE2 Dataset In Use", "zr611"},
      {"work file as table", procedureAnswers("IN.CBL", "OUT.CBL", "INDENT2.VRT"), "FILE2 Dataset In Use", "zr612"},
      {"primary table as output", procedureAnswers("IN.CBL", "INDENT1.VRT"), "FILE3 Dataset In Use", "zr611"},
      {"auxiliary table as output", procedureAnswers("IN.CBL", "INDENT2.VRT"), "FILE3 Dataset In Use", "zr612"},
      {"labels file as output", procedureAnswers("IN.CBL", "LABELS.VRT"), "FILE3 Dataset In Use", "zr612"},
      {"report as input", procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "IN.CBL\n", "FILE1 Dataset In Use", "zr611"},
      {"report as output", procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "OUT.CBL\n", "FILE1 Dataset In Use",
       "zr611"},
      {"report as work file", procedureAnswers("IN.CBL", "OUT.CBL", "WORK.WRK", "Y") + "WORK.WRK\n",
       "FILE1 Dataset In Use", "zr612"},
      {"report as table", procedureAnswers("IN.CBL", "OUT.CBL", "", "Y") + "INDENT1.VRT\n", "FILE1 Dataset In Use",
       "zr611"},
  };
  std::string source = crlfLines(procedureProgram({"       P1.", "           PERFORM P1.", "           STOP RUN."}));
  std::string finished[2];  // the output of a clean run, zr611 and zr612
  for (int k = 0; k < 2; ++k) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    EXPECT_EQ(c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 20, 0, k ? "zr612" : "zr611").exitStatus, 0);
    finished[k] = c.bytes();
  }
  for (const auto& naming : namings) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    std::filesystem::create_symlink("IN.CBL", c.dir.file("LINK.CBL"));
    std::vector<std::pair<std::string, std::string>> inputs = {{"IN.CBL", source}};
    for (const char* table : {"INDENT1.VRT", "INDENT2.VRT", "LABELS.VRT"}) inputs.push_back({table, c.bytes(table)});
    auto r = c.run(naming.answers, 20, 0, naming.program);
    expectFailure(r, naming.message, naming.label);
    for (const auto& [name, bytes] : inputs) EXPECT_EQ(c.bytes(name), bytes) << naming.label << ": " << name;
    if (std::string(naming.label).rfind("report", 0) == 0) {
      EXPECT_EQ(c.bytes(), finished[std::string(naming.program) == "zr612"]) << naming.label;
    }
  }
}
