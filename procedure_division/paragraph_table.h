// Paragraph table: the short paragraph names registered by the Procedure
// Division scan, with their labels (a label number in zr611, a 2-character
// code from the labels file in zr612), sorted by name at the end of the scan.
//
// Entry layout, 10 bytes each: name (7, blank-padded), then in zr611 the label
// number as 6 packed decimal digits (3 bytes), in zr612 one 0xFF byte and the
// 2-character code. A name byte 0xFF marks a free entry; free entries follow
// the used ones.
#pragma once

#include <cstdint>

constexpr int kParagraphEntries611 = 2048;
constexpr int kParagraphEntries612 = 1024;

struct ParagraphEntry {
  std::uint8_t bytes[10];
};

struct ParagraphTable {
  ParagraphEntry entries[kParagraphEntries611];
  int used = 0;  // registered names
};
