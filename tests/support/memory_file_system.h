// Test support: the in-memory host file system with failures and locks that
// tests choose. Files, handles and identities are those of MemoryFiles;
// on top of them tests can refuse creation of chosen paths, refuse opening,
// make files read-only, let another run hold a lock on a file, and cap the
// size a file may grow to (a write past the cap is a short write). Locks
// behave as the host's: each handle holds its own, shared or exclusive,
// until closed. Blocks are handed over one at a time (no write room), so
// that tests see each block's write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/memory_file_system.h"

class MemoryFileSystem : public MemoryFiles {
 public:
  int openExisting(const std::string& path) override;
  int create(const std::string& path) override;
  int beginWriting(int handle) override;
  bool write(int handle, const std::uint8_t* buffer, std::size_t size) override;
  std::size_t writeRoom(int handle) override;

  // Puts a file with the given bytes in place (a new identity).
  void set(const std::string& path, const std::string& bytes);
  // The bytes of a file ("" when it does not exist).
  std::string get(const std::string& path) const;

  std::set<std::string> uncreatable;  // create() of these fails
  std::set<std::string> unopenable;   // openExisting() of these fails
  std::set<std::string> readOnly;     // opened for reading only, never created
  // Locks another run holds: path -> exclusive (true) or shared (false).
  std::map<std::string, bool> otherRunLocks;
  std::size_t sizeLimit = static_cast<std::size_t>(-1);
  // Every write call, as (path, size): tests see block sizes.
  std::vector<std::pair<std::string, std::size_t>> writes;

 private:
  enum class Lock { Shared, Exclusive };
  struct HandleState {
    bool writable;
    Lock lock;
  };
  // Whether a lock of the kind on the path conflicts with one held by
  // another run or by an open handle other than `except`.
  bool conflicts(const std::string& path, Lock kind, int except) const;
  void track(int handle, HandleState state);
  std::vector<HandleState> states_;  // by handle
};
