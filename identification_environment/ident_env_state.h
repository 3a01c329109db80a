// Working state of the Identification and Environment Division modules that
// lives for the whole run: the Identification Division paragraph store and
// the gathered text of the FILE-CONTROL paragraph.
//
// The FILE-CONTROL text has no length limit: its areas are reserved once when
// the run context is built and grow only for a paragraph larger than that
// room (never per line). They are emptied on entry to the paragraph.
// While the paragraph is read, each SELECT entry is parsed at its period and
// kept only as its clause values (PackedEntries), so the text held is that of
// the sentence in hand; the entries are written when the paragraph ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "files/card_image.h"

struct IdentificationStore {
  char programId[8];
  char author[44];
  char dateWritten[44];
  char dateCompiled[20];
  char installation[40];
  char security[20];

  IdentificationStore() { clear(); }
  void clear() { std::memset(this, ' ', sizeof *this); }
};
// clear() blanks the whole object.
static_assert(std::is_trivially_copyable_v<IdentificationStore> && std::is_standard_layout_v<IdentificationStore>);

// A nonnumeric literal of the compacted FILE-CONTROL text: index of its
// opening quote and of its last character (the closing quote, or the last
// non-blank character of its source line when the line ended inside it).
struct LiteralSpan {
  int first;
  int last;
};

// The FILE-CONTROL paragraph after compacting (commas, semicolons and
// surplus blanks removed outside literals), with the indexes of the periods
// that end its sentences (each period replaced by a blank in `text`) and the
// literal spans, both in ascending order.
struct FileControlText {
  std::vector<char> text;
  std::vector<int> sentenceEnds;
  std::vector<LiteralSpan> literals;
  // Characters of the compacted paragraph already taken away from the front
  // of `text` (dropTakenSentences); indexes stay relative to `text`.
  std::int64_t dropped = 0;

  // Compacting works one character behind the input: whether a blank is kept
  // depends on the character after it.
  bool started = false;
  bool havePending = false;
  char pending = ' ';
  unsigned char pendingFlags = 0;

  FileControlText() {
    text.reserve(16384);
    sentenceEnds.reserve(256);
    literals.reserve(256);
  }
  void reset() {
    text.clear();
    sentenceEnds.clear();
    literals.clear();
    dropped = 0;
    started = false;
    havePending = false;
    pending = ' ';
    pendingFlags = 0;
  }
};

// The SELECT entries of the paragraph in hand, packed one after the other
// (select_entry.h packs and unpacks them) in chunks of 64 KB that are
// allocated as the paragraph grows and kept for the run.
struct PackedEntries {
  static constexpr std::size_t kChunkSize = 65536;
  std::vector<std::vector<char>> chunks;
  std::size_t used = 0;  // chunks in use; the last of them may have room left

  void reset() {
    for (std::vector<char>& c : chunks) c.clear();
    used = 0;
  }
  // Room for `size` bytes (at most kChunkSize) in one piece.
  char* append(std::size_t size) {
    if (used == 0 || chunks[used - 1].size() + size > kChunkSize) {
      if (used == chunks.size()) {
        chunks.emplace_back();
        chunks.back().reserve(kChunkSize);
      }
      ++used;
    }
    std::vector<char>& chunk = chunks[used - 1];
    const std::size_t at = chunk.size();
    chunk.resize(at + size);
    return chunk.data() + at;
  }
};

// The Identification Division as the extended dialect keeps it: the
// program's own PROGRAM-ID paragraph, each known paragraph's whole value
// (all its lines), and the lines copied through (comment lines, COPY
// statements, paragraphs without a rebuilt form), each kept after the part
// of the block it followed in the source: 0 the division header, 1
// PROGRAM-ID, 2-6 AUTHOR, INSTALLATION, DATE-WRITTEN, DATE-COMPILED,
// SECURITY.
struct ExtendedIdentification {
  static constexpr int kSlots = 7;
  std::string programId;  // the words after PROGRAM-ID., without the period
  std::string values[5];
  std::vector<CardImage> held[kSlots];

  void clear() {
    programId.clear();
    for (std::string& v : values) v.clear();
    for (std::vector<CardImage>& h : held) h.clear();
  }
};

struct IdentEnvState {
  IdentificationStore identification;
  ExtendedIdentification extendedIdentification;
  FileControlText fileControl;
  PackedEntries selectEntries;
};
