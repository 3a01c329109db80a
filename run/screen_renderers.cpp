/*
 * Turns the screen model into bytes for a sink, either as a plain transcript or as ANSI drawing.
 * The transcript prints a row after each scroll and the last rows at the finish, while the ANSI
 * side compares each row with its own copy of what it last drew. Both flush the sink when they are
 * done, since its fixed buffer otherwise holds bytes back until it is full.
 */
#include "run/screen_renderers.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == static_cast<int>(sizeof buffer_)) flush();
    std::size_t room = sizeof buffer_ - static_cast<std::size_t>(used_);
    std::size_t n = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer_ + used_, bytes.data(), n);
    used_ += static_cast<int>(n);
    bytes.remove_prefix(n);
  }
}

void FdSink::flush() {
  int done = 0;
  while (done < used_) {
    ssize_t n = ::write(fd_, buffer_ + done, static_cast<std::size_t>(used_ - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  // Reset even after a failed write: the unsent rest is dropped, so write() finds room again and
  // its loop can end.
  used_ = 0;
}

void TranscriptRenderer::printRow(const Screen& screen, int row) {
  std::string_view text = screen.trimmedRow(row);
  if (text.empty()) return;
  sink_.write(text);
  sink_.write("\n");
}

void TranscriptRenderer::scrolled(const Screen& screen) {
  printRow(screen, 22);  // the row that has just left row 23
  sink_.flush();
}

void TranscriptRenderer::finish(const Screen& screen) {
  printRow(screen, 23);
  printRow(screen, 24);
  sink_.flush();
}

// A terminal of 20 rows gives an offset of -5, so model row 5 lands on terminal row 1; a height of
// 0, or of 25 and more, gives 0.
AnsiRenderer::AnsiRenderer(TextSink& sink, int terminalRows)
    : sink_(sink), rowOffset_(terminalRows > 0 && terminalRows < kScreenRows ? terminalRows - kScreenRows : 0) {
  // Blanks match the screen that the first present() clears, so blank rows are not drawn then.
  std::memset(shown_, ' ', sizeof shown_);
}

void AnsiRenderer::moveTo(int row, int column) {
  char text[24];
  int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + rowOffset_ + 1, column + 1);
  sink_.write(std::string_view(text, static_cast<std::size_t>(n)));
}

void AnsiRenderer::present(const Screen& screen) {
  if (!started_) {
    started_ = true;
    sink_.write("\x1b[0m\x1b[H\x1b[2J");  // normal attribute, cleared screen
  }
  for (int r = 0; r < kScreenRows; ++r) {
    if (r + rowOffset_ < 0) continue;  // above a short terminal's top
    std::string_view row = screen.row(r);
    if (std::memcmp(shown_[r], row.data(), kScreenColumns) == 0) continue;
    std::memcpy(shown_[r], row.data(), kScreenColumns);
    moveTo(r, 0);
    std::string_view text = screen.trimmedRow(r);
    sink_.write(text);
    // Erase after the text. A full row leaves the cursor in the wrap state
    // on the last column, where an erase would take the last character.
    if (text.size() < static_cast<std::size_t>(kScreenColumns)) sink_.write("\x1b[K");
  }
  moveTo(screen.cursorRow(), screen.cursorColumn());
  sink_.flush();
}

void AnsiRenderer::finish(const Screen& screen) {
  present(screen);
  moveTo(kScreenRows - 1, 0);
  sink_.write("\x1b[0m\r\n");
  sink_.flush();
}
