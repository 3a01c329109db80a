// The real host file system: POSIX descriptors, regular files only.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "files/host_file_system.h"

namespace {

// Free space that is kept out of the room to write ahead: near a full disk
// every block is written at once.
constexpr unsigned long long kDiskReserve = 64ull << 20;
constexpr std::size_t kRoomAtMost = 1u << 20;

// A path the system calls can take as it is: not empty, no zero byte.
bool usable(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// Keeps a descriptor only when it refers to a regular file; anything else
// (directory, device, pipe) is closed and refused.
int keepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

class PosixFileSystem final : public HostFileSystem {
 public:
  PosixFileSystem() { ignoreFileSizeSignal(); }

  int openExisting(const std::string& path) override {
    if (!usable(path)) return -1;
    return keepRegular(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  }

  int create(const std::string& path) override {
    if (!usable(path)) return -1;
    // Refuse a non-regular target before O_TRUNC can touch it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    return keepRegular(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
  }

  long read(int handle, std::uint8_t* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(handle, buffer + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return done > 0 ? static_cast<long>(done) : -1;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
  }

  bool write(int handle, const std::uint8_t* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(handle, buffer + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  void close(int handle) override {
    if (handle >= 0) ::close(handle);
  }

  void remove(const std::string& path) override {
    if (usable(path)) ::unlink(path.c_str());
  }

  std::size_t writeRoom(int handle) override {
    const off_t at = ::lseek(handle, 0, SEEK_CUR);
    if (at < 0) return 0;
    unsigned long long room = kRoomAtMost;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 0;
    if (limit.rlim_cur != RLIM_INFINITY) {
      const unsigned long long cap = static_cast<unsigned long long>(limit.rlim_cur);
      const unsigned long long position = static_cast<unsigned long long>(at);
      if (cap <= position) return 0;
      if (cap - position < room) room = cap - position;
    }
    struct statvfs disk {};
    if (::fstatvfs(handle, &disk) != 0) return 0;
    const unsigned long long free =
        static_cast<unsigned long long>(disk.f_bavail) * static_cast<unsigned long long>(disk.f_frsize);
    if (free <= kDiskReserve) return 0;
    if (free - kDiskReserve < room) room = free - kDiskReserve;
    return static_cast<std::size_t>(room);
  }

  bool identify(const std::string& path, std::uint64_t& device, std::uint64_t& inode) override {
    if (!usable(path)) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = static_cast<std::uint64_t>(st.st_dev);
    inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
  }
};

}  // namespace

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

HostFileSystem& posixFileSystem() {
  // Stateless: the object only forwards to the system calls.
  static PosixFileSystem fileSystem;
  return fileSystem;
}
