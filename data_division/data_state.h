// Working state of the data description entry layout kept across entries.
//
// parentLevelColumn is the level column of the last entry whose level number
// was not 88; condition-name entries stand four columns right of it. It starts
// at column 9, so a condition-name entry met before any other entry stands in
// column 13, as it would under a 01 item. It carries over from one Data
// Division section to the next.
#pragma once

struct DataDivisionState {
  int parentLevelColumn = 9;  // level column of the last entry not at level 88
};
