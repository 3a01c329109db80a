// Labels of several programs in one source file.
#include "procedure_division/program_labels.h"

#include <cstring>

#include "procedure_division/procedure_context.h"

namespace {

// Both vectors grow together, one count per block of entries, so the counts before a program add
// up to where its block starts.
void appendTable(ProcedureContext& ctx) {
  ProgramLabels& programs = ctx.procedure.programs;
  const int used = usedParagraphs(ctx);
  programs.finished.insert(programs.finished.end(), ctx.paragraphs.entries, ctx.paragraphs.entries + used);
  programs.finishedCounts.push_back(used);
}

}  // namespace

void beginProgramLabels(ProcedureContext& ctx) {
  ProgramLabels& programs = ctx.procedure.programs;
  if (ctx.is612()) {
    ParagraphEntry* entries = ctx.paragraphs.entries;
    // Pass 1 writes names into the entries and sorts them, which moves the codes out of file
    // order; hence the copy is taken before the first scan and put back before each later one.
    if (programs.programsScanned == 0)
      std::memcpy(programs.codes612, entries, sizeof programs.codes612);
    else
      std::memcpy(entries, programs.codes612, sizeof programs.codes612);
  }
  ++programs.programsScanned;
  programs.lastKept = false;
}

void keepProgramLabels(ProcedureContext& ctx) {
  if (ctx.options.xrefAnswer != 'Y') return;
  appendTable(ctx);
  ctx.procedure.programs.lastKept = true;
}

int reportPrograms(const ProcedureContext& ctx) {
  const ProgramLabels& programs = ctx.procedure.programs;
  if (programs.finishedCounts.empty()) return 1;
  // The table's own program counts only while it is not yet kept: two kept and lastKept false
  // gives 3.
  return static_cast<int>(programs.finishedCounts.size()) + (programs.lastKept ? 0 : 1);
}

void loadProgramLabels(ProcedureContext& ctx, int index) {
  ProgramLabels& programs = ctx.procedure.programs;
  if (programs.finishedCounts.empty()) return;  // one program: the table is its own
  // Must happen before the table is overwritten below; the flag stops a later call from appending
  // a loaded program again.
  if (!programs.lastKept) {
    appendTable(ctx);
    programs.lastKept = true;
  }
  if (index < 0 || index >= static_cast<int>(programs.finishedCounts.size())) return;
  // With counts 3, 5, 2, index 2 starts at entry 8.
  std::size_t first = 0;
  for (int i = 0; i < index; ++i) first += static_cast<std::size_t>(programs.finishedCounts[i]);
  const int count = programs.finishedCounts[index];
  ParagraphTable& table = ctx.paragraphs;
  // The whole table is freed, so nothing of a longer program loaded earlier remains past count.
  for (ParagraphEntry& entry : table.entries) {
    std::memset(entry.bytes, kFreeByte, kParagraphNameLength);
    std::memset(entry.bytes + kParagraphNameLength, 0, 3);
  }
  if (count > 0)
    std::memcpy(table.entries, programs.finished.data() + first,
                sizeof(ParagraphEntry) * static_cast<std::size_t>(count));
  table.used = count;
  table.nameSetBuilt = false;
}
