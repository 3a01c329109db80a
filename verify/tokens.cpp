/*
 * Turns the bytes of a source file into one flat token list. sourceLines cuts the bytes into
 * lines, tokenize shapes each line into a card of fixed width, and one Scanner takes the cards in
 * order. The Scanner carries the open token and the literal, picture and division state from card
 * to card. A token at the end of a card can stay open until the next text card shows whether it is
 * continued, so end() has to run before the tokens are taken.
 */
#include "verify/tokens.h"

#include <cctype>

#include "files/card_image.h"

namespace verify {

namespace {

constexpr int kTextFirst = 8;  // first column of the text area
constexpr int kTextLast = 72;  // last column of the text area
constexpr int kIndicator = 7;

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The words of a text area, upper-cased, up to the first `count`.
std::vector<std::string> firstWords(std::string_view area, std::size_t count) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < count) {
    while (i < area.size() && area[i] == ' ') ++i;
    if (i == area.size()) break;
    std::size_t start = i;
    while (i < area.size() && area[i] != ' ') ++i;
    words.push_back(upper(area.substr(start, i - start)));
  }
  return words;
}

// Takes the word with or without one closing period, so EJECT and EJECT. both match, as does the
// DIVISION. of a header.
bool isWord(const std::string& word, std::string_view text) {
  return word == text || (word.size() == text.size() + 1 && word.back() == '.' &&
                          std::string_view(word).substr(0, text.size()) == text);
}

// A line that carries no program text: listing control and the end line the
// reformatter writes.
bool isListingLine(std::string_view area) {
  std::vector<std::string> words = firstWords(area, 2);
  if (words.empty()) return true;
  const std::string& w = words[0];
  if (isWord(w, "EJECT") || isWord(w, "SKIP1") || isWord(w, "SKIP2") || isWord(w, "SKIP3")) return true;
  return words.size() == 1 && w == "END-OF-SOURCE-LISTING.";
}

class Scanner {
 public:
  std::vector<Token> tokens;

  // The card must reach at least column 72. Comment, blank and listing cards return before
  // finishPending, so they may stand between a literal and its continuation without ending it.
  void line(long number, std::string_view card) {
    char indicator = card[kIndicator - 1];
    if (indicator == '*' || indicator == '/') return;
    std::string_view area = card.substr(kTextFirst - 1, kTextLast - kTextFirst + 1);
    if (isListingLine(area)) return;
    bool continuation = indicator == '-';
    if (!continuation) {
      finishPending();
      switchDivision(area);
    }
    lineNumber_ = number;
    std::size_t i = 0;
    if (continuation && inProgress_) {
      if (inLiteral_) {
        // A continued literal resumes after the first quote of its own kind on the card; what
        // stands before that quote is dropped. Without such a quote the open literal ends and the
        // card is scanned as fresh text from column 8.
        std::size_t q = area.find(quote_);
        if (q == std::string_view::npos) {
          finishPending();
        } else {
          i = q + 1;
          multiLine_ = true;
        }
      } else {
        std::size_t first = area.find_first_not_of(' ');
        i = first == std::string_view::npos ? area.size() : first;
        multiLine_ = true;
      }
    }
    scan(area, i);
  }

  void end() { finishPending(); }

 private:
  long lineNumber_ = 0;
  bool commentEntries_ = false;  // inside the Identification Division
  bool inProgress_ = false;
  bool inLiteral_ = false;
  bool multiLine_ = false;
  // Set by PIC or PICTURE and kept over a following IS; start copies it to pictureToken_ for the
  // token it opens.
  bool pictureNext_ = false;
  bool pictureToken_ = false;
  char quote_ = '\'';
  Token current_;
  int lastColumn_ = 0;

  void switchDivision(std::string_view area) {
    std::vector<std::string> words = firstWords(area, 2);
    if (words.size() < 2) return;
    const std::string& first = words[0];
    bool division = isWord(words[1], "DIVISION");
    if (division && (first == "IDENTIFICATION" || first == "ID")) {
      // The header line itself is ordinary text; what follows is not.
      pendingCommentEntries_ = true;
      return;
    }
    if ((division && (first == "ENVIRONMENT" || first == "DATA" || first == "PROCEDURE")) ||
        (first == "END" && isWord(words[1], "PROGRAM")))
      commentEntries_ = false;
  }
  bool pendingCommentEntries_ = false;

  void start(TokenKind kind, int column) {
    current_ = Token{};
    current_.kind = kind;
    current_.line = lineNumber_;
    current_.column = column;
    inProgress_ = true;
    multiLine_ = false;
    pictureToken_ = pictureNext_;
  }

  void push(Token token) {
    if (token.kind == TokenKind::Word) {
      std::string u = upper(token.text);
      if (u == "PIC" || u == "PICTURE")
        pictureNext_ = true;
      else if (!(pictureNext_ && u == "IS"))
        pictureNext_ = false;
    } else {
      pictureNext_ = false;
    }
    tokens.push_back(std::move(token));
  }

