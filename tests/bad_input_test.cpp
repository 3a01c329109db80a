// Bad input and file failures, end to end: each case runs a real program with
// a time limit and checks how the run ends (message, output, exit status).
// Nothing may crash, hang, or overwrite a file the run was not asked to write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::card;
using e2e::crlfLines;

// Small tables of our own, so these cases do not depend on the shipped ones.
std::string tableLine(const std::string& key, char code, const std::string& length) {
  std::string line = key;
  line.resize(20, ' ');
  return line + code + ' ' + length + "\r\n";
}

void writeTables(const std::string& folder) {
  e2e::writeFile(folder + "/INDENT1.VRT", tableLine(" IF ", '6', "04") + tableLine(" ELSE ", '2', "06") +
                                              tableLine(" MOVE ", '1', "06") +
                                              tableLine(" DISPLAY ", '1', "09"));
  e2e::writeFile(folder + "/INDENT2.VRT", "");
  e2e::writeFile(folder + "/LABELS.VRT", "Q1Q2Q3Q4Q5Q6Q7\r\nQ8Q9QAQBQCQDQE\r\n");
}

// Procedure-Division-only answers for zr611.
std::string procedureAnswers(const std::string& input, const std::string& output) {
  return "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\n" + input + "\n\n" + output + "\n\n";
}

struct Case {
  e2e::TempDir dir;
  Case() { writeTables(dir.path()); }
  e2e::RunResult run(const std::string& answers, int timeout = 20, long sizeLimit = 0,
                     const std::string& program = "zr611") {
    return e2e::runProgram(program, dir.path(), answers, timeout, sizeLimit);
  }
  std::vector<std::string> output(const std::string& name = "OUT.CBL") {
    return e2e::outputLines(e2e::readFile(dir.file(name)));
  }
};

bool endsWithFatal(const std::vector<std::string>& lines, char code) {
  return !lines.empty() && lines.back() == card(std::string("TERMINATING WITH ERROR ") + code);
}

std::vector<std::string> procedureProgram(const std::vector<std::string>& body) {
  std::vector<std::string> lines = {card("       PROCEDURE DIVISION.")};
  for (const auto& l : body) lines.push_back(card(l));
  return lines;
}

}  // namespace

TEST(BadInput, EmptyInputEndsWithFatalK) {
  Case c;
  e2e::writeFile(c.dir.file("IN.CBL"), "");
  auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"));
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.transcript.find("ZR611 Terminating With Error(s)."), std::string::npos) << r.transcript;
  EXPECT_TRUE(endsWithFatal(c.output(), 'K'));
}

TEST(BadInput, InputWithoutAnyLineEndIsNoLine) {
  Case c;
  e2e::writeFile(c.dir.file("IN.CBL"), "       IDENTIFICATION DIVISION.");
  auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_TRUE(endsWithFatal(c.output(), 'K'));
}

TEST(BadInput, BinaryGarbageNeitherCrashesNorHangs) {
  std::mt19937 random(611);
  for (int round = 0; round < 6; ++round) {
    Case c;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(random() & 0xFF);
    if (round % 2) bytes = crlfLines({card("       PROCEDURE DIVISION.")}) + bytes;
    e2e::writeFile(c.dir.file("IN.CBL"), bytes);
    std::string answers = round % 2 ? procedureAnswers("IN.CBL", "OUT.CBL") : e2e::defaultAnswers("IN.CBL", "OUT.CBL");
    auto r = c.run(answers, 20, 0, round % 3 ? "zr611" : "zr612");
    ASSERT_FALSE(r.timedOut) << "round " << round;
    EXPECT_TRUE(r.exitStatus == 0 || r.exitStatus == 1) << "round " << round << " status " << r.exitStatus
                                                        << "\n" << r.transcript;
    EXPECT_TRUE(e2e::fileExists(c.dir.file("OUT.CBL")));
  }
}

TEST(BadInput, HighBytesInCommentsAndLiteralsAreKept) {
  Case c;
  std::string high;
  for (int b = 0x80; b <= 0xFF; b += 9) high += static_cast<char>(b);
  e2e::writeFile(c.dir.file("IN.CBL"),
                 crlfLines(procedureProgram({"      * COMMENT " + high, "       MAIN.",
                                             "           DISPLAY '" + high + "'.", "           STOP RUN."})));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  std::string out = e2e::readFile(c.dir.file("OUT.CBL"));
  EXPECT_NE(out.find("* COMMENT " + high), std::string::npos);
  EXPECT_NE(out.find("'" + high + "'"), std::string::npos);
}

TEST(BadInput, LfOnlyLinesAreReadLineByLine) {
  Case c;
  std::string text;
  for (const auto& l : procedureProgram({"       MAIN.", "           DISPLAY 'HELLO'.", "           STOP RUN."}))
    text += l + "\n";
  e2e::writeFile(c.dir.file("IN.CBL"), text);
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  auto out = c.output();
  ASSERT_GE(out.size(), 3u);
  EXPECT_NE(e2e::readFile(c.dir.file("OUT.CBL")).find("DISPLAY 'HELLO'"), std::string::npos);
  EXPECT_NE(out.back().find("END-OF-SOURCE-LISTING."), std::string::npos);
}

