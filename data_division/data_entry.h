// Data description entries: the parsed form of one entry (DataEntry, fixed
// blank-padded fields) and the operations that parse the gathered entry text
// and write the entry in the house layout.
//
// Promise to callers: formatDataEntry parses ctx.entry into ctx.dataEntry and
// writes every line of the entry through writeLine; the OutputLine is blank
// on return. Nothing in an entry is reported as an error: words that match no
// clause form are dropped, repeated clauses ignored, long words cut to their
// field (the first width-1 characters and the word's last one).
// parseDataEntry reads only ctx.entry.text[0..ctx.entry.end), the quote
// character and fillerWord; it never reads or writes outside the buffers.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

struct DataContext;

struct DataEntry {
  char levelNumber[2];
  char dataName[30];
  char copyName[10];  // [1] 'R': object name from RENAMES; [2] 'T': THRU name taken
  char objectName[30];
  char pictureString[20];
  char blankWhenZero[1];
  char justifiedRight[1];
  char occursCount[5];
  char occursToCount[5];
  char usageCode[1];
  char valueKind[1];
  char valueText[122];
  char syncCode[1];
  char signCode[1];
  char keyOrder[1];
  char keyName[30];
  char indexName[30];
  char dependingName[30];
  char valueFlag[1];
  int valuesStart = 0;  // level 88: where the condition values begin
  // The word after SIGN (IS) was LEADING or TRAILING; only then is the
  // clause written (signCode alone holds just its first character).
  bool signWordKnown = false;

  DataEntry() { clear(); }
  void clear() {
    std::memset(this, ' ', offsetof(DataEntry, valuesStart));
    valuesStart = 0;
    signWordKnown = false;
  }
};
// clear() blanks the fields before valuesStart with one memset.
static_assert(std::is_trivially_copyable_v<DataEntry> && std::is_standard_layout_v<DataEntry>);

// Extended dialect: what the parse keeps beyond the DataEntry fields. The
// text that no clause form took, after the clause it followed (slot 0 the
// data-name, then the clauses in the order of the DataEntry fields: 1
// REDEFINES/RENAMES, 2 PICTURE, 3 BLANK WHEN ZERO, 4 JUSTIFIED, 5 OCCURS, 6
// USAGE, 7 VALUE, 8 SYNC, 9 SIGN, 10 KEY, 11 INDEXED BY, 12 DEPENDING ON),
// and a VALUE literal kept whole (doubled quotes, any length, either quote
// character).
struct DataEntryRest {
  static constexpr int kSlots = 13;
  std::string tails[kSlots];
  std::string literal;
  void clear() {
    for (std::string& t : tails) t.clear();
    literal.clear();
  }
};

// Parses the completed entry and writes it.
void formatDataEntry(DataContext& ctx);
// Fills ctx.dataEntry from the entry text.
void parseDataEntry(DataContext& ctx);
// Writes ctx.dataEntry in the house layout.
void writeDataEntry(DataContext& ctx);
