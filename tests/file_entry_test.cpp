// FD and SD entries: compacting of the entry text and clause recognition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_division/file_entry.h"
#include "tests/support/source_lines.h"

namespace {

// The entry text of an FD line and its further lines (a line that begins
// with "-" is a continuation line), compacted.
CompactedText compact(const std::vector<std::string>& lines) {
  CompactedText text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool continued = !lines[i].empty() && lines[i][0] == '-';
    CardImage card = cards::cardImage(continued ? lines[i].substr(1) : lines[i], continued ? '-' : ' ');
    if (i == 0) card.put(8, "   ");
    addEntryLine(text, card);
  }
  return text;
}

FileEntry recognise(const std::vector<std::string>& lines) {
  CompactedText text = compact(lines);
  FileEntry entry;
  recogniseFileEntry(text, entry);
  return entry;
}

template <std::size_t N>
std::string field(const char (&f)[N]) {
  std::string s(f, N);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The recognised fields in one line: name|record|kind|min|max|brec|bchar|label|mode
std::string summary(const FileEntry& e) {
  return field(e.fileName) + "|" + field(e.recordName) + "|" + field(e.recordKind) + "|" + field(e.minimumSize) + "|" +
         field(e.maximumSize) + "|" + field(e.blockRecords) + "|" + field(e.blockCharacters) + "|" + field(e.label) +
         "|" + field(e.recordingMode);
}

struct RecognitionCase {
  std::vector<std::string> lines;
  std::string expected;
};

TEST(FileEntryRecognition, ClauseGroupsTable) {
  const std::vector<RecognitionCase> cases = {
      {{"FD  IN-FILE RECORDING MODE IS F LABEL RECORDS ARE STANDARD",
        "    BLOCK CONTAINS 0 RECORDS RECORD CONTAINS 80 CHARACTERS", "    DATA RECORD IS REC-1."},
       "IN-FILE|REC-1||80||0||S|F"},
      {{"FD  F1 DATA RECORDS ARE REC-A REC-B."}, "F1|REC-A|||||||"},
      {{"FD  F1 LABEL RECORDS STANDARD."}, "F1|||||||S|"},
      {{"FD  F1 LABEL RECORD IS STANDARD."}, "F1|||||||S|"},
      {{"FD  F1 LABEL RECORD STANDARD."}, "F1|||||||S|"},
      {{"FD  F1 LABEL RECORD OMITTED."}, "F1|||||||O|"},
      {{"FD  F1 LABEL RECORDS ARE OMITTED."}, "F1|||||||O|"},
      {{"FD  F1 RECORD CONTAINS 80 TO 120 CHARACTERS."}, "F1|||80|120||||"},
      {{"FD  F1 RECORD CONTAINS 10000 TO 20000 CHARACTERS."}, "F1|||10000|20000||||"},
      {{"FD  F1 RECORD 132."}, "F1|||132|||||"},
      {{"FD  F1 BLOCK CONTAINS 800 CHARACTERS."}, "F1||||||800||"},
      {{"FD  F1 BLOCK CONTAINS 32760 CHARACTERS."}, "F1||||||3276||"},
      {{"FD  F1 BLOCK 10 RECORDS."}, "F1|||||10|||"},
      {{"FD  F1 BLOCK CONTAINS 1000 RECORDS."}, "F1||||||1000||"},
      {{"FD  PRINT-LINE RECORDING MODE F."}, "PRINT-LINE||||||||F"},
      {{"FD  RPT-FILE REPORT IS SALES-REPORT."}, "RPT-FILE|SALES-REPORT|R||||||"},
      {{"FD  RPT-FILE REPORTS ARE R1 R2."}, "RPT-FILE|R1|R||||||"},
      // Commas and semicolons go; the first occurrence of a clause wins.
      {{"FD  F1, RECORD CONTAINS 80; BLOCK 2 RECORDS, RECORD CONTAINS 90."}, "F1|||80||2|||"},
      // A period ends the text: what follows it is not used.
      {{"FD  F1 LABEL RECORDS ARE STANDARD. RECORDING MODE IS F."}, "F1|||||||S|"},
      // A period inside a literal does not.
      {{"FD  F1 VALUE OF FILE-ID IS 'IN.DAT' LABEL RECORDS STANDARD."}, "F1|||||||S|"},
      {{"FD  F1 VALUE OF FILE-ID IS \"IN.DAT\" RECORDING MODE V."}, "F1||||||||V"},
      // A form is found inside an unrecognised word.
      {{"FD  F1 XLABEL RECORDS ARE OMITTED."}, "F1|||||||O|"},
      // Unknown clauses are dropped.
      {{"FD  F1 CODE-SET IS ASCII LINAGE IS 60."}, "F1||||||||"},
  };
  for (const RecognitionCase& c : cases) {
    EXPECT_EQ(summary(recognise(c.lines)), c.expected) << c.lines[0];
  }
}

TEST(FileEntryRecognition, LongWordsKeepTheirFieldWidth) {
  FileEntry e =
      recognise({"FD  A-FILE-NAME-OF-THIRTY-TWO-CHARS", "    DATA RECORD IS A-RECORD-NAME-OF-THIRTY-THREE-C."});
  // The file name ends with its last character in the last position; the
  // record name keeps its first thirty characters.
  EXPECT_EQ(field(e.fileName), "A-FILE-NAME-OF-THIRTY-TWO-CHAS");
  EXPECT_EQ(field(e.recordName), "A-RECORD-NAME-OF-THIRTY-THREE-");
}

TEST(FileEntryCompacting, BlanksCommasAndTheEnd) {
  EXPECT_EQ(compact({"FD     A , B  ;C   D."}).text, "A  B C D");
  EXPECT_EQ(compact({"FD  A", "    B", "    C"}).text, "A B C");
  // The closing blank is added when the clauses are recognised.
  CompactedText text = compact({"FD  A B   "});
  FileEntry entry;
  recogniseFileEntry(text, entry);
  EXPECT_EQ(text.text, "A B  ");
}

TEST(FileEntryCompacting, ContinuedLiteralKeepsItsPeriod) {
  std::string first = "FD  F1 VALUE OF FILE-ID IS 'A";
  first.resize(65, 'X');  // the literal runs to column 72
  FileEntry e = recognise({first, "-   '.DAT' LABEL RECORD IS OMITTED. RECORDING MODE F."});
  EXPECT_EQ(field(e.label), "O");
  EXPECT_EQ(field(e.recordingMode), "");
}

TEST(FileEntryCompacting, EntryOfAnyLengthIsKeptWhole) {
  std::vector<std::string> lines = {"FD  BIG-FILE"};
  for (int i = 0; i < 400; ++i) lines.push_back("    VALUE OF DATA-ITEM-NUMBER IS 'SOME LITERAL TEXT HERE'");
  lines.push_back("    RECORD CONTAINS 80 CHARACTERS.");
  FileEntry e = recognise(lines);
  EXPECT_EQ(field(e.fileName), "BIG-FILE");
  EXPECT_EQ(field(e.minimumSize), "80");
}

TEST(FileEntryRecognition, ArbitraryTextNeverLeavesTheFields) {
  // Clause words, cut forms and stray characters in random order; every
  // field must stay within its width and the scan must end.
  const std::vector<std::string> words = {"DATA",
                                          "RECORD",
                                          "RECORDS",
                                          "IS",
                                          "ARE",
                                          "REPORT",
                                          "REPORTS",
                                          "CONTAINS",
                                          "TO",
                                          "BLOCK",
                                          "LABEL",
                                          "STANDARD",
                                          "OMITTED",
                                          "RECORDING",
                                          "MODE",
                                          "R",
                                          "'",
                                          "\"",
                                          ".",
                                          ",",
                                          ";",
                                          "12345678",
                                          "A-VERY-LONG-WORD-OF-FORTY-ONE-CHARACTERS-X"};
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines = {"FD "};
    for (int n = 0; n < 12; ++n) {
      std::string line = "    ";
      while (line.size() < 60) line += words[next() % words.size()] + std::string(next() % 3, ' ');
      lines.push_back(next() % 5 == 0 ? "-" + line : line);
    }
    FileEntry e = recognise(lines);
    EXPECT_LE(field(e.fileName).size(), 30u);
    EXPECT_LE(field(e.minimumSize).size(), 5u);
  }
}

}  // namespace
