// Test support: an in-memory HostFileSystem. Files are byte strings by path;
// each has a stable identity (its own inode number) until it is removed.
// Tests can refuse creation of chosen paths, refuse opening, make files
// read-only, let another run hold a lock on a file, and cap the size a file
// may grow to (a write past the cap is a short write). Locks behave as the
// host's: each handle holds its own, shared or exclusive, until closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/host_file_system.h"

class MemoryFileSystem : public HostFileSystem {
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

  // Puts a file with the given bytes in place (a new identity).
  void set(const std::string& path, const std::string& bytes);
  // The bytes of a file ("" when it does not exist).
  std::string get(const std::string& path) const;
  bool exists(const std::string& path) const;
  int openHandles() const;

  std::set<std::string> uncreatable;   // create() of these fails
  std::set<std::string> unopenable;    // openExisting() of these fails
  std::set<std::string> readOnly;      // opened for reading only, never created
  // Locks another run holds: path -> exclusive (true) or shared (false).
  std::map<std::string, bool> otherRunLocks;
  std::size_t sizeLimit = static_cast<std::size_t>(-1);
  // Every write call, as (path, size): tests see block sizes.
  std::vector<std::pair<std::string, std::size_t>> writes;

 private:
  struct File {
    std::string bytes;
    std::uint64_t inode;
  };
  enum class Lock { Shared, Exclusive };
  struct Handle {
    std::string path;
    std::size_t position;
    bool open;
    bool writable;
    Lock lock;
  };
  // Whether a lock of the kind on the path conflicts with one held by
  // another run or by an open handle other than `except`.
  bool conflicts(const std::string& path, Lock kind, int except) const;
  std::map<std::string, File> files_;
  std::vector<Handle> handles_;
  std::uint64_t nextInode_ = 100;
};
