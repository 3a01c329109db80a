// Fixed blank-padded fields: the character arrays in which entries, stores
// and tables keep their values, left-justified and padded with blanks. One
// set of operations for every module that keeps such fields.
//
// - fieldUnset: a field filled from its first position is unset while that
//   position is blank (the parsers test their fields so);
// - fieldBlank: every position blank;
// - fieldLength / fieldText: the text up to the last non-blank character;
// - blankField: every position made blank;
// - setField: the text from the first position, cut at the field's width,
//   the rest blank.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

inline bool fieldUnset(const char* field) { return field[0] == ' '; }

inline bool fieldBlank(const char* field, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (field[i] != ' ') return false;
  return true;
}

template <std::size_t N>
bool fieldBlank(const char (&field)[N]) {
  return fieldBlank(field, N);
}

inline int fieldLength(const char* field, std::size_t size) {
  std::size_t n = size;
  while (n > 0 && field[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

template <std::size_t N>
int fieldLength(const char (&field)[N]) {
  return fieldLength(field, N);
}

template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
  return std::string_view(field, static_cast<std::size_t>(fieldLength(field)));
}

template <std::size_t N>
void blankField(char (&field)[N]) {
  std::memset(field, ' ', N);
}

template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N ? text.size() : N;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', N - n);
}
