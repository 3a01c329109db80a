// Decimal fields: packed sixteen-digit signed numbers and their operations.
#include "decimal/decimal_field.h"

#include <cstring>

namespace {

constexpr int kDigits = 16;
constexpr std::uint8_t kPositive = 0x20;
constexpr std::uint8_t kPlacesMask = 0x1F;
constexpr std::uint8_t kForeign = 0x40;
constexpr std::uint8_t kRejected = 0x80;
// Room for sixteen digits moved left by up to 31 decimal places, and a carry.
constexpr int kWide = 48;

// Digit i of the field, i = 0 the least significant.
int digitAt(const DecimalField& f, int i) {
  std::uint8_t b = f.bytes[8 - i / 2];
  return (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
}

void setDigit(DecimalField& f, int i, int d) {
  std::uint8_t& b = f.bytes[8 - i / 2];
  if (i % 2 == 0)
    b = static_cast<std::uint8_t>((b & 0xF0) | d);
  else
    b = static_cast<std::uint8_t>((b & 0x0F) | (d << 4));
}

bool hasBadDigit(const DecimalField& f) {
  for (int i = 0; i < kDigits; ++i)
    if (digitAt(f, i) > 9) return true;
  return false;
}

bool isNegative(const DecimalField& f) { return (f.bytes[0] & kPositive) == 0; }
int placesOf(const DecimalField& f) { return f.bytes[0] & kPlacesMask; }

// The magnitude of f, moved left by `shift` places, as wide digits
// (index 0 least significant).
void widen(const DecimalField& f, int shift, int (&wide)[kWide]) {
  for (int& d : wide) d = 0;
  for (int i = 0; i < kDigits; ++i) wide[i + shift] = digitAt(f, i);
}

// The magnitudes of a and b with their decimal points aligned, as wide
// digits; returns the places of the wider one.
int alignWide(const DecimalField& a, const DecimalField& b, int (&wa)[kWide], int (&wb)[kWide]) {
  int places = placesOf(a) > placesOf(b) ? placesOf(a) : placesOf(b);
  widen(a, places - placesOf(a), wa);
  widen(b, places - placesOf(b), wb);
  return places;
}

// A field that no operation takes as a number.
DecimalField rejectedField() {
  DecimalField out{};
  out.bytes[0] = kRejected;
  return out;
}

// -1, 0 or 1 as the magnitude a is below, equal to or above b.
int compareWide(const int (&a)[kWide], const int (&b)[kWide]) {
  for (int i = kWide - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The sixteen digits of a field as one 64-bit word, most significant digit
// in the top four bits.
std::uint64_t digitWord(const DecimalField& f) {
  std::uint64_t w = 0;
  for (int i = 1; i <= 8; ++i) w = (w << 8) | f.bytes[i];
  return w;
}

void putDigitWord(std::uint64_t w, DecimalField& f) {
  for (int i = 8; i >= 1; --i) {
    f.bytes[i] = static_cast<std::uint8_t>(w);
    w >>= 8;
  }
}

// True when a four-bit digit of the word is above 9 (the top bit set and
// one of the two below it).
bool hasBadNibble(std::uint64_t w) {
  return (((w & 0x7777777777777777ull) + 0x6666666666666666ull) & w & 0x8888888888888888ull) != 0;
}

// The sum of two numbers of the same sign and the same number of decimal
// places, the form of every counter of the system, added sixteen digits at
// once: the same result as the digit-wise sum below. False when the
// operands are not of that form.
bool combineSameSign(const DecimalField& a, const DecimalField& b, bool negateB, DecimalField& result) {
  const bool negA = isNegative(a);
  const bool negB = isNegative(b) != negateB;
  if (negA != negB || placesOf(a) != placesOf(b)) return false;
  const std::uint64_t x = digitWord(a);
  const std::uint64_t y = digitWord(b);
  if (hasBadNibble(x) || hasBadNibble(y)) return false;
  // Decimal addition in a binary word: every digit of x is raised by 6 so
  // that a decimal carry is a binary one; the 6 is taken back from every
  // digit that gave no carry. The top digit's carry leaves the word.
  const std::uint64_t biased = x + 0x6666666666666666ull;  // at most all ones
  const std::uint64_t sum = biased + y;
  const bool carryOut = sum < biased;
  const std::uint64_t carries = sum ^ biased ^ y;
  const std::uint64_t noCarry = ~carries & 0x1111111111111110ull;
  std::uint64_t digits = sum - ((noCarry >> 2) | (noCarry >> 3));
  if (!carryOut) digits -= 0x6000000000000000ull;
  DecimalField out{};
  putDigitWord(digits, out);
  std::uint8_t flag = static_cast<std::uint8_t>(placesOf(a));
  if (!negA || digits == 0) flag |= kPositive;
  if (carryOut) flag |= kRejected;
  out.bytes[0] = flag;
  result = out;
  return true;
}

// The signed sum a + (negateB ? -b : b), with the decimal points aligned.
void combine(const DecimalField& a, const DecimalField& b, bool negateB, DecimalField& result) {
  if (combineSameSign(a, b, negateB, result)) return;
  if (hasBadDigit(a) || hasBadDigit(b)) {
    std::memset(result.bytes, 0, sizeof result.bytes);
    return;
  }
  int wa[kWide];
  int wb[kWide];
  int places = alignWide(a, b, wa, wb);
  bool negA = isNegative(a);
  bool negB = isNegative(b) != negateB;
  int sum[kWide];
  bool negative;
  if (negA == negB) {
    int carry = 0;
    for (int i = 0; i < kWide; ++i) {
      int d = wa[i] + wb[i] + carry;
      sum[i] = d % 10;
      carry = d / 10;
    }
    negative = negA;
  } else {
    // Larger magnitude minus smaller; the sign is that of the larger.
    int order = compareWide(wa, wb);
    const int(&big)[kWide] = order >= 0 ? wa : wb;
    const int(&small)[kWide] = order >= 0 ? wb : wa;
    int borrow = 0;
    for (int i = 0; i < kWide; ++i) {
      int d = big[i] - small[i] - borrow;
      borrow = d < 0 ? 1 : 0;
      sum[i] = d + 10 * borrow;
    }
    negative = order >= 0 ? negA : negB;
  }
  DecimalField out{};
  bool zero = true;
  for (int i = 0; i < kDigits; ++i) {
    setDigit(out, i, sum[i]);
    if (sum[i] != 0) zero = false;
  }
  bool overflow = false;
  for (int i = kDigits; i < kWide; ++i)
    if (sum[i] != 0) overflow = true;
  std::uint8_t flag = static_cast<std::uint8_t>(places);
  if (!negative || zero) flag |= kPositive;
  if (overflow) flag |= kRejected;
  out.bytes[0] = flag;
  result = out;
}

}  // namespace

DecimalField decimalZero() {
  DecimalField f{};
  f.bytes[0] = kPositive;
  return f;
}

DecimalField decimalOne() {
  DecimalField f = decimalZero();
  f.bytes[8] = 1;
  return f;
}

void readDecimal(const DecimalText& text, DecimalField& field) {
  DecimalField out{};
  int count = text.count;
  int digits = 0;
  if (count >= 1 && count <= 18)
    for (int i = 0; i < count; ++i)
      if (text.text[i] >= '0' && text.text[i] <= '9') ++digits;
  if (count < 1 || count > 18 || digits < 1 || digits > kDigits) {
    field = rejectedField();
    return;
  }
  std::uint8_t flag = kPositive;
  int filled = 0;
  for (int i = count - 1; i >= 0; --i) {
    char c = text.text[i];
    if (c >= '0' && c <= '9') {
      setDigit(out, filled++, c - '0');
    } else if (c == '.') {
      flag = static_cast<std::uint8_t>((flag & ~kPlacesMask) | filled);
    } else if (c == '-') {
      flag = static_cast<std::uint8_t>(flag & ~kPositive);
    } else {
      flag |= kForeign;
      break;
    }
  }
  out.bytes[0] = flag;
  field = out;
}

void readDecimal(std::string_view characters, DecimalField& field) {
  DecimalText text{};
  if (characters.size() > sizeof text.text) {
    // Too long to be a number: rejected as a whole.
    field = rejectedField();
    return;
  }
  text.count = static_cast<std::uint8_t>(characters.size());
  std::memcpy(text.text, characters.data(), characters.size());
  readDecimal(text, field);
}

void writeDecimal(const DecimalField& field, DecimalText& text) {
  int places = (field.bytes[0] & kForeign) ? 0 : placesOf(field);
  if (places > kDigits) places = kDigits;
  const std::uint64_t digits = digitWord(field);
  int count = 0;
  if (digits == 0) {
    // Zero, whatever its sign and places.
    text.text[count++] = '0';
    text.count = static_cast<std::uint8_t>(count);
    return;
  }
  // Index of the most significant non-zero digit (0 the least significant).
  const int top = (63 - __builtin_clzll(digits)) / 4;
  if (isNegative(field)) text.text[count++] = '-';
  // At least the digits after the point; no zero before the point.
  const int first = top > places - 1 ? top : places - 1;
  for (int i = first; i >= 0; --i) {
    if (places > 0 && i == places - 1) text.text[count++] = '.';
    text.text[count++] = static_cast<char>('0' + ((digits >> (4 * i)) & 0x0F));
  }
  text.count = static_cast<std::uint8_t>(count);
}

void addDecimal(const DecimalField& a, const DecimalField& b, DecimalField& result) { combine(a, b, false, result); }

void subtractDecimal(const DecimalField& a, const DecimalField& b, DecimalField& result) {
  combine(a, b, true, result);
}

void compareDecimal(const DecimalField& a, const DecimalField& b, char& code) {
  if (hasBadDigit(a) || hasBadDigit(b)) {
    code = 'X';
    return;
  }
  int wa[kWide];
  int wb[kWide];
  alignWide(a, b, wa, wb);
  static constexpr int kZero[kWide] = {};
  bool zeroA = compareWide(wa, kZero) == 0;
  bool zeroB = compareWide(wb, kZero) == 0;
  // A zero counts as positive whatever its sign bit.
  bool negA = isNegative(a) && !zeroA;
  bool negB = isNegative(b) && !zeroB;
  int order;
  if (negA != negB)
    order = negA ? -1 : 1;
  else {
    order = compareWide(wa, wb);
    if (negA) order = -order;
  }
  code = order > 0 ? 'H' : order < 0 ? 'L' : 'E';
}

void decimalToBinary(std::uint8_t (&result)[4], DecimalField& field) {
  std::uint64_t value = 0;
  for (int i = kDigits - 1; i >= 0; --i) {
    int d = digitAt(field, i);
    if (d > 9) {
      // Not a number: marked like one too large.
      field.bytes[0] = 0xFF;
      return;
    }
    value = value * 10 + static_cast<std::uint64_t>(d);
  }
  if (value > 2147483647u) {
    field.bytes[0] = 0xFF;
    return;
  }
  result[0] = static_cast<std::uint8_t>(value >> 24);
  result[1] = static_cast<std::uint8_t>(value >> 16);
  result[2] = static_cast<std::uint8_t>(value >> 8);
  result[3] = static_cast<std::uint8_t>(value);
}
