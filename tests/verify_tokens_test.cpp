// The tokenizer of the no-loss check: what is a token, what is left out,
// and how continued literals, pictures and separators are cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verify/tokens.h"

namespace {

// Lines joined with LF; each line is given from column 1.
std::string source(const std::vector<std::string>& lines) {
  // Each line gets its own LF, the last one too, so a case never ends in an unfinished line.
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Drops the kind, line and columns of each token, so the table below compares texts and their
// order alone.
std::vector<std::string> texts(const std::string& bytes) {
  std::vector<std::string> out;
  for (const auto& t : verify::tokenize(bytes)) out.push_back(t.text);
  return out;
}

using Texts = std::vector<std::string>;

struct Case {
  const char* name;
  std::vector<std::string> lines;
  Texts expected;
};

// Every case holds whole source lines, so the columns matter: text starts in column 8, and a
// hyphen in column 7 continues the line before. The commas and semicolon between operands give no
// token, while a period that ends a sentence does. In "9(5).99." the first period belongs to the
// picture and only the last is a token.
TEST(VerifyTokens, CutsWordsLiteralsPicturesAndSeparators) {
  // Two cases depend on exact widths. 7 + 64 blanks put "A" in column 72, so the X's fill 73-80
  // and must vanish. In the continued literal the opening quote stands in column 20, ABC in 21-23,
  // 47 blanks in 24-70 and DE in 71-72. The blanks stay in the token, and the quote that reopens
  // the literal on the second line is dropped.
  const std::vector<Case> cases = {
      {"separator comma, semicolon and period",
       {"       PROCEDURE DIVISION.", "           MOVE A, B; C TO D."},
       {"PROCEDURE", "DIVISION", ".", "MOVE", "A", "B", "C", "TO", "D", "."}},
      {"numbers keep their point and sign",
       {"           COMPUTE X = -1.5 + .25 * Y."},
       {"COMPUTE", "X", "=", "-1.5", "+", ".25", "*", "Y", "."}},
      {"both quote kinds, doubled quotes, separators inside",
       {"           DISPLAY 'IT''S, A. B' \"SAY \"\"HI\"\"\"."},
       {"DISPLAY", "'IT''S, A. B'", "\"SAY \"\"HI\"\"\"", "."}},
      {"a literal with a prefix",
       {"           05 A PIC XX VALUE X'FF00'."},
       {"05", "A", "PIC", "XX", "VALUE", "X'FF00'", "."}},
      {"pictures are one word, parentheses included",
       {"           05 A PIC 9(5).99.", "           05 B PICTURE IS -ZZ,ZZ9.99, VALUE ZERO."},
       {"05", "A", "PIC", "9(5).99", ".", "05", "B", "PICTURE", "IS", "-ZZ,ZZ9.99", "VALUE", "ZERO", "."}},
      {"parentheses elsewhere are tokens",
       {"           MOVE A(I, 2) TO B (J)."},
       {"MOVE", "A", "(", "I", "2", ")", "TO", "B", "(", "J", ")", "."}},
      {"columns 1-6 and 73-80 are not text",
       {"000100     MOVE A TO B.                                                 PROGNAME"},
       {"MOVE", "A", "TO", "B", "."}},
      {"a word that ends in column 72 ends at the line end",
       {std::string(7, ' ') + std::string(64, ' ') + "A" + "XXXXXXXX", "           B."},
       {"A", "B", "."}},
      {"comment lines, blank lines, listing lines and floating comments are left out",
       {"      * MOVE X TO Y.", "      / PAGE", "", "           EJECT", "           SKIP2",
        "           MOVE A TO B. *> MOVE C TO D.", "       END-OF-SOURCE-LISTING."},
       {"MOVE", "A", "TO", "B", "."}},
      {"a continued literal is joined through column 72",
       {"           DISPLAY 'ABC" + std::string(47, ' ') + "DE",  // DE in columns 71-72
        "      -    'FG'."},
       {"DISPLAY", "'ABC" + std::string(47, ' ') + "DEFG'", "."}},
      {"a continued word is joined to its first part",
       {"           MOVE CUSTOMER-", "      -    NAME TO X."},
       {"MOVE", "CUSTOMER-NAME", "TO", "X", "."}},
      {"comment entries of the Identification Division are plain words",
       {"       IDENTIFICATION DIVISION.", "       AUTHOR. O'BRIEN (ACCOUNTS).", "       ENVIRONMENT DIVISION."},
       {"IDENTIFICATION", "DIVISION", ".", "AUTHOR", ".", "O'BRIEN", "(ACCOUNTS)", ".", "ENVIRONMENT", "DIVISION",
        "."}},
      {"an unterminated literal ends at its last character",
       {"           DISPLAY 'OPEN   ", "           STOP RUN."},
       {"DISPLAY", "'OPEN", "STOP", "RUN", "."}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(source(c.lines)), c.expected) << c.name;
}

TEST(VerifyTokens, ReadsRecordFilesAndKnowsWhereTokensStand) {
  // CR LF line ends, the Ctrl-Z end mark and the block padding after it.
  std::string bytes = "000010 PROCEDURE DIVISION.\r\n000020     MOVE 'A' TO B.\r\n\x1a";
  bytes += std::string(512 - bytes.size(), '\x1a');
  std::vector<verify::Token> tokens = verify::tokenize(bytes);
  // Four tokens come before 'A' (PROCEDURE, DIVISION, the period, MOVE) and three after it. A
  // larger count would mean that the padding gave tokens. ASSERT stops here because the lines
  // below index the vector.
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(tokens[4].text, "'A'");
  EXPECT_EQ(tokens[4].kind, verify::TokenKind::Literal);
  EXPECT_EQ(tokens[4].line, 2);
  EXPECT_EQ(tokens[4].column, 17);
  EXPECT_EQ(tokens[4].endColumn, 19);
  EXPECT_EQ(tokens[7].kind, verify::TokenKind::Period);

  // A continued literal starts on its first line and has no end column.
  std::vector<verify::Token> continued = verify::tokenize(source({"           DISPLAY 'AB", "      -    'CD'."}));
  ASSERT_EQ(continued.size(), 3u);
  EXPECT_EQ(continued[1].line, 1);
  EXPECT_EQ(continued[1].endColumn, 0);

  // CR LF, LF and a lone CR each end one line. The second CR LF in a row gives the empty fifth
  // line, and the last line end adds no further one.
  EXPECT_EQ(verify::sourceLines("A\r\nB\nC\rD\r\n\r\n"), (Texts{"A", "B", "C", "D", ""}));
}

TEST(VerifyTokens, AnyBytesGiveTokensWithoutFault) {
  // Arbitrary bytes: control characters, long lines, quotes left open, lone
  // continuation lines.
  std::string bytes;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. The arithmetic
  // is unsigned because it is meant to wrap.
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    char c = static_cast<char>((state >> 16) & 0xff);
    // The three replacements run in this order, so a later one wins: a byte picked for both LF and
    // '-' becomes '-'.
    if ((state >> 8) % 11 == 0) c = '\n';
    if ((state >> 9) % 13 == 0) c = '\'';
    if ((state >> 10) % 17 == 0) c = '-';
    bytes += c;
  }
  std::vector<verify::Token> tokens = verify::tokenize(bytes);
  // No texts can be expected from such input, only what holds for every token: it is not empty and
  // starts within columns 8 to 72.
  for (const auto& t : tokens) {
    EXPECT_FALSE(t.text.empty());
    EXPECT_GE(t.column, 8);
    EXPECT_LE(t.column, 72);
  }
}

}  // namespace
