// Level-number scheme: where a data description entry stands and where its
// clause lines begin, from the level-number table, the picture clause margin
// and the last non-88 entry's column.
//
// Promise to callers: levelColumn never fails; every level number (also an
// unlisted or malformed one) gets a column from 9 to parentLevelColumn + 4.
// The table entries are compared as typed, two characters each; 01, 88 and 77
// are tested first, and only the first four table entries have a column of
// their own.
#pragma once

struct DataContext;
struct RunOptions;

constexpr int kLevelColumnTop = 9;     // 01 and 77
constexpr int kLevelColumnOther = 29;  // fifth table entry on, and every unlisted level

// Column of a two-character level number.
int levelColumn(const DataContext& ctx, const char* levelNumber);

// Column where the further lines of an entry begin: the margin + 1, or, when
// no margin was given, five columns right of the entry's level column.
int entryClauseColumn(const RunOptions& options, int entryLevelColumn);

// Length of the spelling of FILLER and of PICTURE in force: the option field
// (options.fillerWord, options.pictureWord) up to its first blank.
int fillerWordLength(const RunOptions& options);
int pictureWordLength(const RunOptions& options);
