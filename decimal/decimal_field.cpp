// Placeholder until this module is built.
#include "decimal/decimal_field.h"

DecimalField decimalZero() { DecimalField f{}; f.bytes[0] = 0x20; return f; }
DecimalField decimalOne() { DecimalField f = decimalZero(); f.bytes[8] = 1; return f; }
void readDecimal(const DecimalText&, DecimalField& f) { f = decimalZero(); }
void readDecimal(std::string_view, DecimalField& f) { f = decimalZero(); }
void writeDecimal(const DecimalField&, DecimalText& t) { t.count = 1; t.text[0] = '0'; }
void addDecimal(const DecimalField& a, const DecimalField&, DecimalField& r) { r = a; }
void subtractDecimal(const DecimalField& a, const DecimalField&, DecimalField& r) { r = a; }
void compareDecimal(const DecimalField&, const DecimalField&, char& c) { c = 'E'; }
void decimalToBinary(std::uint8_t (&)[4], DecimalField&) {}
