// Source line reader, output line writer and the entry gatherer: the
// services every division module reads and writes through.
//
// Promise to callers:
// - readCard leaves the next significant line in ctx.currentCard, or sets
//   ctx.endOfInput (currentCard then keeps the last line read). Blank lines
//   are dropped (unless the caller reads with ReadMode::KeepBlankLines, or
//   for the whole of a zr612 Procedure-Division-only run), EJECT lines
//   written at once (handed to the caller as they stand with
//   ReadMode::DeliverEjectLines), SKIPn lines dropped, area-A text shifted
//   to column 8.
// - writeLine writes ctx.outputLine numbered (sequence number in 1-6, program
//   name in 73-80) and blanks it; writeUnnumbered writes it as it stands.
// - After every record read or written the keyboard is polled; Esc ends the
//   run: RunCancelled is raised.
// - readRequiredCard reads as readCard does and raises SourceError "K" at the
//   end of the input; raiseSourceError raises any letter for the line in
//   hand.
// - gatherEntryText adds currentCard to ctx.entry; entry.complete tells
//   whether the entry's terminating period has been met, entry.end its
//   length. A new entry blanks the buffer. A further line
//   added to an entry of 10000 characters raises SourceError "L";
//   the line before it may run past 10000, into the buffer's spare room.
#pragma once

#include <cstdint>

#include "files/run_flow.h"

struct SourceContext;

// How readCard treats the lines it could deal with by itself.
enum class ReadMode {
  Normal,
  KeepBlankLines,     // blank lines are delivered too
  DeliverEjectLines,  // EJECT lines are handed over instead of written
};

void readCard(SourceContext& ctx, ReadMode mode = ReadMode::Normal);
// readCard; at the end of the input the run ends with source error "K".
void readRequiredCard(SourceContext& ctx, ReadMode mode = ReadMode::Normal);
// Ends the run with a source error on the line in hand.
[[noreturn]] void raiseSourceError(const SourceContext& ctx, char letter);
void writeLine(SourceContext& ctx);
// The sequence field of the count-th line written: the count's digits (its
// first five at most) right-justified with leading zeros, then "0"; so
// 000010 ... 999990 for lines 1-99999, then 100000 for lines 100000-100009,
// 100010 for 100010-100019, and so on.
void putSequenceField(std::uint64_t count, char (&field)[6]);
// The line count starts again from 0 here (sixteen digits).
constexpr std::uint64_t kSequenceWrap = 10'000'000'000'000'000ull;
void writeUnnumbered(SourceContext& ctx);
void copyCard(SourceContext& ctx);
// First column after the last non-blank character among columns 1-81.
int textEnd(const SourceContext& ctx);
void gatherEntryText(SourceContext& ctx);
// Polls the keyboard; Esc cancels the run (RunCancelled).
void pollKeyboard(SourceContext& ctx);
