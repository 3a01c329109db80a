/*
 * Keeps files as byte strings in a map by path, and open handles as indexes into a vector that
 * holds a path and a position for each. Reads, writes and rewinds go through fileOf, which looks
 * the path up again on each call, so a handle follows whatever file now has that path and fails
 * once it is removed.
 */
#include "files/memory_file_system.h"

#include <algorithm>
#include <cstring>

void MemoryFiles::put(const std::string& path, std::string bytes) {
  files_[path] = File{std::move(bytes), nextInode_++};
}

const std::string* MemoryFiles::find(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second.bytes;
}

bool MemoryFiles::exists(const std::string& path) const { return files_.count(path) != 0; }

int MemoryFiles::openHandles() const {
  return static_cast<int>(std::count_if(handles_.begin(), handles_.end(), [](const Handle& h) { return h.open; }));
}

bool MemoryFiles::known(int handle) const { return handle >= 0 && static_cast<std::size_t>(handle) < handles_.size(); }

const std::string& MemoryFiles::pathOf(int handle) const { return handles_[handle].path; }

bool MemoryFiles::isOpen(int handle) const { return known(handle) && handles_[handle].open; }

std::size_t MemoryFiles::positionOf(int handle) const { return handles_[handle].position; }

int MemoryFiles::newHandle(const std::string& path) {
  // Entries are never erased, so a handle number is not given out twice and pathOf still answers
  // for a closed one.
  handles_.push_back(Handle{path, 0, true});
  return static_cast<int>(handles_.size() - 1);
}

int MemoryFiles::openExisting(const std::string& path) {
  if (files_.find(path) == files_.end()) return -1;
  return newHandle(path);
}

int MemoryFiles::create(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end())
    put(path, {});
  else
    it->second.bytes.clear();
  // An existing file is emptied in place and keeps its inode; only a new path gets one, through
  // put.
  return newHandle(path);
}

MemoryFiles::File* MemoryFiles::fileOf(int handle) {
  if (!isOpen(handle)) return nullptr;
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
  // The position can lie beyond the end after create has emptied the file under another handle;
  // the subtraction below would then wrap around.
  if (h.position >= file->bytes.size()) return 0;
  std::size_t n = std::min(size, file->bytes.size() - h.position);
  std::memcpy(buffer, file->bytes.data() + h.position, n);
  h.position += n;
  return static_cast<long>(n);
}

bool MemoryFiles::write(int handle, const std::uint8_t* buffer, std::size_t size) {
  File* file = fileOf(handle);
  if (!file) return false;
  Handle& h = handles_[handle];
  // Overwrites in place and grows only when needed: at position 512 of an emptied file, 10 bytes
  // make it 522 long, the first 512 zero.
  if (file->bytes.size() < h.position + size) file->bytes.resize(h.position + size);
  if (size > 0) std::memcpy(file->bytes.data() + h.position, buffer, size);
  h.position += size;
  return true;
}

void MemoryFiles::close(int handle) {
  if (known(handle)) handles_[handle].open = false;
}

void MemoryFiles::remove(const std::string& path) { files_.erase(path); }

bool MemoryFiles::identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  device = 0;
  inode = it->second.inode;
  return true;
}

// One MiB is room for 2048 blocks of 512 bytes before the record layer asks again.
std::size_t MemoryFiles::writeRoom(int) { return std::size_t{1} << 20; }
