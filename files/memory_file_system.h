// A host file system held in memory: files are byte strings by path, each
// with its own identity (device 0, an inode number of its own) until it is
// removed or put anew. Serves a run whose files must not reach the disk
// until the caller writes the result (one batch job), and tests.
//
// Promise to callers: behaves as a host file system of regular files (no
// operation throws; a missing file cannot be opened; every write is whole).
// One object serves one run on one thread and takes no locks of its own, so
// nothing here is ever kInUse; a class derived from it may add locks and
// failures through the protected accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/host_file_system.h"

class MemoryFiles : public HostFileSystem {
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
  // Memory never runs out halfway through a block: the layer may hand
  // blocks over several at a time.
  std::size_t writeRoom(int handle) override;

  // Puts a file with the given bytes in place (a new identity).
  void put(const std::string& path, std::string bytes);
  // The file's bytes; nullptr when it does not exist.
  const std::string* find(const std::string& path) const;
  bool exists(const std::string& path) const;
  int openHandles() const;

 protected:
  // Whether `handle` was given out by this object (open or closed).
  bool known(int handle) const;
  // For a known handle: its path, whether it is open, and its position.
  const std::string& pathOf(int handle) const;
  bool isOpen(int handle) const;
  std::size_t positionOf(int handle) const;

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
  int newHandle(const std::string& path);
  std::map<std::string, File> files_;
  std::vector<Handle> handles_;
  std::uint64_t nextInode_ = 1;
};
