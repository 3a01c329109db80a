#include "files/indent_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "decimal/decimal_field.h"
#include "files/source_context.h"

namespace {

constexpr int kRecordLength = 24;
constexpr int kMaxEntries = kIndentSlots - 1;  // room kept for the end mark
constexpr unsigned char kEndMark = 0xFF;

bool isEndMark(const IndentSlot& slot) { return static_cast<unsigned char>(slot.key[0]) == kEndMark; }

// Columns 23-24 read as a decimal number; what does not convert gives 0.
std::uint8_t keyLengthOf(const char* columns23to24) {
  DecimalField field;
  readDecimal(std::string_view(columns23to24, 2), field);
  std::uint8_t binary[4] = {0, 0, 0, 0};
  decimalToBinary(binary, field);
  std::uint32_t value = (std::uint32_t{binary[0]} << 24) | (std::uint32_t{binary[1]} << 16) |
                        (std::uint32_t{binary[2]} << 8) | binary[3];
  return static_cast<std::uint8_t>(value > 99 ? 99 : value);
}

bool matches(const IndentSlot& slot, const char* text, int available) {
  int length = comparedLength(slot);
  for (int i = 0; i < length; ++i) {
    char ch = i < available ? text[i] : ' ';
    if (ch != slot.key[i]) return false;
  }
  return true;
}

void take(const IndentSlot& slot, IndentLookup& result) {
  result.found = true;
  result.code = slot.code;
  result.keyLength = comparedLength(slot);
}

}  // namespace

int comparedLength(const IndentSlot& slot) {
  if (slot.keyLength == 0) return 1;
  if (slot.keyLength > kIndentKeyLength) return kIndentKeyLength;
  return slot.keyLength;
}

void buildIndentIndex(IndentTable& table) {
  int count = 0;
  while (count < kIndentSlots && !isEndMark(table.slots[count])) ++count;
  for (auto& first : table.firstSingle) first = kIndentSlots;
  for (bool& begins : table.beginsKey) begins = false;
  for (int i = 0; i < count; ++i) table.beginsKey[static_cast<unsigned char>(table.slots[i].key[0])] = true;
  // Counting sort by the pair of first characters keeps file order inside
  // each pair.
  static_assert(kIndentSlots <= 256, "slot numbers are kept in one byte");
  std::uint16_t sizes[256] = {};  // pair entries per first character
  for (int i = 0; i < count; ++i) {
    const IndentSlot& slot = table.slots[i];
    unsigned char first = static_cast<unsigned char>(slot.key[0]);
    if (comparedLength(slot) == 1) {
      if (table.firstSingle[first] == kIndentSlots) table.firstSingle[first] = static_cast<std::uint16_t>(i);
    } else {
      ++sizes[first];
    }
  }
  std::uint16_t start = 0;
  for (int c = 0; c < 256; ++c) {
    table.firstOfCharacter[c] = start;
    start = static_cast<std::uint16_t>(start + sizes[c]);
  }
  table.firstOfCharacter[256] = start;
  table.pairCount = start;
  // Inside each first character, order by the second (stable insertion).
  std::uint16_t filled[256] = {};
  for (int i = 0; i < count; ++i) {
    const IndentSlot& slot = table.slots[i];
    if (comparedLength(slot) == 1) continue;
    unsigned char first = static_cast<unsigned char>(slot.key[0]);
    std::uint16_t key = static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(slot.key[1]));
    int begin = table.firstOfCharacter[first];
    int at = begin + filled[first]++;
    while (at > begin && table.pairKey[at - 1] > key) {
      table.pairKey[at] = table.pairKey[at - 1];
      table.pairSlot[at] = table.pairSlot[at - 1];
      --at;
    }
    table.pairKey[at] = key;
    table.pairSlot[at] = static_cast<std::uint8_t>(i);
  }
  table.indexed = true;
}

void loadIndentTable(SourceContext& ctx, IndentTable& table, const char (&fileName)[15]) {
  std::memset(table.slots, kEndMark, sizeof table.slots);
  table.indexed = false;
  RecordFiles& files = ctx.files;
  files.DSNAME(1, std::string_view(fileName, sizeof fileName));
  files.OPEN(1, 'O');
  char status = ' ';
  char record[kRecordLength];
  int count = 0;
  while (count < kMaxEntries) {
    files.GET(1, record, kRecordLength, status);
    if (status != ' ') break;
    if (record[0] == '*') continue;
    IndentSlot& slot = table.slots[count++];
    std::memcpy(slot.key, record, kIndentKeyLength);
    slot.code = record[20];
    slot.keyLength = keyLengthOf(record + 22);
  }
  files.CLOSE(1);
  buildIndentIndex(table);
}

void findIndentEntry(const IndentTable& table, const char* text, int available, IndentLookup& result) {
  result.found = false;
  if (table.indexed) {
    unsigned char first = available > 0 ? static_cast<unsigned char>(text[0]) : ' ';
    if (table.firstOfCharacter[first] == table.firstOfCharacter[first + 1]) {
      // No entry compares two characters or more from this one.
      if (table.firstSingle[first] < kIndentSlots) take(table.slots[table.firstSingle[first]], result);
      return;
    }
    unsigned char second = available > 1 ? static_cast<unsigned char>(text[1]) : ' ';
    std::uint16_t key = static_cast<std::uint16_t>(first << 8 | second);
    // An entry comparing one character matches whenever the first does; an
    // earlier entry of the pair's list may still come before it.
    int best = table.firstSingle[first];
    const std::uint16_t* begin = table.pairKey + table.firstOfCharacter[first];
    const std::uint16_t* end = table.pairKey + table.firstOfCharacter[first + 1];
    // The first two characters are equal on this list; the third, read once,
    // rules most entries out before the whole key is compared.
    const char third = available > 2 ? text[2] : ' ';
    for (const std::uint16_t* at = std::lower_bound(begin, end, key); at != end && *at == key; ++at) {
      int slot = table.pairSlot[at - table.pairKey];
      if (slot > best) break;
      const IndentSlot& entry = table.slots[slot];
      if (comparedLength(entry) > 2 && entry.key[2] != third) continue;
      if (matches(entry, text, available)) {
        best = slot;
        break;
      }
    }
    if (best < kIndentSlots) take(table.slots[best], result);
    return;
  }
  for (const IndentSlot& slot : table.slots) {
    if (isEndMark(slot)) return;
    if (matches(slot, text, available)) return take(slot, result);
  }
}
