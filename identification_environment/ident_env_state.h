// Working state of the Identification and Environment Division modules that
// lives for the whole run: the Identification Division paragraph store and
// the gathered text of the FILE-CONTROL paragraph.
//
// The FILE-CONTROL text has no length limit: its areas are reserved once when
// the run context is built and grow only for a paragraph larger than that
// room (never per line). They are emptied on entry to the paragraph.
#pragma once

#include <cstring>
#include <vector>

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
    started = false;
    havePending = false;
    pending = ' ';
    pendingFlags = 0;
  }
};

struct IdentEnvState {
  IdentificationStore identification;
  FileControlText fileControl;
};
