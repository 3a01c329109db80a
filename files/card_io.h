// Source line reader, output line writer, work-record transfer and the entry
// gatherer: the services every division module reads and writes through.
//
// Promise to callers:
// - readCard leaves the next significant line in ctx.currentCard, or sets
//   ctx.endOfInput (currentCard then keeps the last line read). Blank lines
//   are dropped (unless keepBlankLines, or for the whole of a zr612
//   Procedure-Division-only run), EJECT lines written at once (handed to
//   the caller as they stand while ctx.deliverEjectLines is set), SKIPn
//   lines dropped, area-A text shifted to column 8.
// - writeLine writes ctx.outputLine numbered (sequence number in 1-6, program
//   name in 73-80) and blanks it; writeUnnumbered writes it as it stands.
// - After every record read or written the keyboard is polled; Esc ends the
//   run: RunCancelled is raised.
// - readRequiredCard reads as readCard does and raises SourceError "K" at the
//   end of the input; raiseSourceError raises any letter for the line in
//   hand.
// - gatherEntryText adds currentCard to ctx.entry; entry.complete tells
//   whether the entry's terminating period has been met, entry.end its
//   length. A new entry blanks the buffer and ctx.dataEntry. A further line
//   added to an entry of 10000 characters raises SourceError "L";
//   the line before it may run past 10000, into the buffer's spare room.
// - putWorkRecord/getWorkRecord move ctx.workRecord to and from the work
//   file (FILE2); at its end endOfWork is set and the record is all blanks.
#pragma once

#include <cstdint>

#include "files/run_flow.h"

struct RunContext;

constexpr int kEntryBufferSize = 10000;
constexpr int kWorkRecordLength = 75;

struct EntryBuffer {
  // Room for one line beyond the limit: the limit is tested before each line.
  char text[kEntryBufferSize + 80];
  int position = 0;       // next write index
  bool complete = true;   // entryComplete: the next line starts a new entry
  int end = 0;            // entryEnd: length of the completed entry's text
  bool inLiteral = false;
};

struct WorkRecord {
  char text[kWorkRecordLength];
};

void readCard(RunContext& ctx);
// readCard; at the end of the input the run ends with source error "K".
void readRequiredCard(RunContext& ctx);
// Ends the run with a source error on the line in hand.
[[noreturn]] void raiseSourceError(const RunContext& ctx, char letter);
void writeLine(RunContext& ctx);
// The sequence field of the count-th line written: the count's digits (its
// first five at most) right-justified with leading zeros, then "0"; so
// 000010 ... 999990 for lines 1-99999, then 100000 for lines 100000-100009,
// 100010 for 100010-100019, and so on.
void putSequenceField(std::uint64_t count, char (&field)[6]);
// The line count starts again from 0 here (sixteen digits).
constexpr std::uint64_t kSequenceWrap = 10'000'000'000'000'000ull;
void writeUnnumbered(RunContext& ctx);
void copyCard(RunContext& ctx);
// First column after the last non-blank character among columns 1-81.
int textEnd(const RunContext& ctx);
void putWorkRecord(RunContext& ctx);
void getWorkRecord(RunContext& ctx);
void gatherEntryText(RunContext& ctx);
// Polls the keyboard; Esc cancels the run (RunCancelled).
void pollKeyboard(RunContext& ctx);
