/*
 * Adds chosen failures, locks and a size cap in front of the in-memory files, which still do the
 * storing. Opening or creating a file first checks the refusal sets, then the locks, and then
 * records the new handle's rights and lock in a table indexed by handle. Later calls on the handle
 * consult that table.
 */
#include "tests/support/memory_file_system.h"

#include <algorithm>

// Shared locks go together; an exclusive one on either side conflicts. Closed handles are skipped,
// so closing a file frees its lock without any further step.
bool MemoryFileSystem::conflicts(const std::string& path, Lock kind, int except) const {
  auto other = otherRunLocks.find(path);
  if (other != otherRunLocks.end() && (other->second || kind == Lock::Exclusive)) return true;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    int handle = static_cast<int>(i);
    if (handle == except || !isOpen(handle) || pathOf(handle) != path) continue;
    if (states_[i].lock == Lock::Exclusive || kind == Lock::Exclusive) return true;
  }
  return false;
}

void MemoryFileSystem::track(int handle, HandleState state) {
  if (handle < 0) return;
  if (states_.size() <= static_cast<std::size_t>(handle)) states_.resize(static_cast<std::size_t>(handle) + 1);
  // Overwrites the whole entry, so a handle number used again does not inherit the earlier file's
  // rights or lock.
  states_[static_cast<std::size_t>(handle)] = state;
}

int MemoryFileSystem::openExisting(const std::string& path) {
  if (unopenable.count(path) || !exists(path)) return -1;
  if (conflicts(path, Lock::Shared, -1)) return kInUse;
  int handle = MemoryFiles::openExisting(path);
  track(handle, {readOnly.count(path) == 0, Lock::Shared});
  return handle;
}

int MemoryFileSystem::create(const std::string& path) {
  if (path.empty() || uncreatable.count(path) || readOnly.count(path)) return -1;
  if (conflicts(path, Lock::Exclusive, -1)) return kInUse;
  int handle = MemoryFiles::create(path);
  track(handle, {true, Lock::Exclusive});
  return handle;
}

int MemoryFileSystem::beginWriting(int handle) {
  if (!isOpen(handle) || static_cast<std::size_t>(handle) >= states_.size()) return -1;
  HandleState& state = states_[static_cast<std::size_t>(handle)];
  if (!state.writable) return -1;
  // The handle's own shared lock is left out of the check, or it could never be raised. On a
  // conflict the handle keeps its shared lock.
  if (conflicts(pathOf(handle), Lock::Exclusive, handle)) return kInUse;
  state.lock = Lock::Exclusive;
  return 0;
}

bool MemoryFileSystem::write(int handle, const std::uint8_t* buffer, std::size_t size) {
  if (!isOpen(handle) || static_cast<std::size_t>(handle) >= states_.size()) return false;
  if (!states_[static_cast<std::size_t>(handle)].writable || !exists(pathOf(handle))) return false;
  // Logged before the cap applies, so a short write appears with the size that was asked for.
  writes.emplace_back(pathOf(handle), size);
  std::size_t position = positionOf(handle);
  // With a sizeLimit of 100 and a position of 90, a write of 20 bytes stores 10 and returns false.
  // The test against sizeLimit keeps the unsigned subtraction from wrapping past the cap.
  std::size_t room = position < sizeLimit ? sizeLimit - position : 0;
  std::size_t count = std::min(size, room);
  return MemoryFiles::write(handle, buffer, count) && count == size;
}

std::size_t MemoryFileSystem::writeRoom(int handle) { return HostFileSystem::writeRoom(handle); }

void MemoryFileSystem::set(const std::string& path, const std::string& bytes) { put(path, bytes); }

std::string MemoryFileSystem::get(const std::string& path) const {
  const std::string* bytes = find(path);
  return bytes ? *bytes : std::string();
}
