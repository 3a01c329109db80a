// Decimal fields: the byte layout that readDecimal produces, the text that
// writeDecimal gives back, and the arithmetic, comparison and conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decimal/decimal_field.h"

namespace {

// Byte 0 holds the state and bytes 1 to 8 hold 16 digits, two to a byte. Widening to int makes a
// failed comparison print numbers instead of characters.
std::vector<int> bytesOf(const DecimalField& f) { return std::vector<int>(f.bytes, f.bytes + 9); }

DecimalField fieldOf(const std::string& text) {
  DecimalField f;
  readDecimal(text, f);
  return f;
}

// The limit of 18 is a sign, a point and 16 digits, as in "-.1234567890123456".
std::string textOf(const DecimalField& f) {
  DecimalText t;
  for (char& c : t.text) c = ' ';
  // 0xEE is 238, far over the limit, so a count that writeDecimal leaves unset fails the check
  // below.
  t.count = 0xEE;
  writeDecimal(f, t);
  EXPECT_LE(t.count, 18);
  return std::string(t.text, t.count);
}

// The blank is none of the codes H, L, E and X, so a comparison that sets nothing cannot look like
// a result.
char compare(const DecimalField& a, const DecimalField& b) {
  char code = ' ';
  compareDecimal(a, b, code);
  return code;
}

}  // namespace

