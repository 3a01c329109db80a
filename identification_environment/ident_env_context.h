// The Identification and Environment Divisions' part of a run, on top of
// the source layer's: the paragraph store, the FILE-CONTROL areas and
// whether the rebuilt Identification Division has been written.
#pragma once

#include "files/source_context.h"
#include "identification_environment/ident_env_state.h"

struct IdentEnvContext : SourceContext {
  using SourceContext::SourceContext;

  IdentEnvState identEnv;
  // Set once the Identification Division block has been written; the
  // Environment and Data Divisions test it so that it is written once.
  bool identificationWritten = false;
};
