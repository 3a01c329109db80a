// Indent tables: the primary and auxiliary keyword tables that drive the
// Procedure Division statement layout, loaded from 24-column table files.
//
// Promise to callers: findIndentEntry returns the first entry in file order
// whose key matches the text; when none does, ctx-held previous code and key
// length stay as they were and only `found` is false.
#pragma once

#include <cstdint>

struct RunContext;

constexpr int kIndentSlots = 256;

struct IndentSlot {
  char key[20];
  char code;
  std::uint8_t keyLength;
};

struct IndentTable {
  IndentSlot slots[kIndentSlots];  // ended by a slot whose key[0] is 0xFF
};

struct IndentLookup {
  bool found = false;
  char code = ' ';
  int keyLength = 0;
};

// Fills the table from the named file through FILE1 (opened, read, closed).
void loadIndentTable(RunContext& ctx, IndentTable& table, const char (&fileName)[15]);
// Looks up the text at `text`; positions at or beyond `available` count as
// blanks. Sets result.
void findIndentEntry(const IndentTable& table, const char* text, int available, IndentLookup& result);
