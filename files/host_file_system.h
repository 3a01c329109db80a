// Host file system behind the record-file layer: whole files opened by host
// path, read and written block by block. The POSIX implementation is used by
// the programs; tests may substitute their own.
//
// Host paths are built by the record-file layer from drive, name and
// extension; every drive maps onto the current directory, and a "/" in a
// name names a subdirectory.
//
// Runs side by side: every handle holds a lock on its file for as long as it
// is open, so that two runs (two processes, or two layers in one process)
// never write one file at once or read a file another is writing. A handle
// opened on an existing file holds the shared kind (any number of readers);
// a created file, or one that a handle has begun writing, holds the
// exclusive kind. A lock that would conflict is never waited for: the open
// comes back as kInUse and the file is left as it was.
//
// Promise to callers: no operation throws; failures come back as -1 / false
// (or kInUse). The POSIX implementation only accepts regular files (a
// directory, device or pipe cannot be opened or created), so reading never
// blocks; its locks are the host's advisory locks, released by the kernel
// however the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HostFileSystem {
 public:
  // What openExisting, create and beginWriting give when another run holds a
  // lock on the file that conflicts with the one asked for.
  static constexpr int kInUse = -2;

  virtual ~HostFileSystem() = default;

  // Opens an existing file from its start, without shortening it: for
  // reading and writing where the host allows it, else for reading only
  // (the file is there but may not be written). Holds the shared lock.
  // Returns a handle >= 0, kInUse, or -1 when it cannot be opened.
  virtual int openExisting(const std::string& path) = 0;
  // Creates the file, or empties it if it exists, holding the exclusive lock;
  // an existing file is emptied only once that lock is held. Returns a
  // handle, kInUse (nothing of the file touched), or -1.
  virtual int create(const std::string& path) = 0;
  // Readies a handle from openExisting for writing: its lock becomes the
  // exclusive kind. 0 when done, kInUse when another run holds a lock on the
  // file, -1 when the handle was opened for reading only.
  virtual int beginWriting(int handle) = 0;
  // Back to the start of the file, for a handle the caller kept open and
  // now uses again. False when the position cannot be set.
  virtual bool rewind(int handle) = 0;
  // Reads up to size bytes at the handle's position; returns the count read
  // (0 at end of file, -1 on error).
  virtual long read(int handle, std::uint8_t* buffer, std::size_t size) = 0;
  // Writes all size bytes at the handle's position; false on a short write.
  virtual bool write(int handle, const std::uint8_t* buffer, std::size_t size) = 0;
  // Closes the handle and releases its lock.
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
// also ignores SIGXFSZ (see ignoreFileSizeSignal) and fills any closed
// standard descriptor (see reserveStandardDescriptors).
HostFileSystem& posixFileSystem();

// Puts a harmless descriptor (/dev/null) in place of standard input, output
// or error where the program was started with one of them closed, so that
// no file the program opens becomes descriptor 0, 1 or 2: the screen written
// to standard output would otherwise go into that file. Called by the
// program at start and by the real file system's first use; safe to call
// again.
void reserveStandardDescriptors();

// Ignores SIGXFSZ, so that a write past the process's file size limit is a
// short write (reported by the layer as "FILEn PUT Out Of Space") instead of
// killing the program. Called by the program at start; safe to call again.
void ignoreFileSizeSignal();
