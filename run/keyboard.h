// Keyboard: turns the bytes of standard input (or of a test script) into the
// keys the console knows: Enter, Backspace, Delete, Left, Right, Tab, Esc and
// characters.
//
// Decoding: CR or LF is Enter, and an LF right after a CR belongs to that
// Enter; 0x7F is Backspace; Tab is Tab; the sequences ESC [ C / ESC O C and
// ESC [ D / ESC O D are Right and Left, ESC [ 3 ~ is Delete; any other escape
// sequence (ESC [ ... final byte; ESC O with A, B, F, H, P-S) is a key
// without identity. An ESC that no sequence byte follows within a short wait
// (at once, when the bytes do not come from a terminal) is Esc, and what
// follows it is read as keys of its own (ESC O U is Esc, O, U). Every other byte is a character key, Ctrl+H (0x08)
// included. After the last byte every read gives EndOfInput.
#pragma once

#include "run/console.h"

// Where the key bytes come from.
class ByteSource {
 public:
  static constexpr int kEnd = -1;   // no more bytes, ever
  static constexpr int kNone = -2;  // no byte within the wait
  virtual ~ByteSource() = default;
  // The next byte (0-255), waiting for it, or kEnd.
  virtual int next() = 0;
  // The next byte if one comes within waitMs (sources that are not
  // interactive do not wait: they answer as next() does), kNone otherwise.
  virtual int nextWithin(int waitMs) = 0;
  // True when a byte can be read without waiting. Never blocks, never reads
  // a byte that the caller would lose.
  virtual bool waiting() = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual Key readKey() = 0;
  virtual bool keyWaiting() = 0;
};

class KeyDecoder : public KeySource {
 public:
  // escapeWaitMs: how long an ESC waits for the rest of a sequence.
  explicit KeyDecoder(ByteSource& bytes, int escapeWaitMs = 40) : bytes_(bytes), escapeWaitMs_(escapeWaitMs) {}
  Key readKey() override;
  bool keyWaiting() override;

 private:
  void giveBack(int b);  // a byte read ahead, for the next key (ignored when < 0)
  int take();
  int takeWithin();
  Key decodeEscape();

  ByteSource& bytes_;
  int escapeWaitMs_;
  static constexpr int kMaxPending = 2;
  unsigned char pending_[kMaxPending];  // bytes read ahead and given back, oldest first
  int pendingCount_ = 0;
  bool afterCarriageReturn_ = false;
};
