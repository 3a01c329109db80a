#include "procedure_division/paragraph_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "procedure_division/procedure_context.h"

int paragraphCapacity(const ProcedureContext& ctx) { return ctx.is612() ? kParagraphEntries612 : kParagraphEntries611; }

int registerLimit(const ProcedureContext& ctx) { return ctx.is612() ? kRegisterLimit612 : kRegisterLimit611; }

int usedParagraphs(const ProcedureContext& ctx) {
  int capacity = paragraphCapacity(ctx);
  int n = 0;
  while (n < capacity && !isFreeEntry(ctx.paragraphs.entries[n])) ++n;
  return n;
}

void clearParagraphTable611(ParagraphTable& table) {
  table.nameSetBuilt = false;
  for (ParagraphEntry& entry : table.entries) {
    std::memset(entry.bytes, kFreeByte, kParagraphNameLength);
    std::memset(entry.bytes + kParagraphNameLength, 0, 3);
  }
  table.used = 0;
}

namespace {

// Insertion sort on bytes [from, from + length) of each entry: stable, in place.
void sortEntries(ParagraphEntry* entries, int count, int from, int length) {
  if (count < 2) return;
  std::stable_sort(entries, entries + count, [from, length](const ParagraphEntry& a, const ParagraphEntry& b) {
    return std::memcmp(a.bytes + from, b.bytes + from, static_cast<std::size_t>(length)) < 0;
  });
}

// The 7 name bytes as one number that orders as the bytes do (the first
// byte the most significant).
std::uint64_t nameWord(const std::uint8_t* name) {
  std::uint64_t w = 0;
  for (int i = 0; i < kParagraphNameLength; ++i) w = (w << 8) | name[i];
  return w;
}

// The same for an entry: its 10 bytes allow one 8-byte load.
std::uint64_t entryNameWord(const ParagraphEntry& entry) {
  std::uint64_t w;
  std::memcpy(&w, entry.bytes, sizeof w);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w >> 8;
}

// -1, 0, 1 for key below, equal to, above the entry's name; free entries are
// above every key.
int compareKey(std::uint64_t key, const ParagraphEntry& entry) {
  if (isFreeEntry(entry)) return -1;
  const std::uint64_t name = entryNameWord(entry);
  return key < name ? -1 : (key > name ? 1 : 0);
}

constexpr std::uint64_t kFilledSlot = 1ull << 63;

int nameSlot(std::uint64_t name) {
  return static_cast<int>((name * 0x9E3779B97F4A7C15ull) >> (64 - 12)) & (kNameSetSlots - 1);
}

// The names of all entries that are not free, wherever they stand.
void buildNameSet(const ProcedureContext& ctx, ParagraphTable& table) {
  std::memset(table.nameSet, 0, sizeof table.nameSet);
  std::memset(table.nameLengths, 0, sizeof table.nameLengths);
  const int capacity = paragraphCapacity(ctx);
  for (int i = 0; i < capacity; ++i) {
    const ParagraphEntry& entry = table.entries[i];
    if (isFreeEntry(entry)) continue;
    int length = kParagraphNameLength;
    while (length > 0 && entry.bytes[length - 1] == ' ') --length;
    table.nameLengths[entry.bytes[0]] = static_cast<std::uint8_t>(table.nameLengths[entry.bytes[0]] | 1u << length);
    const std::uint64_t name = entryNameWord(table.entries[i]) | kFilledSlot;
    int slot = nameSlot(name);
    while (table.nameSet[slot] != 0 && table.nameSet[slot] != name) slot = (slot + 1) & (kNameSetSlots - 1);
    table.nameSet[slot] = name;
  }
  table.nameSetBuilt = true;
}

bool mayHoldName(const ParagraphTable& table, std::uint64_t name) {
  if (!table.nameSetBuilt) return true;
  name |= kFilledSlot;
  for (int slot = nameSlot(name);; slot = (slot + 1) & (kNameSetSlots - 1)) {
    if (table.nameSet[slot] == name) return true;
    if (table.nameSet[slot] == 0) return false;
  }
}

}  // namespace

void sortParagraphsByName(ProcedureContext& ctx) {
  sortEntries(ctx.paragraphs.entries, usedParagraphs(ctx), 0, kParagraphNameLength);
  buildNameSet(ctx, ctx.paragraphs);
}

void sortParagraphsByLabel(ProcedureContext& ctx) {
  // Bytes 8-10 hold the packed label number in zr611; in zr612 byte 8 is
  // always 0xFF, so the same bytes order the codes.
  sortEntries(ctx.paragraphs.entries, usedParagraphs(ctx), kParagraphNameLength, 3);
}

const ParagraphEntry* findParagraph(const ProcedureContext& ctx, const char (&key)[7]) {
  const ParagraphEntry* entries = ctx.paragraphs.entries;
  const std::uint64_t name = nameWord(reinterpret_cast<const std::uint8_t*>(key));
  if (!mayHoldName(ctx.paragraphs, name)) return nullptr;
  // Probe the middle, halve the distance down to 2, then walk down by 2 while
  // the key is smaller and try the entry one above.
  int distance = paragraphCapacity(ctx) / 4;
  int position = paragraphCapacity(ctx) / 2 - 1;
  int c = compareKey(name, entries[position]);
  if (c == 0) return &entries[position];
  for (; distance >= 2; distance /= 2) {
    position += c > 0 ? distance : -distance;
    c = compareKey(name, entries[position]);
    if (c == 0) return &entries[position];
  }
  while (c < 0) {
    position -= 2;
    if (position < 0) break;  // before entry 0: below every key
    c = compareKey(name, entries[position]);
    if (c == 0) return &entries[position];
  }
  position += 1;
  if (position >= 0 && compareKey(name, entries[position]) == 0) return &entries[position];
  return nullptr;
}

int labelLength(const ProcedureContext& ctx) { return ctx.is612() ? 2 : 6; }

void labelText(const ProcedureContext& ctx, const ParagraphEntry& entry, char (&label)[6]) {
  if (ctx.is612()) {
    label[0] = static_cast<char>(entry.bytes[8]);
    label[1] = static_cast<char>(entry.bytes[9]);
    std::memset(label + 2, ' ', 4);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    std::uint8_t packed = entry.bytes[kParagraphNameLength + i];
    label[2 * i] = static_cast<char>('0' + ((packed >> 4) & 0x0F));
    label[2 * i + 1] = static_cast<char>('0' + (packed & 0x0F));
  }
  if (label[2] == '0') {
    std::memcpy(label, "TAG", 3);
  } else {
    label[0] = 'T';
    label[1] = 'G';
  }
}
