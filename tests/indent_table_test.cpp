// Indent tables: loading the 24-column table files and the first-match lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/indent_table.h"
#include "run/run_context.h"
#include "tests/support/e2e.h"
#include "tests/support/in_temp_dir.h"
#include "tests/support/silent_console.h"

namespace {

// A table line: key (padded to 20), code, a blank, the two length columns.
std::string entry(const std::string& key, char code, const std::string& length) {
  return e2e::indentEntry(key, code, length);
}

class IndentTableTest : public InTempDirTest {
 protected:
  IndentTable& load(const std::vector<std::string>& lines, const char* name = "TABLE.VRT") {
    e2e::writeFile(name, e2e::crlfLines(lines));
    char field[15];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, name, std::strlen(name));
    loadIndentTable(ctx_, ctx_.primaryTable, field);
    return ctx_.primaryTable;
  }
  IndentLookup find(const std::string& text) {
    findIndentEntry(ctx_.primaryTable, text.data(), static_cast<int>(text.size()), result_);
    return result_;
  }

  SilentContext context_;
  RunContext& ctx_ = *context_;
  IndentLookup result_;
};

TEST_F(IndentTableTest, FirstMatchInFileOrderWins) {
  load({entry("PERFORM", '2', "05"), entry("PERFORM UNTIL", '9', "13"), entry("PER", '1', "03")});
  struct Case {
    const char* text;
    bool found;
    char code;
    int keyLength;
  } cases[] = {
      {"PERFORM UNTIL X", true, '2', 5},  // the earlier, shorter key wins
      {"PEX", false, ' ', 0},
      {"PERIOD", true, '1', 3},
      {"perform", false, ' ', 0},  // case counts
      {"PE", false, ' ', 0},
  };
  for (const auto& c : cases) {
    IndentLookup fresh;
    findIndentEntry(ctx_.primaryTable, c.text, static_cast<int>(std::strlen(c.text)), fresh);
    EXPECT_EQ(fresh.found, c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(fresh.code, c.code) << c.text;
      EXPECT_EQ(fresh.keyLength, c.keyLength) << c.text;
    }
  }
}

TEST_F(IndentTableTest, KeyIfWithLengthThreeAndTwo) {
  load({entry("IF", '6', "03")});
  EXPECT_TRUE(find("IF A").found);
  EXPECT_FALSE(find("IFX").found);
  EXPECT_TRUE(find("IF").found);  // beyond the text counts as blank
  load({entry("IF", '6', "02")});
  EXPECT_TRUE(find("IF A").found);
  EXPECT_TRUE(find("IFX").found);
}

TEST_F(IndentTableTest, NoMatchKeepsThePreviousResult) {
  load({entry(" ELSE", '2', "06"), entry(" IF", '6', "04")});
  IndentLookup r = find(" IF X");
  ASSERT_TRUE(r.found);
  r = find("XELSE");
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.code, '6');
  EXPECT_EQ(r.keyLength, 4);
}

TEST_F(IndentTableTest, CommentsBlankLinesAndShortLines) {
  // (An empty line right after a full 24-column line is not a line for the
  // record layer, so the blank line here follows a short one.)
  IndentTable& t = load({"*COMMENT WITH A KEY  1 03", entry(" *X", '5', "03"), "GO", "", entry("ZZ", '8', "02")});
  // "*" in column 1 skipped; "*" in column 2 kept; the blank line is an entry.
  EXPECT_EQ(std::string(t.slots[0].key, 20), " *X" + std::string(17, ' '));
  EXPECT_EQ(t.slots[0].code, '5');
  EXPECT_EQ(std::string(t.slots[1].key, 20), "GO" + std::string(18, ' '));
  EXPECT_EQ(t.slots[1].code, ' ');
  EXPECT_EQ(std::string(t.slots[2].key, 20), std::string(20, ' '));
  EXPECT_EQ(t.slots[2].keyLength, 0);
  EXPECT_EQ(t.slots[3].code, '8');
  EXPECT_EQ(static_cast<unsigned char>(t.slots[4].key[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(t.slots[255].keyLength), 0xFF);
  // The blank entry (length 0 counts as 1) matches any text starting with a blank.
  IndentLookup r = find(" *X");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.code, '5');
  r = find(" ANY");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.code, ' ');
  EXPECT_EQ(r.keyLength, 1);
  EXPECT_FALSE(find("*").found);
  EXPECT_FALSE(ctx_.files.isOpen(1));
}

