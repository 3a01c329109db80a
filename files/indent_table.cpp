/*
 * Loads a table of keys with codes from a file and finds the entry whose key matches the start of
 * a given text; where several match, the one earliest in the file wins. Loading fills the slots in
 * file order and then builds an index over them, keyed by the first two characters. A lookup goes
 * through that index once the table is marked indexed and otherwise scans the slots, with the same
 * answer either way. The index holds slot numbers, so it must be rebuilt after any change to the
 * slots.
 */
#include "files/indent_table.h"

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
  // "07" gives 7. The cap at 99 keeps the value within the one byte returned; comparedLength later
  // limits it to the key's real size.
  DecimalField field;
  readDecimal(std::string_view(columns23to24, 2), field);
  std::uint8_t binary[4] = {0, 0, 0, 0};
  decimalToBinary(binary, field);
  std::uint32_t value =
      (std::uint32_t{binary[0]} << 24) | (std::uint32_t{binary[1]} << 16) | (std::uint32_t{binary[2]} << 8) | binary[3];
  return static_cast<std::uint8_t>(value > 99 ? 99 : value);
}

// A text shorter than the key is compared as if blanks followed it: a key "IF " of length 3
// matches the text "IF" with 2 characters available.
bool matches(const IndentSlot& slot, const char* text, int available) {
  int length = comparedLength(slot);
  for (int i = 0; i < length; ++i) {
    char ch = i < available ? text[i] : ' ';
    if (ch != slot.key[i]) return false;
  }
  return true;
}

// The rest of the match from position `from` on.
bool matchesFrom(const IndentSlot& slot, const char* text, int available, int from) {
  int length = comparedLength(slot);
  for (int i = from; i < length; ++i) {
    char ch = i < available ? text[i] : ' ';
    if (ch != slot.key[i]) return false;
  }
  return true;
}

// The product wraps at 32 bits and the shift leaves its top nine bits, 0 to 511. The mask works as
// a remainder only while kPairRangeSlots is a power of two.
int pairRangeSlot(std::uint16_t key) {
  return static_cast<int>((key * 2654435761u) >> 23) & (IndentTable::kPairRangeSlots - 1);
}

void take(const IndentSlot& slot, IndentLookup& result) {
  result.found = true;
  result.code = slot.code;
  result.keyLength = comparedLength(slot);
}

}  // namespace

// The result is at least 1 even for a length of 0, so no entry matches everything, and the index
// can sort entries into those comparing one character and those comparing more.
int comparedLength(const IndentSlot& slot) {
  if (slot.keyLength == 0) return 1;
  if (slot.keyLength > kIndentKeyLength) return kIndentKeyLength;
  return slot.keyLength;
}

void buildIndentIndex(IndentTable& table) {
  int count = 0;
  while (count < kIndentSlots && !isEndMark(table.slots[count])) ++count;
  // kIndentSlots stands for "none": it is above every slot number, so a lookup can take the
  // smaller number without a special case.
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
      // Only the earliest one-character entry is kept, since a later one with the same character
      // could never win.
      if (table.firstSingle[first] == kIndentSlots) table.firstSingle[first] = static_cast<std::uint16_t>(i);
    } else {
      ++sizes[first];
    }
  }
  // Running totals: with 2 pair entries for the lowest character in use and 3 for the next, their
  // lists begin at 0 and 2, and the following one at 5. The extra element 256 gives character 255
  // an end as well.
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
    // The comparison is strict so that equal pairs stay in file order; the lookup stops at its
    // first hit and depends on this.
    while (at > begin && table.pairKey[at - 1] > key) {
      table.pairKey[at] = table.pairKey[at - 1];
      table.pairSlot[at] = table.pairSlot[at - 1];
      --at;
    }
    table.pairKey[at] = key;
    table.pairSlot[at] = static_cast<std::uint8_t>(i);
  }
  for (auto& range : table.pairRanges) range = IndentTable::PairRange{0, 0, 0};
  for (int at = 0; at < table.pairCount; ++at) {
    const IndentSlot& slot = table.slots[table.pairSlot[at]];
    const int length = comparedLength(slot);
    // For a compared length of 3 the mask is three FF bytes and five zero bytes. Text and key are
    // both copied bytewise into the integers, so the host's byte order does not matter.
    unsigned char head[8];
    unsigned char mask[8];
    for (int i = 0; i < 8; ++i) {
      mask[i] = i < length ? 0xFF : 0x00;
      head[i] = static_cast<unsigned char>(slot.key[i]) & mask[i];
    }
    std::memcpy(&table.pairHead[at], head, 8);
    std::memcpy(&table.pairHeadMask[at], mask, 8);
    // Only the first entry of a run of equal pairs records the range, but every entry needs its
    // head and mask, so this test has to follow them.
    if (at > 0 && table.pairKey[at - 1] == table.pairKey[at]) continue;
    int end = at + 1;
    while (end < table.pairCount && table.pairKey[end] == table.pairKey[at]) ++end;
    // An occupied place sends the search to the next one, wrapping round. A range with begin equal
    // to end is free, and at least one must stay free for the searches to end.
    int r = pairRangeSlot(table.pairKey[at]);
    while (table.pairRanges[r].begin != table.pairRanges[r].end) r = (r + 1) & (IndentTable::kPairRangeSlots - 1);
    table.pairRanges[r] =
        IndentTable::PairRange{table.pairKey[at], static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(end)};
  }
  table.indexed = true;
}

