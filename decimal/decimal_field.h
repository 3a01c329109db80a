// Decimal fields: the signed sixteen-digit packed decimal numbers in which the
// reformatter keeps every counter, and the numbers it reads from the dialog and
// the indent tables.
//
// A DecimalField is 9 bytes: a flag byte (0x20 positive or zero, low 5 bits the
// number of decimal places, 0x40 "text held a foreign character", 0x80
// "rejected / overflow") followed by 16 digits packed two to a byte, most
// significant first. A DecimalText is a count byte and that many characters.
// The operations never fail; callers read the flag byte or the compare code.
#pragma once

#include <cstdint>
#include <string_view>

struct DecimalField {
  std::uint8_t bytes[9];
};

struct DecimalText {
  std::uint8_t count;
  char text[18];
};

// A zero and a one, ready to be used as operands.
DecimalField decimalZero();
DecimalField decimalOne();

// Reads a DecimalText (count byte and characters) into a field.
void readDecimal(const DecimalText& text, DecimalField& field);
// Convenience form of readDecimal for callers that hold plain characters
// (at most 18 are used; more makes the text rejected as too long).
void readDecimal(std::string_view characters, DecimalField& field);

// Writes a field as a DecimalText; the area is 19 bytes (count + 18).
void writeDecimal(const DecimalField& field, DecimalText& text);

void addDecimal(const DecimalField& a, const DecimalField& b, DecimalField& result);
void subtractDecimal(const DecimalField& a, const DecimalField& b, DecimalField& result);

// Sets code to 'H', 'L', 'E', or 'X' (an operand holds a digit above 9).
void compareDecimal(const DecimalField& a, const DecimalField& b, char& code);

// Sets result (4 bytes, most significant first) from the digits; a number
// above 2147483647 marks the source with flag byte 0xFF and leaves result.
void decimalToBinary(std::uint8_t (&result)[4], DecimalField& field);
