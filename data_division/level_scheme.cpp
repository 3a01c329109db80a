/*
 * Turns a level number into a column, and a level column or picture margin into the column for
 * further lines, changing no state.
 */
#include "data_division/level_scheme.h"

#include "data_division/data_context.h"

namespace {

bool sameLevel(const char* a, const char* b) { return a[0] == b[0] && a[1] == b[1]; }

// The width bound matters: a field filled to its end has no blank to stop at.
int wordLength(const char* field, int width) {
  int n = 0;
  while (n < width && field[n] != ' ') ++n;
  return n;
}

}  // namespace

int levelColumn(const DataContext& ctx, const char* levelNumber) {
  if (sameLevel(levelNumber, "01")) return kLevelColumnTop;
  if (sameLevel(levelNumber, "88")) return ctx.data.parentLevelColumn + 4;
  if (sameLevel(levelNumber, "77")) return kLevelColumnTop;
  static constexpr int kTableColumns[4] = {13, 17, 21, 25};
  // The first match wins, so a level listed twice takes the leftmost column.
  for (int i = 0; i < 4; ++i)
    if (sameLevel(levelNumber, ctx.options.levelTable[i])) return kTableColumns[i];
  return kLevelColumnOther;
}

int entryClauseColumn(const RunOptions& options, int entryLevelColumn) {
  // A margin of zero or less counts as none: level column 13 then gives 18.
  if (options.pictureMargin > 0) return options.pictureMargin + 1;
  return entryLevelColumn + 5;
}

int fillerWordLength(const RunOptions& options) { return wordLength(options.fillerWord, sizeof options.fillerWord); }

int pictureWordLength(const RunOptions& options) { return wordLength(options.pictureWord, sizeof options.pictureWord); }
