// Card kinds: what a source line is, told by its indicator column and fixed
// columns alone. Every division recognises comment and pass-through lines
// through these tests.
//
// - a comment line has "*" or "/" in column 7;
// - a copy line has "COPY " (the word and one blank) in columns 12-16 or
//   16-20, or "++" in columns 12-13 or 16-17;
// - a pass-through line is either, and is copied through unchanged wherever
//   a division's rules say so.
#pragma once

#include "files/card_image.h"

inline bool isCommentIndicator(char indicator) { return indicator == '*' || indicator == '/'; }

inline bool isCommentLine(const CardImage& card) { return isCommentIndicator(card.at(kIndicatorColumn)); }

inline bool isCopyLine(const CardImage& card) {
  return card.has(kAreaBColumn, "COPY ") || card.has(kAreaBColumn + 4, "COPY ") || card.has(kAreaBColumn, "++") ||
         card.has(kAreaBColumn + 4, "++");
}

inline bool isPassThroughLine(const CardImage& card) { return isCommentLine(card) || isCopyLine(card); }
