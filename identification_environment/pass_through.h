// Pass-through lines of the Identification and Environment Divisions: the
// lines that these divisions copy through unchanged wherever they meet them.
//
// isCommentLine: "*" or "/" in column 7. isPassThrough: a comment line, or
// "COPY " in columns 12-16 or 16-20, or "++" in columns 12-13 or 16-17.
#pragma once

#include "files/card_image.h"

inline bool isCommentLine(const CardImage& card) {
  return card.at(7) == '*' || card.at(7) == '/';
}

inline bool isCopyLine(const CardImage& card) {
  return card.has(12, "COPY ") || card.has(16, "COPY ") || card.has(12, "++") || card.has(16, "++");
}

inline bool isPassThrough(const CardImage& card) { return isCommentLine(card) || isCopyLine(card); }