TEST(BadInput, OneMegabyteLineKeepsItsFirstEightyColumns) {
  Case c;
  std::string longLine = "      * " + std::string(1 << 20, 'X');
  e2e::writeFile(c.dir.file("IN.CBL"), longLine + "\r\n");
  auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"), 30);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 1);
  auto out = c.output();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].substr(6, 66), ("* " + std::string(64, 'X')));
  EXPECT_TRUE(endsWithFatal(out, 'K'));
}

TEST(BadInput, DataEntryPastTheEntryBufferIsFatalL) {
  Case c;
  std::vector<std::string> lines = {card("       IDENTIFICATION DIVISION."), card("       DATA DIVISION."),
                                    card("       WORKING-STORAGE SECTION."), card("       01  BIG-ENTRY")};
  for (int i = 0; i < 200; ++i) lines.push_back(card("           VALUE-WORD-" + std::string(40, 'A' + i % 26)));
  lines.push_back(card("       PROCEDURE DIVISION."));
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(lines));
  auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_TRUE(endsWithFatal(c.output(), 'L'));
}

TEST(BadInput, StatementBatchPastItsBufferIsFatalM) {
  Case c;
  std::vector<std::string> body = {"       MAIN."};
  for (int i = 0; i < 220; ++i) body.push_back("           MOVE SOME-LONG-FIELD-NAME-" + std::to_string(i) + " TO ANOTHER-FIELD");
  body.push_back("           STOP RUN.");
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram(body)));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_TRUE(endsWithFatal(c.output(), 'M'));
}

TEST(BadInput, ParagraphNamesBeyondCapacityKeepTheirNames) {
  Case c;
  std::vector<std::string> body;
  for (int i = 1; i <= 3000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%04d", i);
    body.push_back(std::string("       ") + name + ".");
    body.push_back("           DISPLAY 'X'.");
  }
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram(body)));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 60);
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  std::string out = e2e::readFile(c.dir.file("OUT.CBL"));
  EXPECT_NE(out.find("TAG001."), std::string::npos);
  EXPECT_NE(out.find("TG2047."), std::string::npos);
  EXPECT_EQ(out.find("TG2048"), std::string::npos);
  EXPECT_NE(out.find("P2048."), std::string::npos);
  EXPECT_NE(out.find("P3000."), std::string::npos);
  EXPECT_EQ(out.find("P2047."), std::string::npos);
}

TEST(BadInput, OversizedTablesAndOddKeyLengths) {
  Case c;
  std::string table;
  for (int i = 0; i < 300; ++i) table += tableLine(" WORD" + std::to_string(i) + " ", '1', "08");
  table += tableLine(" MOVE ", '1', "00") + tableLine(" IF ", '6', "99");
  e2e::writeFile(c.dir.file("INDENT1.VRT"), table);
  e2e::writeFile(c.dir.file("INDENT2.VRT"), tableLine(" X", '1', "00") + tableLine(" Y", '4', "99"));
  e2e::writeFile(c.dir.file("IN.CBL"),
                 crlfLines(procedureProgram({"       MAIN.", "           IF A MOVE B TO C ELSE MOVE D TO E.",
                                             "           STOP RUN."})));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"));
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitStatus, 0) << r.transcript;
  auto out = c.output();
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out.back().find("END-OF-SOURCE-LISTING."), std::string::npos);
}

TEST(BadInput, InputThatCannotBeOpened) {
  for (const char* kind : {"missing", "directory", "unreadable"}) {
    Case c;
    if (std::string(kind) == "directory") std::filesystem::create_directory(c.dir.file("IN.CBL"));
    if (std::string(kind) == "unreadable") {
      if (geteuid() == 0) continue;  // root reads every file
      e2e::writeFile(c.dir.file("IN.CBL"), "x\r\n");
      std::filesystem::permissions(c.dir.file("IN.CBL"), std::filesystem::perms::none);
    }
    auto r = c.run(e2e::defaultAnswers("IN.CBL", "OUT.CBL"));
    EXPECT_EQ(r.exitStatus, 1) << kind;
    auto at = r.transcript.find("FILE1 Dataset Not Found\nProgram Terminated By WK305 (QSAM)");
    EXPECT_NE(at, std::string::npos) << kind << "\n" << r.transcript;
    EXPECT_FALSE(e2e::fileExists(c.dir.file("OUT.CBL"))) << kind;
  }
}

TEST(BadInput, OutputThatCannotBeCreated) {
  Case c;
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"           STOP RUN."})));
  auto r = c.run(procedureAnswers("IN.CBL", "NODIR/OUT.CBL"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.transcript.find("No Space For FILE3\nProgram Terminated By WK305 (QSAM)"), std::string::npos)
      << r.transcript;
}

