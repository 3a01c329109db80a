// Working state of the Identification and Environment Division modules that
// lives for the whole run: the Identification Division paragraph store.
#pragma once

#include <cstring>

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

struct IdentEnvState {
  IdentificationStore identification;
};