TEST_F(IndentTableTest, KeyLengthColumns) {
  struct Case {
    const char* columns;
    int stored;
    int compared;
  } cases[] = {
      {"03", 3, 3}, {" 3", 3, 3},   {"3 ", 0, 1},   {"  ", 0, 1},   {"AB", 0, 1},
      {"00", 0, 1}, {"20", 20, 20}, {"25", 25, 20}, {"99", 99, 20}, {"-4", 4, 4},
  };
  for (const auto& c : cases) {
    IndentTable& t = load({entry("ABCDEFGHIJKLMNOPQRST", 'K', c.columns)});
    EXPECT_EQ(t.slots[0].keyLength, c.stored) << c.columns;
    EXPECT_EQ(comparedLength(t.slots[0]), c.compared) << c.columns;
    IndentLookup r = find("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(r.found) << c.columns;
    EXPECT_EQ(r.keyLength, c.compared) << c.columns;
  }
}

TEST_F(IndentTableTest, EmptyFilesAndTheEntryLimit) {
  load({});
  EXPECT_FALSE(find("ANY").found);
  EXPECT_FALSE(find(" ").found);
  load({"* only", "*comments"});
  EXPECT_FALSE(find("*").found);

  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(entry("K" + std::to_string(i) + ".", 'A', "05"));
  IndentTable& t = load(lines);
  EXPECT_TRUE(find("K254.").found);  // the 255th entry
  EXPECT_FALSE(find("K255.").found);
  EXPECT_EQ(static_cast<unsigned char>(t.slots[255].key[0]), 0xFF);
  EXPECT_FALSE(ctx_.files.isOpen(1));
}

TEST_F(IndentTableTest, MissingFileEndsInTheRecordLayer) {
  char field[15];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, "C:NONE.VRT", 10);
  try {
    loadIndentTable(ctx_, ctx_.primaryTable, field);
    FAIL() << "no failure";
  } catch (const RecordFileFailure& f) {
    EXPECT_STREQ(f.what(), "FILE1 Dataset Not Found");
  }
}

// The bucketed lookup gives what a plain search in file order gives, with
// short keys and with keys that compare past the first eight characters.
TEST(IndentLookupIndex, SameAnswersAsTheSearchInFileOrder) {
  std::mt19937 random(611);
  const char alphabet[] = " ABE-.";
  auto pick = [&] { return alphabet[random() % (sizeof alphabet - 1)]; };
  auto word = [&](int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += pick();
    return s;
  };
  struct Shape {
    unsigned keyLengths;  // key lengths 0 .. keyLengths-1
    unsigned textLengths;
    int distinct;  // leading key characters that vary; the rest mostly as in one key
  } shapes[] = {{6, 6, 20}, {23, 24, 3}};
  for (const Shape& shape : shapes) {
    IndentTable indexed;
    std::memset(indexed.slots, 0xFF, sizeof indexed.slots);
    const std::string base = word(20);
    for (int i = 0; i < 200; ++i) {
      IndentSlot& slot = indexed.slots[i];
      std::string key = base;
      for (int k = 0; k < 20; ++k)
        if (k < shape.distinct || random() % 8 == 0) key[k] = pick();
      std::memcpy(slot.key, key.data(), 20);
      slot.code = static_cast<char>('0' + i % 10);
      slot.keyLength = static_cast<std::uint8_t>(random() % shape.keyLengths);
    }
    IndentTable plain = indexed;
    plain.indexed = false;
    buildIndentIndex(indexed);
    int found = 0;
    int foundLong = 0;  // matches that compare more than 8 characters
    for (int i = 0; i < 20000; ++i) {
      std::string text = word(static_cast<int>(random() % shape.textLengths));
      if (i % 2 == 0) {
        // A text that begins as a key does, to reach the longer compares.
        const IndentSlot& slot = indexed.slots[random() % 200];
        text = std::string(slot.key, random() % 21) + text;
      }
      IndentLookup a, b;
      a.code = b.code = '?';
      findIndentEntry(indexed, text.data(), static_cast<int>(text.size()), a);
      findIndentEntry(plain, text.data(), static_cast<int>(text.size()), b);
      ASSERT_EQ(a.found, b.found) << "'" << text << "'";
      ASSERT_EQ(a.code, b.code) << "'" << text << "'";
      ASSERT_EQ(a.keyLength, b.keyLength) << "'" << text << "'";
      if (b.found) {
        ++found;
        if (a.keyLength > 8) ++foundLong;
        ASSERT_TRUE(mayBeginKey(indexed, text.empty() ? ' ' : text[0])) << "'" << text << "'";
      }
    }
    EXPECT_GT(found, 2000);
    if (shape.keyLengths > 9) {
      EXPECT_GT(foundLong, 200);
    }
  }
}

// The characters a key can begin with come from the table that is loaded:
// the layout looks keys up only where one of them stands.
TEST_F(IndentTableTest, CharactersThatBeginAKey) {
  IndentTable& table = load({entry(" ELSE", '2', "06"), "*COMMENT LINE", entry("IF", '6', "03")});
  for (int c = 0; c < 256; ++c) {
    const bool expected = c == ' ' || c == 'I';
    EXPECT_EQ(mayBeginKey(table, static_cast<char>(c)), expected) << c;
  }
  IndentTable unindexed = table;
  unindexed.indexed = false;
  EXPECT_TRUE(mayBeginKey(unindexed, 'E'));  // a table searched slot by slot is not filtered
}

}  // namespace
