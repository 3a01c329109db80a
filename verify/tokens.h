// Source tokens for the no-loss check: the one tokenizer that cuts both the
// original and the reformatted program into the words that are compared.
//
// A source file is read as card images (LF, CR LF or CR line ends; a Ctrl-Z
// end mark and whatever follows it, such as block padding, is not part of
// it).
// Only the text area counts: columns 1-6 and 73-80 are left out, and so are
// comment lines ("*" or "/" in column 7), blank lines, floating comments
// ("*>" to the end of the line), the listing-control lines EJECT and
// SKIP1/SKIP2/SKIP3 and the END-OF-SOURCE-LISTING. line.
//
// Tokens: words, nonnumeric literals (either quote, doubled quotes kept,
// prefixes such as X or N included, a literal continued on a line with "-"
// in column 7 joined into one token), the separator period, and the
// parentheses. A comma, semicolon or period followed by a blank (or by the
// end of the text area) is a separator; otherwise it belongs to its word,
// so 1.5 and -ZZ,ZZ9.99 are single words. The character-string after PIC
// or PICTURE [IS] is one word, parentheses included (9(5).99). A word
// continued on a "-" line is joined to its first part. In the
// Identification Division paragraphs are comment entries: quotes and
// parentheses there are ordinary characters.
//
// Promise to callers: any bytes give a token list; nothing is read outside
// the given text, and the tokens keep their text as written (case included).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verify {

enum class TokenKind { Word, Literal, Period, Open, Close };

struct Token {
  std::string text;
  TokenKind kind = TokenKind::Word;
  long line = 0;      // 1-based line of the token's first character
  int column = 0;     // 1-based column of its first character
  int endColumn = 0;  // column of its last character; 0 when it runs over lines
};

// The lines of a source file: CR LF, LF or CR ends removed, cut at a Ctrl-Z.
std::vector<std::string> sourceLines(std::string_view bytes);

std::vector<Token> tokenize(std::string_view bytes);

}  // namespace verify