void loadIndentTable(SourceContext& ctx, IndentTable& table, const char (&fileName)[15]) {
  // Every slot starts as an end mark, so whatever the file leaves unfilled ends the table without
  // a separate count.
  std::memset(table.slots, kEndMark, sizeof table.slots);
  table.indexed = false;
  RecordFiles& files = ctx.files;
  files.DSNAME(FileNumber::File1, std::string_view(fileName, sizeof fileName));
  files.OPEN(FileNumber::File1, 'O');
  RecordStatus status = RecordStatus::Ready;
  char record[kRecordLength];
  int count = 0;
  while (count < kMaxEntries) {
    files.GET(FileNumber::File1, record, kRecordLength, status);
    // Any status but Ready ends the loading, and the entries read so far are kept.
    if (status != RecordStatus::Ready) break;
    if (record[0] == '*') continue;
    IndentSlot& slot = table.slots[count++];
    std::memcpy(slot.key, record, kIndentKeyLength);
    slot.code = record[20];
    slot.keyLength = keyLengthOf(record + 22);
  }
  files.CLOSE(FileNumber::File1);
  buildIndentIndex(table);
}

// When nothing matches, only found is set; code and keyLength keep their former values, so callers
// must test found first.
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
    const IndentTable::PairRange* range = nullptr;
    for (int r = pairRangeSlot(key); table.pairRanges[r].begin != table.pairRanges[r].end;
         r = (r + 1) & (IndentTable::kPairRangeSlots - 1)) {
      if (table.pairRanges[r].key == key) {
        range = &table.pairRanges[r];
        break;
      }
    }
    if (range) {
      // The text's first 8 characters, blanks beyond it: the entries of the
      // pair that they rule out are passed over at once.
      std::uint64_t head;
      if (available >= 8) {
        std::memcpy(&head, text, 8);
      } else {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = i < available ? static_cast<unsigned char>(text[i]) : ' ';
        std::memcpy(&head, bytes, 8);
      }
      for (int at = range->begin; at < range->end; ++at) {
        int slot = table.pairSlot[at];
        // Slot numbers rise within a range. With a one-character match in slot 3 and pair entries
        // in slots 1 and 7, slot 1 is tried and slot 7 ends the search.
        if (slot > best) break;
        if (((head & table.pairHeadMask[at]) ^ table.pairHead[at]) != 0) continue;
        const IndentSlot& entry = table.slots[slot];
        // The masked comparison has already settled keys of up to 8 characters; longer ones still
        // need the characters from the ninth on.
        if (comparedLength(entry) <= 8 || matchesFrom(entry, text, available, 8)) {
          best = slot;
          break;
        }
      }
    }
    if (best < kIndentSlots) take(table.slots[best], result);
    return;
  }
  // Without an index the slots are tried in file order, so the first match is the answer here too.
  for (const IndentSlot& slot : table.slots) {
    if (isEndMark(slot)) return;
    if (matches(slot, text, available)) return take(slot, result);
  }
}
