// Parsing of gathered data description entries into DataEntry fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "run/run_context.h"
#include "tests/support/silent_console.h"

namespace {

// A context with the entry text in the EntryBuffer as the gatherer leaves it.
struct ParsedEntry {
  // ctx refers into run, so run has to be declared first: members are initialised in the order of
  // their declaration.
  SilentContext run;
  RunContext& ctx = *run;

  // The whole parse runs in the constructor, so the accessors below read finished results. The
  // text must fit into ctx.entry.text, since its full length is copied. Blanks are laid down
  // before the copy, which leaves everything from entry.end onwards blank, and the options are set
  // before the parse that depends on them.
  explicit ParsedEntry(const std::string& text, char quote = '\'', bool shortFiller = false) {
    ctx.options.quoteChar = quote;
    // Seven characters are copied, FIL and four blanks, so the terminating null of the literal
    // stays out of the blank-padded word.
    if (shortFiller) std::memcpy(ctx.options.fillerWord, "FIL    ", 7);
    std::memset(ctx.entry.text, ' ', sizeof ctx.entry.text);
    std::memcpy(ctx.entry.text, text.data(), text.size());
    ctx.entry.end = static_cast<int>(text.size());
    // Cleared before the parse, so that a field found filled afterwards was filled from this
    // entry.
    ctx.dataEntry.clear();
    parseDataEntry(ctx);
  }