TEST(BadInput, FileSizeLimitWhileWriting) {
  Case c;
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) lines.push_back(card("      * COMMENT LINE " + std::to_string(i)));
  lines.push_back(card("       PROCEDURE DIVISION."));
  e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(lines));
  auto r = c.run(procedureAnswers("IN.CBL", "OUT.CBL"), 20, 8192);
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.transcript.find("FILE3 PUT Out Of Space\nProgram Terminated By WK305 (QSAM)"), std::string::npos)
      << r.transcript;
}

TEST(BadInput, StandardInputClosedDuringTheDialog) {
  // Nothing typed at a question cancels (status 2); characters typed before
  // the end count as the answer ("IN" names a file that does not exist).
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 2}, {"PROG\n\n", 2}, {"PROG\n\n\n\n\n\n\n\n\n\nIN", 1}};
  for (const auto& [answers, status] : cases) {
    Case c;
    e2e::writeFile(c.dir.file("IN.CBL"), crlfLines(procedureProgram({"           STOP RUN."})));
    auto r = c.run(answers, 10);
    ASSERT_FALSE(r.timedOut) << answers;
    EXPECT_EQ(r.exitStatus, status) << answers << "\n" << r.transcript;
    EXPECT_FALSE(e2e::fileExists(c.dir.file("OUT.CBL")));
  }
}

TEST(BadInput, TwoRunsAtOnceInDifferentFolders) {
  Case a, b;
  std::vector<std::string> body;
  for (int i = 1; i <= 400; ++i) {
    body.push_back("       P" + std::to_string(1000 + i) + ".");
    body.push_back("           PERFORM P" + std::to_string(1000 + (i % 400) + 1) + ".");
  }
  std::string program = crlfLines(procedureProgram(body));
  e2e::writeFile(a.dir.file("IN.CBL"), program);
  e2e::writeFile(b.dir.file("IN.CBL"), program);
  e2e::RunResult ra, rb;
  std::thread first([&] { ra = a.run(procedureAnswers("IN.CBL", "OUT.CBL")); });
  std::thread second([&] { rb = b.run(procedureAnswers("IN.CBL", "OUT.CBL")); });
  first.join();
  second.join();
  EXPECT_EQ(ra.exitStatus, 0);
  EXPECT_EQ(rb.exitStatus, 0);
  EXPECT_EQ(e2e::readFile(a.dir.file("OUT.CBL")), e2e::readFile(b.dir.file("OUT.CBL")));
}

// One file of a run never overwrites another: each case names two files of
// the run alike; the input must come through byte for byte.
TEST(BadInput, OneFileOfARunNeverOverwritesAnother) {
  struct Naming {
    const char* label;
    std::string answers;
    const char* message;
  };
  std::string in = "IN.CBL";
  const std::vector<Naming> namings = {
      {"output as input", procedureAnswers(in, in), "FILE3 Dataset In Use"},
      {"work file as input", "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\nIN.CBL\nOUT.CBL\n\n",
       "FILE2 Dataset In Use"},
      {"work file as output", "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\nOUT.CBL\nOUT.CBL\n\n",
       "FILE2 Dataset In Use"},
      {"table as output", procedureAnswers(in, "INDENT1.VRT"), "FILE3 Dataset In Use"},
      {"report as input", "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\n\nOUT.CBL\nY\nIN.CBL\n",
       "FILE1 Dataset In Use"},
      {"report as output", "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\n\nOUT.CBL\nY\nOUT.CBL\n",
       "FILE1 Dataset In Use"},
      {"report as work file", "PROG\n\nY\n\nINDENT1.VRT\nINDENT2.VRT\nIN.CBL\nWORK.WRK\nOUT.CBL\nY\nWORK.WRK\n",
       "FILE1 Dataset In Use"},
  };
  for (const auto& naming : namings) {
    Case c;
    std::string source = crlfLines(procedureProgram({"       P1.", "           PERFORM P1.", "           STOP RUN."}));
    e2e::writeFile(c.dir.file("IN.CBL"), source);
    std::string table = e2e::readFile(c.dir.file("INDENT1.VRT"));
    auto r = c.run(naming.answers);
    ASSERT_FALSE(r.timedOut) << naming.label;
    EXPECT_EQ(r.exitStatus, 1) << naming.label << "\n" << r.transcript;
    EXPECT_NE(r.transcript.find(std::string(naming.message) + "\nProgram Terminated By WK305 (QSAM)"),
              std::string::npos)
        << naming.label << "\n" << r.transcript;
    EXPECT_EQ(e2e::readFile(c.dir.file("IN.CBL")), source) << naming.label;
    EXPECT_EQ(e2e::readFile(c.dir.file("INDENT1.VRT")), table) << naming.label;
  }
}
