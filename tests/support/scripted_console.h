// Test double of the console: keys come from a string (decoded exactly as
// the bytes of a piped standard input: "\n" is Enter, "\x7f" Backspace,
// "\x1b[3~" Delete, "\x1b[D"/"\x1b[C" Left/Right, a lone "\x1b" Esc), and the
// screen is the real 25x80 model, rendered as the transcript the programs
// print when their output is not a terminal.
//
// keyWaiting() behaves as on a terminal: true while script bytes remain
// (setKeysVisibleToPoll(false) makes it behave as with piped input).
#pragma once

#include <string>
#include <string_view>

#include "run/keyboard.h"
#include "run/screen_console.h"
#include "run/screen_renderers.h"

namespace scripted {

class StringBytes : public ByteSource {
 public:
  explicit StringBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  int next() override;
  int nextWithin(int) override { return next(); }
  bool waiting() override { return visible_ && position_ < bytes_.size(); }
  void append(std::string_view more) { bytes_.append(more); }
  void setVisible(bool visible) { visible_ = visible; }
  std::size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  bool visible_ = true;
};

class StringSink : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

struct ScriptedParts {
  explicit ScriptedParts(std::string keys) : bytes(std::move(keys)), decoder(bytes, 0), renderer(sink) {}
  StringBytes bytes;
  KeyDecoder decoder;
  StringSink sink;
  TranscriptRenderer renderer;
};

}  // namespace scripted

class ScriptedConsole : private scripted::ScriptedParts, public ScreenConsole {
 public:
  explicit ScriptedConsole(std::string keys = "") : ScriptedParts(std::move(keys)), ScreenConsole(decoder, renderer) {}

  // What the programs would have printed so far (finish() adds rows 23-24).
  const std::string& transcript() const { return sink.text; }
  // Rows 0-24 with trailing blanks removed, as seen now.
  std::string_view row(int r) const { return screen().trimmedRow(r); }
  void addKeys(std::string_view more) { bytes.append(more); }
  std::size_t keysLeft() const { return bytes.remaining(); }
  void setKeysVisibleToPoll(bool visible) { bytes.setVisible(visible); }
};