  const DataEntry& d() const { return ctx.dataEntry; }
  // valuesStart is an offset into the entry text and entry.end lies one past its last character.
  // For "88 OK-CODE VALUES ARE 'A' 'B' 1 THRU 5" the values run from offset 22 up to 38. Use it
  // only for an entry whose parse sets valuesStart.
  std::string conditionValues() const {
    return std::string(ctx.entry.text + d().valuesStart, ctx.entry.text + ctx.entry.end);
  }
};

// N comes from the array type, so the field is read at its full width and needs no terminating
// null. Leading blanks stay, which is why the cases can expect " RT".
template <std::size_t N>
std::string trimmed(const char (&field)[N]) {
  std::string s(field, N);
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased and the result is empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string field(const DataEntry& d, const std::string& name) {
  if (name == "level") return trimmed(d.levelNumber);
  if (name == "name") return trimmed(d.dataName);
  if (name == "copy") return trimmed(d.copyName);
  if (name == "object") return trimmed(d.objectName);
  if (name == "picture") return trimmed(d.pictureString);
  if (name == "bwz") return trimmed(d.blankWhenZero);
  if (name == "just") return trimmed(d.justifiedRight);
  if (name == "occurs") return trimmed(d.occursCount);
  if (name == "to") return trimmed(d.occursToCount);
  if (name == "usage") return trimmed(d.usageCode);
  if (name == "kind") return trimmed(d.valueKind);
  if (name == "value") return trimmed(d.valueText);
  if (name == "sync") return trimmed(d.syncCode);
  if (name == "sign") return trimmed(d.signCode);
  if (name == "order") return trimmed(d.keyOrder);
  if (name == "key") return trimmed(d.keyName);
  if (name == "index") return trimmed(d.indexName);
  if (name == "depending") return trimmed(d.dependingName);
  if (name == "flag") return trimmed(d.valueFlag);
  // The empty string returned below would pass for a blank field, so an unknown name has to be
  // reported as a failure.
  ADD_FAILURE() << "unknown field " << name;
  return {};
}

// Every field not named in a case must stay blank.
const char* const kFields[] = {"level",  "name", "copy",  "object",    "picture", "bwz",  "just",
                               "occurs", "to",   "usage", "kind",      "value",   "sync", "sign",
                               "order",  "key",  "index", "depending", "flag"};

// The fields list only the values that are expected to be filled. Their names must appear in
// kFields, because the comparing loop walks that array and would not look at another name. An
// initializer_list does not own its elements, so cases are built in place.
struct Case {
  const char* text;
  std::initializer_list<std::pair<const char*, const char*>> fields;
};

// 26 letters and 6 digits make 32 characters. The data name keeps 30 of them: the first 29, up to
// "012", and then the last character, "5". The long PICTURE case follows the same pattern with 20
// places: 19 characters and the final "Z".
std::string name32() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; }

// The cases also pin down which clause wins: a second VALUE is ignored, and COMP followed by
// COMP-3 keeps "C". A one-digit level gains a leading zero, and a missing name becomes FILLER.
// RENAMES puts its marker in the copy name, " R" alone or " RT" with THRU.
TEST(DataEntryParse, FieldsOfEachEntry) {
  // Kept in a named string because its case stores only the c_str() pointer, which must stay valid
  // until the loop has finished.
  const std::string longName = "05 " + name32() + " PIC X";
  const Case cases[] = {
      {"05 FILLER PIC X(4)", {{"level", "05"}, {"name", "FILLER"}, {"picture", "X(4)"}}},
      {"05 FIL PIC X(4)", {{"level", "05"}, {"name", "FILLER"}, {"picture", "X(4)"}}},
      {"05 FILLER-A PIC X", {{"level", "05"}, {"name", "FILLER-A"}, {"picture", "X"}}},
      {"01 WORK-REC COPY LIBMEM", {{"level", "01"}, {"name", "WORK-REC"}}},
      {"01 COPY LIBMEM", {{"level", "01"}, {"copy", "LIBMEM"}}},
      {"01 COPY LIBMEM PIC X", {{"level", "01"}, {"copy", "LIBMEM"}}},
      {"05 A PIC X(8) GLOBAL", {{"level", "05"}, {"name", "A"}, {"picture", "X(8)"}}},
      {"05 A PIC X(8) JUST RIGHT", {{"level", "05"}, {"name", "A"}, {"picture", "X(8)"}}},
      {"05 A PIC X VALUE 'AB' VALUE 'CD'",
       {{"level", "05"}, {"name", "A"}, {"picture", "X"}, {"kind", "L"}, {"value", "'AB'"}}},
      {"05 A OCCURS 3 TO 12 DEPENDING ON N-CNT",
       {{"level", "05"}, {"name", "A"}, {"occurs", "3"}, {"to", "12"}, {"depending", "N-CNT"}}},
      {"05 A PIC S9(4) USAGE IS COMPUTATIONAL-3",
       {{"level", "05"}, {"name", "A"}, {"picture", "S9(4)"}, {"usage", "3"}}},
      {"66 B RENAMES C THRU D", {{"level", "66"}, {"name", "B"}, {"object", "C"}, {"copy", " RT"}, {"key", "D"}}},
      {"66 B RENAMES C", {{"level", "66"}, {"name", "B"}, {"object", "C"}, {"copy", " R"}}},
      {"01 B REDEFINES A PIC X(4)", {{"level", "01"}, {"name", "B"}, {"object", "A"}, {"picture", "X(4)"}}},
      {"05 A PIC X VALUE ALL '-'",
       {{"level", "05"}, {"name", "A"}, {"picture", "X"}, {"flag", "A"}, {"kind", "L"}, {"value", "'-'"}}},
      {"05 A PIC X(3) VALUE 'IT''S'",
       {{"level", "05"}, {"name", "A"}, {"picture", "X(3)"}, {"kind", "L"}, {"value", "'IT'"}}},
      {longName.c_str(), {{"level", "05"}, {"name", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0125"}, {"picture", "X"}}},
      {"05 A PIC X NOTVALUE 7", {{"level", "05"}, {"name", "A"}, {"picture", "X"}, {"kind", "N"}, {"value", "7"}}},
      {"05 A PIC IS X(5)", {{"level", "05"}, {"name", "A"}, {"picture", "X(5)"}}},
      {"05 A PICTURE IS 9(3)V99", {{"level", "05"}, {"name", "A"}, {"picture", "9(3)V99"}}},
      {"5 A PIC X", {{"level", "05"}, {"name", "A"}, {"picture", "X"}}},
      {"05 PIC X(10) VALUE SPACES",
       {{"level", "05"}, {"name", "FILLER"}, {"picture", "X(10)"}, {"kind", "N"}, {"value", "SPACES"}}},
      {"05 A PIC S9(5) SIGN IS LEADING SEPARATE CHARACTER",
       {{"level", "05"}, {"name", "A"}, {"picture", "S9(5)"}, {"sign", "X"}}},
      {"05 A PIC S9 SIGN TRAILING SEPARATE", {{"level", "05"}, {"name", "A"}, {"picture", "S9"}, {"sign", "Y"}}},
      {"05 A PIC S9 SIGN TRAILING VALUE -1",
       {{"level", "05"}, {"name", "A"}, {"picture", "S9"}, {"sign", "T"}, {"kind", "N"}, {"value", "-1"}}},
      {"05 T OCCURS 10 TIMES ASCENDING KEY IS K1 K2 INDEXED BY IX1 IX2",
       {{"level", "05"}, {"name", "T"}, {"occurs", "10"}, {"order", "A"}, {"key", "K1"}, {"index", "IX1"}}},
      {"05 T OCCURS 4 DESCENDING K1 INDEXED IX",
       {{"level", "05"}, {"name", "T"}, {"occurs", "4"}, {"order", "D"}, {"key", "K1"}, {"index", "IX"}}},
      {"05 A PIC 9 SYNCHRONIZED RIGHT", {{"level", "05"}, {"name", "A"}, {"picture", "9"}, {"sync", "R"}}},
      {"05 A PIC 9 SYNC LEFT", {{"level", "05"}, {"name", "A"}, {"picture", "9"}, {"sync", "L"}}},
      {"05 A PIC 9 SYNC VALUE 1",
       {{"level", "05"}, {"name", "A"}, {"picture", "9"}, {"sync", "S"}, {"kind", "N"}, {"value", "1"}}},
      {"05 A PIC X BLANK WHEN ZERO JUSTIFIED RIGHT",
       {{"level", "05"}, {"name", "A"}, {"picture", "X"}, {"bwz", "X"}, {"just", "X"}}},
      {"01 G USAGE COMP-1", {{"level", "01"}, {"name", "G"}, {"usage", "1"}}},
      {"01 G COMPUTATIONAL", {{"level", "01"}, {"name", "G"}, {"usage", "C"}}},
      {"01 G USAGE DISPLAY-ST", {{"level", "01"}, {"name", "G"}, {"usage", "S"}}},
      {"77 IX INDEX", {{"level", "77"}, {"name", "IX"}, {"usage", "I"}}},
      {"05 A PIC 9 USAGE BINARY VALUE 5",
       {{"level", "05"}, {"name", "A"}, {"picture", "9"}, {"kind", "N"}, {"value", "5"}}},
      {"05 A PIC 9 COMP COMP-3", {{"level", "05"}, {"name", "A"}, {"picture", "9"}, {"usage", "C"}}},
      {"05 A PIC X(30)X(30)X(30)X(30)99XZ", {{"level", "05"}, {"name", "A"}, {"picture", "X(30)X(30)X(30)X(30Z"}}},
      // A VALUE form at the very end of the entry takes an empty value word.
      {"05 A PIC X(5) VALUE", {{"level", "05"}, {"name", "A"}, {"picture", "X(5)"}, {"kind", "N"}}},
      {"05 A PIC X(5) VALUE IS ALL",
       {{"level", "05"}, {"name", "A"}, {"picture", "X(5)"}, {"flag", "A"}, {"kind", "N"}}},
      {"05 A PIC X VALUE IS ZERO",
       {{"level", "05"}, {"name", "A"}, {"picture", "X"}, {"kind", "N"}, {"value", "ZERO"}}},
      // A KEY form or THRU at the very end of the entry: the order code or
      // the THRU marker is kept, with an empty name.
      {"05 T OCCURS 3 ASCENDING KEY", {{"level", "05"}, {"name", "T"}, {"occurs", "3"}, {"order", "A"}}},
      {"05 T OCCURS 3 DESCENDING", {{"level", "05"}, {"name", "T"}, {"occurs", "3"}, {"order", "D"}}},
      {"66 B RENAMES C THRU", {{"level", "66"}, {"name", "B"}, {"object", "C"}, {"copy", " RT"}}},
      {"88 ALL-ON VALUE ALL 'Y'",
       {{"level", "88"}, {"name", "ALL-ON"}, {"flag", "A"}, {"kind", "L"}, {"value", "'Y'"}}},
      {"PIC X(3)", {{"name", "FILLER"}, {"picture", "X(3)"}}},
  };
  // A new ParsedEntry is built for each case, so no field can carry over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedEntry e(c.text);
    for (const char* name : kFields) {
      // Stays empty when the case does not name the field, and the comparison then demands a blank
      // field. A clause that fills a field it should not touch is caught this way.
      std::string expected;
      for (const auto& [f, v] : c.fields)
        if (std::string(f) == name) expected = v;
      EXPECT_EQ(field(e.d(), name), expected) << "field " << name;
    }
  }
}

// With FIL as the filler word, FILLER, FIL and a missing name all give FIL. Under the default
// options the same three forms give FILLER.
TEST(DataEntryParse, ShortFillerWordReplacesBothForms) {
  for (const char* text : {"05 FILLER PIC X", "05 FIL PIC X", "05 PIC X"}) {
    ParsedEntry e(text, '\'', true);
    EXPECT_EQ(field(e.d(), "name"), "FIL") << text;
  }
  // The whole word has to match: FILLERS begins with FILLER but is an ordinary name and is kept.
  ParsedEntry kept("05 FILLERS PIC X", '\'', true);
  EXPECT_EQ(field(kept.d(), "name"), "FILLERS");
}

// For these level 88 entries the values are not split up. The flag is "8", the kind stays blank,
// and valuesStart points behind VALUES ARE or VALUE. The form with VALUE ALL differs: in the case
// table it fills flag, kind and value.
TEST(DataEntryParse, ConditionValuesAreTheRestOfTheEntry) {
  ParsedEntry e("88 OK-CODE VALUES ARE 'A' 'B' 1 THRU 5");
  EXPECT_EQ(field(e.d(), "flag"), "8");
  EXPECT_EQ(field(e.d(), "kind"), "");
  EXPECT_EQ(e.conditionValues(), "'A' 'B' 1 THRU 5");
  // Everything behind VALUE counts as condition values, so PIC X is part of that text and leaves
  // the picture blank.
  ParsedEntry single("88 IS-Y VALUE 'Y' PIC X");
  EXPECT_EQ(single.conditionValues(), "'Y' PIC X");
  EXPECT_EQ(field(single.d(), "picture"), "");
}

// With the quotation mark as delimiter, the apostrophe and the blank are plain characters of the
// literal. The stored value keeps its enclosing quotes.
TEST(DataEntryParse, QuotationMarkRun) {
  ParsedEntry e("05 A PIC X(6) VALUE \"A'B C\"", '"');
  EXPECT_EQ(field(e.d(), "kind"), "L");
  EXPECT_EQ(field(e.d(), "value"), "\"A'B C\"");
}

TEST(DataEntryParse, LiteralOverLimitIsCutAndItsRestScanned) {
  // 129 characters between the quotes; the scan goes on inside the rest.
  std::string inner(120, 'X');
  // These 9 characters bring the literal to 129. They lie behind the 120 that are kept, so COMP-3
  // can reach the usage field only if scanning resumes directly after the cut.
  inner += " COMP-3 Y";
  std::string text = "05 A PIC X(125) VALUE '" + inner + "'";
  ParsedEntry e(text);
  std::string expected = "'" + inner.substr(0, 120) + "'";
  EXPECT_EQ(field(e.d(), "value"), expected);
  // Checks the untrimmed field: opening quote, 120 characters and a closing quote fill 122 places,
  // although the source text has no quote at the point of the cut.
  EXPECT_EQ(std::string(e.d().valueText, 122), expected);
  EXPECT_EQ(field(e.d(), "usage"), "3");
}

TEST(DataEntryParse, TextEndingWithoutRoomNeverReadsBeyondTheEntry) {
  // An entry that fills the whole buffer: the scan stops at its end.
  SilentContext run;
  RunContext& ctx = *run;
  // After the 11 characters of "05 A VALUE " the buffer holds nothing but V, with no blank and no
  // quote. The value word can therefore end only at entry.end.
  std::memset(ctx.entry.text, 'V', sizeof ctx.entry.text);
  std::memcpy(ctx.entry.text, "05 A VALUE ", 11);
  ctx.entry.end = static_cast<int>(sizeof ctx.entry.text);
  parseDataEntry(ctx);
  EXPECT_EQ(field(ctx.dataEntry, "kind"), "N");
  // The word is longer than the field, so its first 122 characters are expected, with no quotes
  // added because the kind is "N".
  EXPECT_EQ(std::string(ctx.dataEntry.valueText, 122), std::string(122, 'V'));
}

}  // namespace
