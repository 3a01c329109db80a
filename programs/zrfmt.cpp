// zrfmt: the reformatter as a batch command (options instead of the dialog).
#include "files/host_file_system.h"
#include "zrfmt/command.h"

int main(int argc, char** argv) {
  // A closed standard output must not become the descriptor of a file the
  // command writes (its messages would land in the user's program).
  reserveStandardDescriptors();
  return zrfmt::runCommand(argc, argv);
}
