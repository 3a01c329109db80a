#include "tests/support/memory_file_system.h"

#include <algorithm>

bool MemoryFileSystem::conflicts(const std::string& path, Lock kind, int except) const {
  auto other = otherRunLocks.find(path);
  if (other != otherRunLocks.end() && (other->second || kind == Lock::Exclusive)) return true;
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    const Handle& h = handles_[i];
    if (static_cast<int>(i) == except || !h.open || h.path != path) continue;
    if (h.lock == Lock::Exclusive || kind == Lock::Exclusive) return true;
  }
  return false;
}

int MemoryFileSystem::openExisting(const std::string& path) {
  if (unopenable.count(path) || !files_.count(path)) return -1;
  if (conflicts(path, Lock::Shared, -1)) return kInUse;
  handles_.push_back({path, 0, true, readOnly.count(path) == 0, Lock::Shared});
  return static_cast<int>(handles_.size() - 1);
}

int MemoryFileSystem::create(const std::string& path) {
  if (path.empty() || uncreatable.count(path) || readOnly.count(path)) return -1;
  if (conflicts(path, Lock::Exclusive, -1)) return kInUse;
  auto it = files_.find(path);
  if (it == files_.end())
    files_[path] = File{"", nextInode_++};
  else
    it->second.bytes.clear();
  handles_.push_back({path, 0, true, true, Lock::Exclusive});
  return static_cast<int>(handles_.size() - 1);
}

int MemoryFileSystem::beginWriting(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return -1;
  Handle& h = handles_[handle];
  if (!h.open || !h.writable) return -1;
  if (conflicts(h.path, Lock::Exclusive, handle)) return kInUse;
  h.lock = Lock::Exclusive;
  return 0;
}

bool MemoryFileSystem::rewind(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size() || !handles_[handle].open) return false;
  handles_[handle].position = 0;
  return true;
}

long MemoryFileSystem::read(int handle, std::uint8_t* buffer, std::size_t size) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return -1;
  Handle& h = handles_[handle];
  auto it = files_.find(h.path);
  if (!h.open || it == files_.end()) return -1;
  const std::string& bytes = it->second.bytes;
  if (h.position >= bytes.size()) return 0;
  std::size_t count = std::min(size, bytes.size() - h.position);
  std::copy_n(bytes.data() + h.position, count, buffer);
  h.position += count;
  return static_cast<long>(count);
}

bool MemoryFileSystem::write(int handle, const std::uint8_t* buffer, std::size_t size) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return false;
  Handle& h = handles_[handle];
  auto it = files_.find(h.path);
  if (!h.open || !h.writable || it == files_.end()) return false;
  writes.emplace_back(h.path, size);
  std::string& bytes = it->second.bytes;
  std::size_t room = h.position < sizeLimit ? sizeLimit - h.position : 0;
  std::size_t count = std::min(size, room);
  if (bytes.size() < h.position + count) bytes.resize(h.position + count);
  std::copy_n(buffer, count, bytes.begin() + static_cast<long>(h.position));
  h.position += count;
  return count == size;
}

void MemoryFileSystem::close(int handle) {
  if (handle >= 0 && static_cast<std::size_t>(handle) < handles_.size()) handles_[handle].open = false;
}

void MemoryFileSystem::remove(const std::string& path) { files_.erase(path); }

bool MemoryFileSystem::identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  device = 1;
  inode = it->second.inode;
  return true;
}

void MemoryFileSystem::set(const std::string& path, const std::string& bytes) {
  files_[path] = File{bytes, nextInode_++};
}

std::string MemoryFileSystem::get(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second.bytes;
}

bool MemoryFileSystem::exists(const std::string& path) const { return files_.count(path) != 0; }

int MemoryFileSystem::openHandles() const {
  return static_cast<int>(std::count_if(handles_.begin(), handles_.end(), [](const Handle& h) { return h.open; }));
}
