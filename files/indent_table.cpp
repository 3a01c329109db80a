// Placeholder until this module is built.
#include "files/indent_table.h"
#include "run/run_context.h"

void loadIndentTable(RunContext&, IndentTable&, const char (&)[15]) {}
void findIndentEntry(const IndentTable&, const char*, int, IndentLookup& r) { r.found = false; }
