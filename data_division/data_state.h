// Working state of the Data Division modules kept across entries.
#pragma once

struct DataDivisionState {
  int parentLevelColumn = 9;  // level column of the last entry not at level 88
};
