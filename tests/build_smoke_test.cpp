// The programs build and start.
#include <gtest/gtest.h>

#include "run/run_context.h"

// Checks a fresh option set and card, then one text placement.
TEST(BuildSmoke, ContextStartsBlank) {
  RunOptions options;
  EXPECT_EQ(options.quoteChar, '\'');
  CardImage card;
  EXPECT_TRUE(card.blank(1, 80));
  card.put(8, "PROCEDURE DIVISION.");
  // Matches although a period follows in column 26.
  EXPECT_TRUE(card.has(8, "PROCEDURE DIVISION"));
}
