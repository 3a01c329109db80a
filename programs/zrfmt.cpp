// zrfmt: the reformatter as a batch command (options instead of the dialog).
#include "zrfmt/command.h"

int main(int argc, char** argv) { return zrfmt::runCommand(argc, argv); }
