// The two ways the screen model reaches standard output:
// - TranscriptRenderer (output is not a terminal): each time the screen
//   scrolls, the row that left row 23 is printed unless it is blank; at the
//   finish rows 23 and 24 are printed unless blank. Plain text lines, trailing
//   blanks removed, each ended by LF. Nothing else is printed.
// - AnsiRenderer (output is a terminal): the model is drawn at the top left
//   of the terminal with plain ANSI sequences in the normal attribute; only
//   rows that changed are redrawn; the cursor is put where the model has it.
//   At the finish the cursor goes below the screen and a line is ended, so
//   the shell continues under the last message.
#pragma once

#include <string_view>

#include "run/screen.h"

// Where rendered bytes go.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() {}
};

// A file descriptor with a fixed buffer; write failures are ignored (a
// vanished reader must not stop the run).
class FdSink : public TextSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  ~FdSink() override { flush(); }
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  int fd_;
  char buffer_[4096];
  int used_ = 0;
};

class TranscriptRenderer : public ScreenRenderer {
 public:
  explicit TranscriptRenderer(TextSink& sink) : sink_(sink) {}
  void scrolled(const Screen& screen) override;
  void present(const Screen&) override {}
  void finish(const Screen& screen) override;

 private:
  void printRow(const Screen& screen, int row);
  TextSink& sink_;
};

class AnsiRenderer : public ScreenRenderer {
 public:
  // terminalRows: the height of the terminal; when it is below 25 the
  // bottom rows of the model are the ones shown.
  AnsiRenderer(TextSink& sink, int terminalRows);
  void scrolled(const Screen&) override {}
  void present(const Screen& screen) override;
  void finish(const Screen& screen) override;

 private:
  void moveTo(int row, int column);
  TextSink& sink_;
  int rowOffset_;  // terminal row (0-based) of model row 0; <= 0
  bool started_ = false;
  char shown_[kScreenRows][kScreenColumns];
};
