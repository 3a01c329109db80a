// The console of the programs. The Console interface itself lives with the
// source layer that polls it: files/console.h.
#pragma once

#include <memory>

#include "files/console.h"

// The console of the programs: a terminal screen when standard output is a
// terminal, a plain transcript otherwise; keys from standard input (raw mode
// when it is a terminal). See run/screen_console.h, run/screen_renderers.h,
// run/keyboard_stdin.h and run/terminal.h; tests use ScriptedConsole
// (tests/support/scripted_console.h).
std::unique_ptr<Console> makeStandardConsole();
