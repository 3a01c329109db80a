// Source text as zrfmt hands it to the engine and gives it back: line-end
// style, the bytes the engine reads, the output converted back to the
// input's line ends, and what zrfmt reads from a program by default (the
// PROGRAM-ID name, the quote that opens more literals).
//
// Promise to callers: pure functions over byte strings; nothing here
// touches files. prepareInput refuses (with a message) every input whose
// text the engine would silently lose, instead of handing it over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zrfmt {

enum class LineEnds { Lf, CrLf };

// The style of a file's first line end (CR LF, or LF for a bare LF or CR);
// a file without any line end counts as LF.
LineEnds lineEndsOf(std::string_view bytes);

struct PreparedInput {
  std::string engineBytes;  // every line ended by CR LF, as the record layer reads lines
  std::string error;        // non-empty: the input is refused
  long errorLine = 0;       // 1-based line of the refusal, 0 when it is the whole file
};

// Builds what the engine reads from a file's bytes: CR LF, bare LF and bare
// CR all end a line and become CR LF (a CR LF file passes unchanged); a
// last line without a line end gets one. A file's text ends at a Ctrl-Z
// end mark followed only by Ctrl-Z and NUL bytes. Refused: no line at all,
// a NUL byte or other text after the end mark, and a line with text beyond
// column 80 (the record layer keeps 80 columns).
PreparedInput prepareInput(std::string_view bytes);

// The engine's record-format output (CR LF lines, Ctrl-Z, zero padding) as
// plain text with the given line ends: cut at the Ctrl-Z, CR LF -> LF for Lf.
std::string plainText(std::string_view recordBytes, LineEnds ends);

// The name in the program's PROGRAM-ID paragraph (the word after
// "PROGRAM-ID", on the same or a following line, quotes removed), or
// nothing when no such paragraph is found. Comment lines are skipped.
std::optional<std::string> programIdName(std::string_view engineBytes);

// The quote character that opens more literals outside comment lines
// (apostrophe on a tie).
char dominantQuote(std::string_view engineBytes);

}  // namespace zrfmt