TEST(DecimalRead, ByteLayout) {
  struct Case {
    const char* text;
    std::vector<int> bytes;
  };
  // In byte 0, 0x20 marks a value without a minus and the low bits count the decimal places:
  // "12.345" gives 0x23 and the right-aligned digits 01 23 45. 0x80 with zero digits is the answer
  // to text without digits, with more than 16 digits or with more than 18 characters. Leading
  // zeros count as digits.
  const Case cases[] = {
      {"30", {0x20, 0, 0, 0, 0, 0, 0, 0, 0x30}},
      {"1", {0x20, 0, 0, 0, 0, 0, 0, 0, 0x01}},
      {"-3", {0x00, 0, 0, 0, 0, 0, 0, 0, 0x03}},
      {"3-", {0x00, 0, 0, 0, 0, 0, 0, 0, 0x03}},
      {"4.5", {0x21, 0, 0, 0, 0, 0, 0, 0, 0x45}},
      {"12.345", {0x23, 0, 0, 0, 0, 0, 0x01, 0x23, 0x45}},
      {"1234567890123456", {0x20, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56}},
      {"0000000000000000.5", {0x80, 0, 0, 0, 0, 0, 0, 0, 0}},  // 17 digits in 18 characters
      {"000000000000000.5", {0x21, 0, 0, 0, 0, 0, 0, 0, 0x05}},
      {"", {0x80, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"12345678901234567", {0x80, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"-.", {0x80, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1234567890123456789", {0x80, 0, 0, 0, 0, 0, 0, 0, 0}},  // 19 characters
  };
  for (const Case& c : cases) EXPECT_EQ(bytesOf(fieldOf(c.text)), c.bytes) << c.text;
}

// A blank and a plus sign are foreign too; a minus and a point are not.
TEST(DecimalRead, ForeignCharactersSetTheirBit) {
  for (const char* text : {"2A", " 7", "+5", "1 2"}) EXPECT_TRUE(fieldOf(text).bytes[0] & 0x40) << text;
  for (const char* text : {"25", "-4.5", "007"}) EXPECT_FALSE(fieldOf(text).bytes[0] & 0x40) << text;
  // Reading stops at the foreign character, from the right.
  EXPECT_EQ(fieldOf("9X12").bytes[8], 0x12);
  // The 2 and the 1 fill byte 8, then X ends the reading, so the 9 never reaches byte 7.
  EXPECT_EQ(fieldOf("9X12").bytes[7], 0x00);
}

// The count alone bounds the text: the 9 in the third place is not read. A count of 19 is over the
// limit and gives 0x80.
TEST(DecimalRead, CountedText) {
  DecimalText t{};
  t.count = 2;
  t.text[0] = '4';
  t.text[1] = '5';
  t.text[2] = '9';  // beyond the count
  DecimalField f;
  readDecimal(t, f);
  EXPECT_EQ(bytesOf(f), (std::vector<int>{0x20, 0, 0, 0, 0, 0, 0, 0, 0x45}));
  t.count = 19;
  readDecimal(t, f);
  EXPECT_EQ(f.bytes[0], 0x80);
}

TEST(DecimalWrite, Texts) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Leading zeros go, even the one before the point, while decimal zeros stay, as in "10.00". A
  // zero value is written as "0" without sign or places.
  const Case cases[] = {
      {"30", "30"},
      {"0", "0"},
      {"0000", "0"},
      {"007", "7"},
      {"-3", "-3"},
      {"4.5", "4.5"},
      {"0.5", ".5"},
      {".05", ".05"},
      {"-0.5", "-.5"},
      {"10.00", "10.00"},
      {"0.0", "0"},
      {"-0", "0"},
      {"1234567890123456", "1234567890123456"},
      {"-.1234567890123456", "-.1234567890123456"},
  };
  for (const Case& c : cases) EXPECT_EQ(textOf(fieldOf(c.in)), c.out) << c.in;
  EXPECT_EQ(textOf(decimalZero()), "0");
  EXPECT_EQ(textOf(decimalOne()), "1");
  DecimalField f = fieldOf("4.5");
  f.bytes[0] |= 0x40;
  EXPECT_EQ(textOf(f), "45");  // no point with the foreign-character bit
}

// The counter is both operand and result, so addDecimal has to work when the two are the same
// field.
TEST(DecimalArithmetic, CountingAndSubtracting) {
  DecimalField counter = decimalZero();
  const DecimalField one = decimalOne();
  for (const char* expected : {"1", "2", "3"}) {
    addDecimal(counter, one, counter);
    EXPECT_EQ(textOf(counter), expected);
  }
  // 99996 additions take the counter from 3 to 99999. The next one carries through five nines into
  // byte 6, giving 10 00 00.
  for (int i = 3; i < 99999; ++i) addDecimal(counter, one, counter);
  EXPECT_EQ(textOf(counter), "99999");
  addDecimal(counter, one, counter);
  EXPECT_EQ(bytesOf(counter), (std::vector<int>{0x20, 0, 0, 0, 0, 0, 0x10, 0x00, 0x00}));

  DecimalField r;
  subtractDecimal(one, one, r);
  EXPECT_EQ(compare(r, decimalZero()), 'E');
  EXPECT_EQ(bytesOf(r), bytesOf(decimalZero()));
}

TEST(DecimalArithmetic, SignedResults) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // Operands with different decimal places are aligned first: 1.25 - 0.5 is worked as 125 - 50 =
  // 75 with two places, written ".75".
  const Case cases[] = {
      {"5", '+', "-7", "-2"},   {"-5", '+', "7", "2"},       {"-5", '+', "-7", "-12"}, {"5", '-', "7", "-2"},
      {"-5", '-', "-7", "2"},   {"-5", '-', "7", "-12"},     {"7", '+', "-7", "0"},    {"100", '-', "1", "99"},
      {"4.5", '+', "1", "5.5"}, {"1.25", '-', "0.5", ".75"},
  };
  for (const Case& c : cases) {
    DecimalField r;
    if (c.op == '+')
      addDecimal(fieldOf(c.a), fieldOf(c.b), r);
    else
      subtractDecimal(fieldOf(c.a), fieldOf(c.b), r);
    EXPECT_EQ(textOf(r), c.result) << c.a << c.op << c.b;
    EXPECT_FALSE(r.bytes[0] & 0x80);
  }
  // The sign has to be checked in the byte, since the text of a zero is "0" with either sign.
  DecimalField r;
  addDecimal(fieldOf("7"), fieldOf("-7"), r);
  EXPECT_EQ(r.bytes[0], 0x20);  // a zero result is positive
}

// A sum of 17 digits loses its top digit and sets 0x80, and the sign bit still follows the true
// result. 9999999999999999 + 1 leaves zeros with 0xA0; -9999999999999999 - 2 leaves 1 with 0x80.
TEST(DecimalArithmetic, OverflowAndBadDigits) {
  DecimalField r;
  addDecimal(fieldOf("9999999999999999"), decimalOne(), r);
  EXPECT_EQ(bytesOf(r), (std::vector<int>{0xA0, 0, 0, 0, 0, 0, 0, 0, 0}));
  subtractDecimal(fieldOf("-9999999999999999"), fieldOf("2"), r);
  EXPECT_EQ(bytesOf(r), (std::vector<int>{0x80, 0, 0, 0, 0, 0, 0, 0, 0x01}));

  DecimalField bad = decimalOne();
  // The low half of 0x0B is 11, not a decimal digit. Arithmetic then clears all nine bytes, which
  // differs from a real zero with its 0x20, and a comparison gives X whichever operand is bad.
  bad.bytes[5] = 0x0B;
  addDecimal(bad, decimalOne(), r);
  EXPECT_EQ(bytesOf(r), std::vector<int>(9, 0));
  subtractDecimal(decimalOne(), bad, r);
  EXPECT_EQ(bytesOf(r), std::vector<int>(9, 0));
  EXPECT_EQ(compare(bad, decimalOne()), 'X');
  EXPECT_EQ(compare(decimalOne(), bad), 'X');
}

TEST(DecimalCompare, Codes) {
  struct Case {
    const char* a;
    const char* b;
    char code;
  };
  // H and L describe the first operand. Values are compared after alignment, so "4.0" equals "4"
  // and 0.05 against .5 is 5 against 50.
  const Case cases[] = {
      {"4.5", "4", 'H'},
      {"4", "4.5", 'L'},
      {"4.0", "4", 'E'},
      {"25", "25", 'E'},
      {"24", "25", 'L'},
      {"46", "45", 'H'},
      {"-3", "2", 'L'},
      {"2", "-3", 'H'},
      {"-3", "-2", 'L'},
      {"-2", "-3", 'H'},
      {"-0", "0", 'E'},
      {"0.05", ".5", 'L'},
      {"1234567890123456", "1234567890123455", 'H'},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(fieldOf(c.a), fieldOf(c.b)), c.code) << c.a << " " << c.b;
}

// The result is four bytes with the highest first: 300 is 0x012C and ends in 1, 0x2C. Sign and
// decimal point are ignored, so 4.5 gives 45 and -7 gives 7.
TEST(DecimalToBinary, Conversion) {
  std::uint8_t result[4] = {9, 9, 9, 9};
  DecimalField f = fieldOf("2147483647");
  decimalToBinary(result, f);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.bytes[0], 0x20);

  f = fieldOf("4.5");
  decimalToBinary(result, f);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0, 0, 0, 45}));
  f = fieldOf("-7");
  decimalToBinary(result, f);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0, 0, 0, 7}));
  f = fieldOf("300");
  decimalToBinary(result, f);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0, 0, 1, 0x2C}));

  // One above the largest accepted value, 2147483647. Failure is reported by 0xFF in byte 0 of the
  // field, and result is left alone, so both checks below still expect the 300 converted just
  // before.
  f = fieldOf("2147483648");
  decimalToBinary(result, f);
  EXPECT_EQ(f.bytes[0], 0xFF);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0, 0, 1, 0x2C}));
  f = fieldOf("9999999999999999");
  decimalToBinary(result, f);
  EXPECT_EQ(f.bytes[0], 0xFF);
  EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{0, 0, 1, 0x2C}));
}
