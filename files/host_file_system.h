// Host file system behind the record-file layer: whole files opened by host
// path, read and written block by block. The POSIX implementation is used by
// the programs; tests may substitute their own.
//
// Host paths are built by the record-file layer from drive, name and
// extension; every drive maps onto the current directory, and a "/" in a
// name names a subdirectory.
//
// Promise to callers: no operation throws; failures come back as -1 / false.
// The POSIX implementation only accepts regular files (a directory, device or
// pipe cannot be opened or created), so reading never blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HostFileSystem {
 public:
  virtual ~HostFileSystem() = default;

  // Opens an existing file for reading and writing from its start, without
  // shortening it. Returns a handle >= 0, or -1 when it cannot be opened.
  virtual int openExisting(const std::string& path) = 0;
  // Creates the file, or empties it if it exists. Returns a handle or -1.
  virtual int create(const std::string& path) = 0;
  // Reads up to size bytes at the handle's position; returns the count read
  // (0 at end of file, -1 on error).
  virtual long read(int handle, std::uint8_t* buffer, std::size_t size) = 0;
  // Writes all size bytes at the handle's position; false on a short write.
  virtual bool write(int handle, const std::uint8_t* buffer, std::size_t size) = 0;
  virtual void close(int handle) = 0;
  // Erases the file; failures are ignored.
  virtual void remove(const std::string& path) = 0;
  // Identity of the file behind a path (device and inode), or false when it
  // does not exist. Lets the layer refuse to recreate a file the run uses.
  virtual bool identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) = 0;
  // Bytes that can certainly be written at the handle's position without a
  // short write (no file size limit or full disk in the way). The layer
  // then hands such blocks over several at a time; where the answer is 0
  // (the default) it writes every block at once, so that a write that fails
  // fails at the record that filled its block.
  virtual std::size_t writeRoom(int /*handle*/) { return 0; }
};

// The real file system, relative to the current directory. Its first use
// also ignores SIGXFSZ (see ignoreFileSizeSignal).
HostFileSystem& posixFileSystem();

// Ignores SIGXFSZ, so that a write past the process's file size limit is a
// short write (reported by the layer as "FILEn PUT Out Of Space") instead of
// killing the program. Called by the program at start; safe to call again.
void ignoreFileSizeSignal();
