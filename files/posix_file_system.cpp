// Placeholder until this module is built.
#include "files/host_file_system.h"

namespace {
struct Null : HostFileSystem {
  int openExisting(const std::string&) override { return -1; }
  int create(const std::string&) override { return -1; }
  long read(int, std::uint8_t*, std::size_t) override { return 0; }
  bool write(int, const std::uint8_t*, std::size_t) override { return false; }
  void close(int) override {}
  void remove(const std::string&) override {}
  bool identify(const std::string&, std::uint64_t&, std::uint64_t&) override { return false; }
};
}
HostFileSystem& posixFileSystem() { static Null fs; return fs; }
