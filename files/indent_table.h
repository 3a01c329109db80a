// Indent tables: the primary and auxiliary keyword tables that drive the
// Procedure Division statement layout, loaded from 24-column table files
// (key in columns 1-20, code in 21, key length in 23-24; "*" in column 1
// makes a comment line; every other line, a blank one too, is an entry).
//
// Promise to callers: findIndentEntry returns the first entry in file order
// whose key matches the text; when none does, ctx-held previous code and key
// length stay as they were and only `found` is false.
// A table holds at most 255 entries (later lines of the file are ignored),
// ended by a slot whose first key byte is 0xFF. A key length of 0 counts as
// 1 and one above 20 as 20: that many characters are compared, and that is
// the keyLength a lookup reports.
#pragma once

#include <cstdint>
#include <type_traits>

struct SourceContext;

constexpr int kIndentSlots = 256;
constexpr int kIndentKeyLength = 20;

struct IndentSlot {
  char key[kIndentKeyLength];
  char code;
  std::uint8_t keyLength;  // as read from the file (0-99)
};
// A table's slots are filled with memset.
static_assert(std::is_trivially_copyable_v<IndentSlot>);

struct IndentTable {
  IndentSlot slots[kIndentSlots];  // ended by a slot whose key[0] is 0xFF
  // Lookup index, built by loadIndentTable (or buildIndentIndex after the
  // slots were filled by hand). Entries that compare two characters or more
  // are listed by their first two key characters (pairKey, ascending; equal
  // pairs in file order), with the range of each first character; for each
  // first character, the first entry that compares one character only.
  // Without the index a lookup searches the slots one by one.
  bool indexed = false;
  std::uint16_t pairCount;
  std::uint16_t firstOfCharacter[257];  // pair entries of byte c: [first[c], first[c+1])
  std::uint16_t pairKey[kIndentSlots];  // first key byte * 256 + second key byte
  std::uint8_t pairSlot[kIndentSlots];
  std::uint16_t firstSingle[256];  // slot number, or kIndentSlots when none
  bool beginsKey[256];             // some entry's key begins with byte c
  // For each pair entry (in pairKey order): its first 8 key bytes and a mask
  // of those it compares, so that one test on 8 bytes of text rules out
  // most entries.
  std::uint64_t pairHead[kIndentSlots];
  std::uint64_t pairHeadMask[kIndentSlots];
  // Where each pair's entries stand in pairKey: a hash table on the pair.
  struct PairRange {
    std::uint16_t key;
    std::uint16_t begin;
    std::uint16_t end;  // begin == end: an empty slot
  };
  static constexpr int kPairRangeSlots = 512;
  PairRange pairRanges[kPairRangeSlots];
};

// False when no entry of an indexed table can match text that begins with c,
// so that a lookup there is bound to fail; always true without the index.
inline bool mayBeginKey(const IndentTable& table, char c) {
  return !table.indexed || table.beginsKey[static_cast<unsigned char>(c)];
}

struct IndentLookup {
  bool found = false;
  char code = ' ';
  int keyLength = 0;
};

// Fills the table from the named file through FILE1 (opened, read, closed).
void loadIndentTable(SourceContext& ctx, IndentTable& table, const char (&fileName)[15]);
// Looks up the text at `text`; positions at or beyond `available` count as
// blanks. Sets result.
void findIndentEntry(const IndentTable& table, const char* text, int available, IndentLookup& result);
// Builds the lookup index of a table whose slots are filled and end-marked.
void buildIndentIndex(IndentTable& table);
// Number of characters an entry compares: its key length, 0 counting as 1
// and anything above 20 as 20.
int comparedLength(const IndentSlot& slot);
