// The zrfmt command: its command line, configuration lookup, the jobs over
// the given files, and what it prints and writes.
//
// Promise to callers: returns the exit status (0 done, 1 --check found
// changes, 2 any file failed or the command line was refused); nothing the
// user named is written before every refusal that concerns the whole
// command (same file twice, -o naming an input) has been checked.
#pragma once

namespace zrfmt {

int runCommand(int argc, char** argv);

}  // namespace zrfmt
