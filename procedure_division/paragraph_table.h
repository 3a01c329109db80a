// Paragraph table: the short paragraph names registered by the Procedure
// Division scan, with their labels (a label number in zr611, a 2-character
// code from the labels file in zr612), sorted by name at the end of the scan.
//
// Entry layout, 10 bytes each: name (7, blank-padded), then in zr611 the label
// number as 6 packed decimal digits (3 bytes), in zr612 one 0xFF byte and the
// 2-character code. A name byte 0xFF marks a free entry; free entries follow
// the used ones.
//
// Promises: the sorts are stable and move whole entries; findParagraph probes
// the table at the fixed distances of the search (so with a name registered
// twice it returns the same one of the equal entries every time); nothing here
// allocates.
#pragma once

#include <cstdint>
#include <type_traits>

struct ProcedureContext;

constexpr int kParagraphEntries611 = 2048;
constexpr int kParagraphEntries612 = 1024;
// How many names a run registers at most.
constexpr int kRegisterLimit611 = 2047;
constexpr int kRegisterLimit612 = 900;
constexpr int kParagraphNameLength = 7;
constexpr std::uint8_t kFreeByte = 0xFF;

struct ParagraphEntry {
  std::uint8_t bytes[10];
};
// Tables of entries are filled with memset.
static_assert(std::is_trivially_copyable_v<ParagraphEntry>);

constexpr int kNameSetSlots = 4096;  // twice the most names a table holds

struct ParagraphTable {
  ParagraphEntry entries[kParagraphEntries611];
  int used = 0;  // registered names
  // The names of the table's entries as a hash set (each name as a number,
  // with bit 63 marking a filled slot), built when the table is sorted by
  // name: findParagraph probes the table only for a name it holds.
  bool nameSetBuilt = false;
  std::uint64_t nameSet[kNameSetSlots];
  // With the set: bit L of nameLengths[b] is set when a name of L characters
  // (those before its trailing blanks) begins with byte b.
  std::uint8_t nameLengths[256];
};

// False when no entry can hold a name of `length` characters (1-7) that
// begins with `first`; always true before the table is sorted by name.
inline bool mayBeParagraphName(const ParagraphTable& table, char first, int length) {
  return !table.nameSetBuilt || (table.nameLengths[static_cast<unsigned char>(first)] >> length & 1) != 0;
}

// Entries the variant's table holds (2048 or 1024).
int paragraphCapacity(const ProcedureContext& ctx);
// Names the variant registers at most (2047 or 900).
int registerLimit(const ProcedureContext& ctx);
inline bool isFreeEntry(const ParagraphEntry& entry) { return entry.bytes[0] == kFreeByte; }
// Number of used entries: those before the first free one.
int usedParagraphs(const ProcedureContext& ctx);

// zr611: every entry free (7 bytes 0xFF, 3 bytes 0x00) and nothing registered.
void clearParagraphTable611(ParagraphTable& table);

// Stable sort of the used entries by their 7 name bytes.
void sortParagraphsByName(ProcedureContext& ctx);
// Stable sort of the used entries by label: the label number in zr611, the
// code's bytes in zr612.
void sortParagraphsByLabel(ProcedureContext& ctx);

// Looks up a 7-character blank-padded name in the sorted table. A name that
// no entry holds is ruled out at once once the table was sorted by name
// (sortParagraphsByName); every other one is probed for.
const ParagraphEntry* findParagraph(const ProcedureContext& ctx, const char (&name)[7]);

// The label that replaces a registered name: TAG001..TAG999, TG1000..TG2047
// in zr611; in zr612 the 2-character code followed by 4 blanks.
void labelText(const ProcedureContext& ctx, const ParagraphEntry& entry, char (&label)[6]);
// Characters of labelText that replace a name in the text (6, or 2 in zr612).
int labelLength(const ProcedureContext& ctx);
