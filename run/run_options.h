// The run options live with the source layer that every module reads them
// through: files/run_options.h.
#pragma once

#include "files/run_options.h"
