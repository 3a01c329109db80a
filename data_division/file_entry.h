// FD and SD entries: the entry text compacted line by line, the clause
// groups recognised in it, and the entry written anew one clause per line.
//
// Promises to callers:
// - addEntryLine takes columns 8-72 of a card into the compacted text; the
//   text stops at the first period outside a literal (apostrophe or
//   quotation mark), so a period inside VALUE OF 'NAME.EXT' does not end it.
// - recogniseFileEntry fills the clause fields of the FileEntry (the level
//   indicator is left as it is); unrecognised text is dropped.
// - writeFileEntry writes the pending entry through writeLine, then the
//   comment lines held while it was gathered; it clears the level indicator,
//   sets justWritten and leaves the section in RecordDescription. The
//   OutputLine is blank on return. Nothing is written beyond column 72.
#pragma once

#include "data_division/file_section_state.h"

struct DataContext;

void addEntryLine(CompactedText& text, const CardImage& card);
// Ends the compacted text (its closing blank) and recognises the clauses.
void recogniseFileEntry(CompactedText& text, FileEntry& entry);
// The extended dialect's recognition: forms only at word starts, every word
// that no form takes kept in `rest`.
void recogniseFileEntryExtended(CompactedText& text, FileEntry& entry, FileEntryRest& rest);
void writeFileEntry(DataContext& ctx);
