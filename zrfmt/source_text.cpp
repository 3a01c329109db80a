/*
 * Converts program text between a file's own line ends and the CR LF form the engine reads, and
 * finds defaults in that form. lineEndsOf looks at the original bytes, because prepareInput turns
 * every line end into CR LF; its result is what plainText needs to restore the style afterwards.
 * programIdName and dominantQuote split lines at CR LF only, so they expect the bytes prepareInput
 * built. No state is kept between calls.
 */
#include "zrfmt/source_text.h"

#include <cctype>
#include <vector>

namespace zrfmt {
namespace {

constexpr char kEndMark = '\x1a';
constexpr std::size_t kColumns = 80;

// The lines of CR LF text, without their line ends.
std::vector<std::string_view> crlfLines(std::string_view text) {
  // The views point into `text`, which must outlive them. A final CR LF adds no empty line:
  // "A\r\nB\r\n" gives A and B.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool isComment(std::string_view line) { return line.size() > 6 && (line[6] == '*' || line[6] == '/'); }

// Columns 8-72 of a line (what is shorter, as far as it goes).
std::string_view programText(std::string_view line) {
  if (line.size() <= 7) return {};
  // Index 7 is column 8, and 65 characters reach column 72, so the text in columns 73-80 is never
  // searched.
  return line.substr(7, 65);
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  // `at` must not exceed text.size(), or the unsigned subtraction wraps. `word` must be in upper
  // case, since only `text` is folded.
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

}  // namespace

LineEnds lineEndsOf(std::string_view bytes) {
  std::size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos || bytes[end] == '\n') return LineEnds::Lf;
  return end + 1 < bytes.size() && bytes[end + 1] == '\n' ? LineEnds::CrLf : LineEnds::Lf;
}

PreparedInput prepareInput(std::string_view bytes) {
  PreparedInput prepared;
  std::size_t textEnd = bytes.find(kEndMark);
  if (textEnd == std::string_view::npos) textEnd = bytes.size();
  long line = 1;
  std::string& out = prepared.engineBytes;
  out.reserve(textEnd + textEnd / 16 + 2);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < textEnd; ++i) {
    char ch = bytes[i];
    if (ch == '\r' || ch == '\n') {
      out += "\r\n";
      // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (ch == '\r' && i + 1 < textEnd && bytes[i + 1] == '\n') ++i;
      ++line;
      lineStart = out.size();
      continue;
    }
    if (ch == '\0') {
      prepared.error = "NUL byte in the text (not a source file)";
      prepared.errorLine = line;
      return prepared;
    }
    // The difference is the number of characters already on this line, so at 80 `ch` stands in
    // column 81. Blanks there are accepted and copied.
    if (out.size() - lineStart >= kColumns && ch != ' ') {
      prepared.error = "text beyond column 80";
      prepared.errorLine = line;
      return prepared;
    }
    out += ch;
  }
  if (out.size() > lineStart) out += "\r\n";
  for (std::size_t i = textEnd; i < bytes.size(); ++i) {
    if (bytes[i] != kEndMark && bytes[i] != '\0') {
      prepared.error = "text after the Ctrl-Z end mark";
      prepared.errorLine = line;
      return prepared;
    }
  }
  // Reached with empty text, for example when the file starts with the end mark; errorLine stays
  // 0.
  if (out.empty()) prepared.error = "holds no line";
  return prepared;
}

std::string plainText(std::string_view recordBytes, LineEnds ends) {
  std::size_t end = recordBytes.find(kEndMark);
  std::string_view text = recordBytes.substr(0, end);
  if (ends == LineEnds::CrLf) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::optional<std::string> programIdName(std::string_view engineBytes) {
  bool afterHeader = false;
  for (std::string_view line : crlfLines(engineBytes)) {
    if (isComment(line)) continue;
    std::string_view text = programText(line);
    std::size_t i = 0;
    if (!afterHeader) {
      std::size_t at = std::string_view::npos;
      for (std::size_t k = 0; k < text.size(); ++k) {
        bool wordStart = k == 0 || text[k - 1] == ' ';
        if (wordStart && startsWithNoCase(text, k, "PROGRAM-ID")) {
          at = k;
          break;
        }
      }
      if (at == std::string_view::npos) continue;
      // Stays set across lines, so a name missing here is looked for from column 8 of the
      // following non-comment lines.
      afterHeader = true;
      i = at + 10;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '.' || text[i] == ',')) ++i;
    if (i >= text.size()) continue;
    std::string name;
    if (text[i] == '\'' || text[i] == '"') {
      char quote = text[i++];
      while (i < text.size() && text[i] != quote) name += text[i++];
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '.' && text[i] != ',') name += text[i++];
    }
    // Only an empty quoted name gets here, as the unquoted branch starts on a character that is no
    // separator.
    if (name.empty()) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

char dominantQuote(std::string_view engineBytes) {
  long apostrophes = 0, quotes = 0;
  char open = 0;
  for (std::string_view line : crlfLines(engineBytes)) {
    if (isComment(line)) continue;
    bool continuation = line.size() > 6 && line[6] == '-';
    std::string_view text = programText(line);
    std::size_t i = 0;
    if (continuation && open) {
      // A continued literal resumes after its repeated quote, which is skipped so that the literal
      // is not counted twice. Without that quote the whole line is passed over and the literal
      // stays open.
      std::size_t q = text.find(open);
      i = q == std::string_view::npos ? text.size() : q + 1;
    } else if (!continuation) {
      // A literal left open ends with its line unless a continuation follows, so one stray quote
      // cannot invert the count for the rest of the program.
      open = 0;
    }
    for (; i < text.size(); ++i) {
      char ch = text[i];
      if (open) {
        if (ch != open) continue;
        if (i + 1 < text.size() && text[i + 1] == open)
          ++i;  // a doubled quote stays inside the literal
        else
          open = 0;
      } else if (ch == '\'' || ch == '"') {
        open = ch;
        // Counts opening quotes only: 'IT''S' adds one apostrophe.
        ++(ch == '"' ? quotes : apostrophes);
      }
    }
  }
  return quotes > apostrophes ? '"' : '\'';
}

}  // namespace zrfmt
