#include "run/keyboard.h"

namespace {
constexpr int kEsc = 0x1b;
}

void KeyDecoder::giveBack(int b) {
  if (b >= 0 && pendingCount_ < kMaxPending) pending_[pendingCount_++] = static_cast<unsigned char>(b);
}

int KeyDecoder::take() {
  if (pendingCount_ > 0) {
    int b = pending_[0];
    for (int i = 1; i < pendingCount_; ++i) pending_[i - 1] = pending_[i];
    --pendingCount_;
    return b;
  }
  return bytes_.next();
}

int KeyDecoder::takeWithin() {
  if (pendingCount_ > 0) return take();
  return bytes_.nextWithin(escapeWaitMs_);
}

bool KeyDecoder::keyWaiting() { return pendingCount_ > 0 || bytes_.waiting(); }

Key KeyDecoder::readKey() {
  for (;;) {
    int b = take();
    if (b == ByteSource::kEnd) return Key{Key::EndOfInput, 0};
    bool lfOfCrLf = afterCarriageReturn_ && b == '\n';
    afterCarriageReturn_ = b == '\r';
    if (lfOfCrLf) continue;
    switch (b) {
      case '\r':
      case '\n': return Key{Key::Enter, 0};
      case 0x7f: return Key{Key::Backspace, 0};
      case '\t': return Key{Key::Tab, 0};
      case kEsc: return decodeEscape();
      default: return Key{Key::Character, static_cast<char>(b)};
    }
  }
}

Key KeyDecoder::decodeEscape() {
  int b = takeWithin();
  if (b < 0) return Key{Key::Escape, 0};  // nothing followed (or the end)
  if (b == 'O') {                         // SS3: the arrows, and keys without identity (F1-F4, Home, End)
    int f = takeWithin();
    if (f == 'C') return Key{Key::Right, 0};
    if (f == 'D') return Key{Key::Left, 0};
    if (f == 'A' || f == 'B' || f == 'F' || f == 'H' || (f >= 'P' && f <= 'S')) return Key{Key::NoIdentity, 0};
    // Esc, then O typed (and whatever followed it)
    giveBack('O');
    giveBack(f);
    return Key{Key::Escape, 0};
  }
  if (b != '[') {  // Esc, then an ordinary key
    giveBack(b);
    return Key{Key::Escape, 0};
  }
  // Control sequence: parameter bytes 0x30-0x3F, intermediates 0x20-0x2F,
  // one final byte 0x40-0x7E.
  char params[8];
  int paramCount = 0;
  bool longParams = false;
  for (;;) {
    int c = takeWithin();
    if (c >= 0x20 && c <= 0x3f) {
      if (paramCount < static_cast<int>(sizeof params))
        params[paramCount++] = static_cast<char>(c);
      else
        longParams = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7e) {
      if (longParams) return Key{Key::NoIdentity, 0};
      if (paramCount == 0 && c == 'C') return Key{Key::Right, 0};
      if (paramCount == 0 && c == 'D') return Key{Key::Left, 0};
      if (paramCount == 1 && params[0] == '3' && c == '~') return Key{Key::Delete, 0};
      return Key{Key::NoIdentity, 0};
    }
    // Broken sequence: what it holds so far has no identity; a byte that
    // cannot belong to it is kept for the next key.
    giveBack(c);
    return Key{Key::NoIdentity, 0};
  }
}
