// Fuzz target: the start-up dialog and the XREF question typed by the fuzzer.
// The first byte picks the variant (bit 0), whether the keys are waiting
// during the run as on a terminal, so that the line reader and writer read
// them and an Esc cancels (bit 1), and the terminal renderer instead of the
// transcript (bit 2). The rest are the key bytes, decoded by the programs'
// own keyboard decoder and edited by the programs' own answer fields, on a
// small fixed program and tables. A "/" typed is taken as "_", so that every
// file named stays in the private folder. A crash, a sanitizer report, a
// hang, an exit status other than 0, 1 or 2 or a file grown past 16 MB is a
// failure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "run/keyboard.h"
#include "run/screen_console.h"
#include "run/screen_renderers.h"

namespace {

class FuzzBytes : public ByteSource {
 public:
  FuzzBytes(std::string bytes, bool waitingDuringRun) : bytes_(std::move(bytes)), waiting_(waitingDuringRun) {}
  int next() override { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : kEnd; }
  int nextWithin(int) override { return next(); }
  bool waiting() override { return waiting_ && at_ < bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  bool waiting_;
};

class NullSink : public TextSink {
 public:
  void write(std::string_view) override {}
};

// The programs' console with the record layer's report noted.
class NotingConsole : public ScreenConsole {
 public:
  NotingConsole(KeySource& keys, ScreenRenderer& renderer, fuzz::FailureNote& note)
      : ScreenConsole(keys, renderer), note_(note) {}
  void showFailure(std::string_view message) override {
    note_.note(message);
    ScreenConsole::showFailure(message);
  }

 private:
  fuzz::FailureNote& note_;
};

std::string smallProgram() {
  const char* lines[] = {
      "      * A SMALL PROGRAM",
      "       IDENTIFICATION DIVISION.",
      "       PROGRAM-ID. SMALL.",
      "       DATA DIVISION.",
      "       WORKING-STORAGE SECTION.",
      "       01  W-A PIC X(10) VALUE 'A'.",
      "       PROCEDURE DIVISION.",
      "       P1.",
      "           PERFORM P2.",
      "           IF W-A = 'A' MOVE 'B' TO W-A ELSE MOVE 'C' TO W-A.",
      "       P2.",
      "           STOP RUN.",
  };
  std::string text;
  for (const char* l : lines) {
    std::string card = l;
    card.resize(80, ' ');
    text += card + "\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files tables = [] {
    fuzz::Files files = fuzz::fixedTables();
    files.source = smallProgram();
    return files;
  }();
  std::uint8_t options = size > 0 ? data[0] : 0;
  std::string keys(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  for (char& c : keys)
    if (c == '/') c = '_';

  fuzz::enterFolder(tables);
  FuzzBytes bytes(keys, options & 2);
  KeyDecoder decoder(bytes, 0);
  NullSink sink;
  TranscriptRenderer transcript(sink);
  AnsiRenderer ansi(sink, 25);
  ScreenRenderer& renderer = (options & 4) ? static_cast<ScreenRenderer&>(ansi) : transcript;
  fuzz::FailureNote note;
  {
    NotingConsole console(decoder, renderer, note);
    fuzz::runChecked((options & 1) ? Variant::Zr612 : Variant::Zr611, console, note);
    console.finish();
  }
  fuzz::leaveFolder();
  return 0;
}
