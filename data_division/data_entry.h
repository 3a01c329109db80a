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

struct DataContext;

struct DataEntry {
  char levelNumber[2];
  char dataName[30];
  char copyName[10];     // [1] 'R': object name from RENAMES; [2] 'T': THRU name taken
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

// Parses the completed entry and writes it.
void formatDataEntry(DataContext& ctx);
// Fills ctx.dataEntry from the entry text.
void parseDataEntry(DataContext& ctx);
// Writes ctx.dataEntry in the house layout.
void writeDataEntry(DataContext& ctx);
