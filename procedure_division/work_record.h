// Work records: the 75-character records that the Procedure Division scan
// writes to the work file and pass 2 reads back.
//
// Layout: position 1 record type ('2'..'7'), 2 indicator, 3-10 label (type 3),
// 11-75 text. The text positions after the text of a statement line (types
// 3 and 4) hold endMark (0xFC), which pass 2 leaves out; a 0xFC byte before
// them is a character of the line. The work file always ends with one type 7
// record.
//
// putWorkRecord writes ctx.workRecord as one record of the work file
// (FILE2); getWorkRecord reads the next one into it, blank-padded, and at
// the file's end sets ctx.endOfWork and blanks the record (a call after
// that returns at once). Both poll the keyboard after a record moved.
#pragma once

struct ProcedureContext;

constexpr int kWorkRecordLength = 75;

struct WorkRecord {
  char text[kWorkRecordLength];
};

constexpr char kEndMark = static_cast<char>(0xFC);

// Record types.
constexpr char kHeaderRecord = '2';     // header that keeps its name
constexpr char kLabelledRecord = '3';   // paragraph header replaced by a label
constexpr char kStatementRecord = '4';  // statement text
constexpr char kCopiedRecord = '5';     // line written unchanged from column 8
constexpr char kCommentRecord = '6';    // comment line or NOTE text
constexpr char kEndRecord = '7';        // end of the Procedure Division

// 0-based offsets into WorkRecord::text.
constexpr int kRecordType = 0;
constexpr int kRecordIndicator = 1;
constexpr int kRecordLabel = 2;  // 8 characters
constexpr int kRecordText = 10;  // 65 characters
constexpr int kLabelFieldLength = 8;
constexpr int kTextFieldLength = 65;

void putWorkRecord(ProcedureContext& ctx);
void getWorkRecord(ProcedureContext& ctx);