  void finish() {
    if (!inProgress_) return;
    current_.endColumn = multiLine_ ? 0 : lastColumn_;
    inProgress_ = false;
    inLiteral_ = false;
    push(std::move(current_));
  }

  // A token left open at the end of a line that no continuation line took
  // up: an unterminated literal ends at its last non-blank character.
  void finishPending() {
    if (!inProgress_) return;
    // An open literal has taken in the blanks up to column 72, which a continuation would need but
    // an unterminated literal does not. With 'AB opened in column 12 the text shrinks to three
    // characters and the last column becomes 12 + 3 - 1 = 14.
    if (inLiteral_) {
      std::size_t last = current_.text.find_last_not_of(' ');
      current_.text.erase(last + 1);
      if (!multiLine_) lastColumn_ = current_.column + static_cast<int>(current_.text.size()) - 1;
    }
    finish();
  }

  void single(TokenKind kind, char c, int column) {
    Token t;
    t.kind = kind;
    t.text = std::string(1, c);
    t.line = lineNumber_;
    t.column = column;
    t.endColumn = column;
    push(std::move(t));
  }

  void scan(std::string_view area, std::size_t i) {
    const std::size_t n = area.size();
    auto column = [](std::size_t at) { return static_cast<int>(at) + kTextFirst; };
    auto followedByBlank = [&](std::size_t at) { return at + 1 >= n || area[at + 1] == ' '; };
    while (i < n) {
      char c = area[i];
      if (inLiteral_) {
        current_.text += c;
        lastColumn_ = column(i);
        if (c == quote_) {
          // Both quotes of a pair are taken in one step, so the second cannot close the literal:
          // 'IT''S' is one token of seven characters.
          if (i + 1 < n && area[i + 1] == quote_) {
            current_.text += c;
            lastColumn_ = column(i + 1);
            i += 2;
            continue;
          }
          inLiteral_ = false;
        }
        ++i;
        continue;
      }
      if (c == ' ') {
        // The last word of a line stays open: a continuation line may go on
        // with it.
        if (area.find_first_not_of(' ', i) == std::string_view::npos) break;
        finish();
        ++i;
        continue;
      }
      // Starts a comment only between tokens; inside an open word the two characters are ordinary
      // text.
      if (c == '*' && !inProgress_ && i + 1 < n && area[i + 1] == '>') {
        i = n;  // floating comment
        break;
      }
      if (!commentEntries_ && (c == '\'' || c == '"')) {
        if (!inProgress_) start(TokenKind::Literal, column(i));
        // Changing the kind of a token that is already open keeps a prefix with its literal: X'1F'
        // starts as a Word at the X and becomes a Literal at the quote.
        current_.kind = TokenKind::Literal;
        current_.text += c;
        lastColumn_ = column(i);
        quote_ = c;
        inLiteral_ = true;
        ++i;
        continue;
      }
      if ((c == '.' || c == ',' || c == ';') && followedByBlank(i)) {
        finish();
        if (c == '.') single(TokenKind::Period, c, column(i));
        ++i;
        continue;
      }
      // In "PIC 9(5).99. " the parentheses join the picture word, and so does the first period,
      // because a digit follows it. The last period has a blank after it and was handled above as
      // a Period token.
      bool picture = inProgress_ ? pictureToken_ : pictureNext_;
      if (!commentEntries_ && !picture && (c == '(' || c == ')')) {
        finish();
        single(c == '(' ? TokenKind::Open : TokenKind::Close, c, column(i));
        ++i;
        continue;
      }
      if (!inProgress_) start(TokenKind::Word, column(i));
      current_.text += c;
      lastColumn_ = column(i);
      ++i;
    }
    // Left open, it would be joined with the text of a continuation card as if it were a word.
    if (!inLiteral_ && inProgress_ && current_.kind == TokenKind::Literal) {
      // A closed literal at the end of the line: done.
      finish();
    }
    if (pendingCommentEntries_) {
      finish();
      commentEntries_ = true;
      pendingCommentEntries_ = false;
    }
  }
};

}  // namespace

// Empty lines stay in the list as empty strings, so a line's position gives its number. A line end
// at the very end of the bytes adds no extra line.
std::vector<std::string> sourceLines(std::string_view bytes) {
  std::size_t stop = bytes.find('\x1a');
  if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(at));
      break;
    }
    lines.emplace_back(bytes.substr(at, end - at));
    // CR LF counts as one end: in A CR LF B the CR is at offset 1 and the next line starts at 3.
    at = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<Token> tokenize(std::string_view bytes) {
  Scanner scanner;
  long number = 0;
  for (const std::string& text : sourceLines(bytes)) {
    ++number;
    std::string card(kCardColumns, ' ');
    for (std::size_t i = 0; i < text.size() && i < card.size(); ++i) {
      // The cast below keeps bytes above 127 as text; as signed characters they would compare
      // lower than a blank.
      char c = text[i];
      // Control characters (a tab, NUL padding) count as blanks.
      card[i] = static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    scanner.line(number, card);
  }
  scanner.end();
  return std::move(scanner.tokens);
}

}  // namespace verify
