// Working state of the Procedure Division passes and the statement layout.
#pragma once

#include "decimal/decimal_field.h"

struct ProcedureState {
  DecimalField paragraphCounter = decimalZero();
};
