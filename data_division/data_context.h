// The Data Division's part of a run, on top of the Identification and
// Environment Divisions' (it writes their block when they were left out):
// the parsed data description entry and the section and FILE SECTION state.
#pragma once

#include "data_division/data_entry.h"
#include "data_division/data_state.h"
#include "data_division/file_section_state.h"
#include "identification_environment/ident_env_context.h"

struct DataContext : IdentEnvContext {
  using IdentEnvContext::IdentEnvContext;

  DataEntry dataEntry;
  DataEntryRest dataRest;  // extended dialect
  DataDivisionState data;
  FileSectionState fileSection;
};
