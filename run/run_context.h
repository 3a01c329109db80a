// The run context: the one object that holds a whole run's state, built
// once before the dialog and passed to every module. Each layer owns its
// part as a base (SourceContext for the line reader and writer and the
// entry gatherer, IdentEnvContext, DataContext and ProcedureContext for the
// divisions); the modules take the part of their own layer, so that the
// state of one division is seen only by it and the modules above it.
// Nothing is allocated during the run; nothing else holds mutable state.
#pragma once

#include "procedure_division/procedure_context.h"

struct RunContext : ProcedureContext {
  using ProcedureContext::ProcedureContext;

  // "ZR611" or "ZR612", for the console texts.
  const char* programTitle() const { return is612() ? "ZR612" : "ZR611"; }
};
