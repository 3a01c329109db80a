// Level-number scheme: the column of each level number under the level table,
// condition names four columns right of their item, and the clause column.
#include <gtest/gtest.h>

#include <cstring>

#include "data_division/level_scheme.h"
#include "run/run_context.h"
#include "tests/support/silent_console.h"

namespace {

struct Scheme {
  SilentContext run;
  RunContext& ctx = *run;
  explicit Scheme(const char* table) { std::memcpy(ctx.options.levelTable, table, 12); }
  int column(const char* level) { return levelColumn(ctx, level); }
};

TEST(LevelScheme, ColumnsUnderTheStartingTable) {
  Scheme s("030507091113");
  const std::pair<const char*, int> cases[] = {
      {"01", 9},  {"77", 9},  {"03", 13}, {"05", 17}, {"07", 21}, {"09", 25},
      {"11", 29}, {"13", 29}, {"66", 29}, {"02", 29}, {"49", 29}, {"X ", 29},
  };
  for (const auto& [level, column] : cases) EXPECT_EQ(s.column(level), column) << level;
}

TEST(LevelScheme, ColumnsUnderAnAnsweredTable) {
  Scheme s("020304050607");
  const std::pair<const char*, int> cases[] = {
      {"02", 13}, {"03", 17}, {"04", 21}, {"05", 25}, {"06", 29}, {"07", 29}, {"01", 9},
  };
  for (const auto& [level, column] : cases) EXPECT_EQ(s.column(level), column) << level;
  // Entries equal to 01, 88 or 77 have no effect; blank entries match nothing.
  Scheme odd("01    88  77");
  EXPECT_EQ(odd.column("01"), 9);
  EXPECT_EQ(odd.column("77"), 9);
  EXPECT_EQ(odd.column("05"), 29);
}

TEST(LevelScheme, ConditionNamesFollowTheLastOtherEntry) {
  Scheme s("030507091113");
  EXPECT_EQ(s.column("88"), 13);  // before any entry: as under a 01 item
  s.ctx.data.parentLevelColumn = 17;
  EXPECT_EQ(s.column("88"), 21);
}

TEST(LevelScheme, ClauseColumnFromTheMargin) {
  RunOptions options;
  EXPECT_EQ(entryClauseColumn(options, 17), 22);  // no margin: level column + 5
  options.pictureMargin = 40;
  EXPECT_EQ(entryClauseColumn(options, 17), 41);
  options.pictureMargin = 25;
  EXPECT_EQ(entryClauseColumn(options, 29), 26);
  EXPECT_EQ(fillerWordLength(options), 6);
  EXPECT_EQ(pictureWordLength(options), 7);
  std::memcpy(options.fillerWord, "FIL    ", 7);
  std::memcpy(options.pictureWord, "PIC     ", 8);
  EXPECT_EQ(fillerWordLength(options), 3);
  EXPECT_EQ(pictureWordLength(options), 3);
}

}  // namespace
