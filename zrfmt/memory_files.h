// The file system one zrfmt job runs the engine over: a handful of files
// held in memory by name (input, tables, labels, work file, output, XREF
// report), so that every job has its own files and nothing of a run reaches
// the disk until zrfmt writes the result.
//
// Promise to callers: behaves as a host file system of regular files (no
// operation throws; a missing file cannot be opened); one object serves one
// run on one thread, so no lock ever conflicts (nothing is ever kInUse).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/host_file_system.h"

namespace zrfmt {

class MemoryFiles final : public HostFileSystem {
 public:
  int openExisting(const std::string& path) override;
  int create(const std::string& path) override;
  int beginWriting(int handle) override;
  bool rewind(int handle) override;
  long read(int handle, std::uint8_t* buffer, std::size_t size) override;
  bool write(int handle, const std::uint8_t* buffer, std::size_t size) override;
  void close(int handle) override;
  void remove(const std::string& path) override;
  bool identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) override;
  std::size_t writeRoom(int handle) override;

  void put(const std::string& path, std::string bytes);
  // The file's bytes; nullptr when it does not exist.
  const std::string* find(const std::string& path) const;

 private:
  struct File {
    std::string bytes;
    std::uint64_t inode;
  };
  struct Handle {
    std::string path;
    std::size_t position = 0;
    bool open = false;
  };
  File* fileOf(int handle);
  std::map<std::string, File> files_;
  std::vector<Handle> handles_;
  std::uint64_t nextInode_ = 1;
};

}  // namespace zrfmt
