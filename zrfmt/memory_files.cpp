/*
 * Keeps files as byte strings in a map by path, with handles that are indexes into a vector. A
 * handle stores its path and its own position, and every operation on it looks the file up again
 * through fileOf. Handles on one path therefore share the bytes but not the position.
 */
#include "zrfmt/memory_files.h"

#include <cstring>

namespace zrfmt {

void MemoryFiles::put(const std::string& path, std::string bytes) {
  // Replacing a file gives it a new inode number, whereas create on an existing path empties it
  // and keeps the number.
  files_[path] = File{std::move(bytes), nextInode_++};
}

// The pointer refers to the stored string itself: it shows later writes and dangles once the file
// is removed.
const std::string* MemoryFiles::find(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second.bytes;
}

int MemoryFiles::openExisting(const std::string& path) {
  if (files_.find(path) == files_.end()) return -1;
  // Entries are only appended and never reused, so a closed handle's number cannot come to mean
  // another file.
  handles_.push_back(Handle{path, 0, true});
  return static_cast<int>(handles_.size() - 1);
}

int MemoryFiles::create(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end())
    put(path, {});
  else
    it->second.bytes.clear();
  handles_.push_back(Handle{path, 0, true});
  return static_cast<int>(handles_.size() - 1);
}

MemoryFiles::File* MemoryFiles::fileOf(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size() || !handles_[handle].open)
    return nullptr;
  // After remove the lookup fails and the handle's operations report an error, until a file is put
  // under that path again.
  auto it = files_.find(handles_[handle].path);
  return it == files_.end() ? nullptr : &it->second;
}

int MemoryFiles::beginWriting(int handle) { return fileOf(handle) ? 0 : -1; }

bool MemoryFiles::rewind(int handle) {
  if (!fileOf(handle)) return false;
  handles_[handle].position = 0;
  return true;
}

long MemoryFiles::read(int handle, std::uint8_t* buffer, std::size_t size) {
  File* file = fileOf(handle);
  if (!file) return -1;
  Handle& h = handles_[handle];
  // Besides reporting end of file, this keeps the subtraction below from wrapping when the file
  // was emptied through another handle.
  if (h.position >= file->bytes.size()) return 0;
  std::size_t n = file->bytes.size() - h.position;
  if (n > size) n = size;
  std::memcpy(buffer, file->bytes.data() + h.position, n);
  h.position += n;
  return static_cast<long>(n);
}

bool MemoryFiles::write(int handle, const std::uint8_t* buffer, std::size_t size) {
  File* file = fileOf(handle);
  if (!file) return false;
  Handle& h = handles_[handle];
  // Grows the file only when needed: 10 bytes held, position 8 and size 5 give 13, while a write
  // inside the file keeps its length.
  if (file->bytes.size() < h.position + size) file->bytes.resize(h.position + size);
  std::memcpy(file->bytes.data() + h.position, buffer, size);
  h.position += size;
  return true;
}

void MemoryFiles::close(int handle) {
  if (handle >= 0 && static_cast<std::size_t>(handle) < handles_.size()) handles_[handle].open = false;
}

void MemoryFiles::remove(const std::string& path) { files_.erase(path); }

bool MemoryFiles::identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  device = 0;
  inode = it->second.inode;
  return true;
}

// Memory never runs out halfway through a block: the layer may hand blocks
// over several at a time.
std::size_t MemoryFiles::writeRoom(int) { return std::size_t{1} << 20; }

}  // namespace zrfmt
