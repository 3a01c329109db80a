// Line builders for tests that compare source and output lines column by
// column: source cards from a sequence field and text, card images for the
// modules that take one, and numbered output lines as the line writer makes
// them (sequence number in columns 1-6, the
// text of columns 7-72, the program name in columns 73-80).
#pragma once

#include <cstdio>
#include <string>

#include "files/card_image.h"
#include "tests/support/e2e.h"

namespace cards {

// A source line: the sequence field, then the text from column 7 on, padded
// or cut to 80 columns.
inline std::string card(const std::string& sequence, const std::string& fromColumn7) {
  return e2e::card(sequence + fromColumn7).substr(0, 80);
}

// A source line with sequence field 000100, the indicator in column 7 and
// the text from column 8 on, not padded.
inline std::string src(const std::string& fromColumn8, char indicator = ' ') {
  return "000100" + std::string(1, indicator) + fromColumn8;
}

// A card image holding the indicator in column 7 and the text from column 8.
inline CardImage cardImage(const std::string& text, char indicator = ' ') {
  CardImage card;
  card.at(7) = indicator;
  card.put(8, text);
  return card;
}

// The `number`-th line written (sequence 000010 for 1): columns 7-72 from
// `fromColumn7`, padded or cut, then the program name (eight columns).
inline std::string numbered(int number, const std::string& fromColumn7, const std::string& programName) {
  char sequence[16];
  std::snprintf(sequence, sizeof sequence, "%06d", number * 10);
  std::string line = sequence + fromColumn7;
  line.resize(72, ' ');
  return line + programName;
}

}  // namespace cards
