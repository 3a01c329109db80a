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

// The locks are open file description locks over the whole file
// (F_OFD_SETLK). They belong to the open file, not to the process: closing
// some other descriptor of the same file does not drop them (as it would a
// classic fcntl lock), two opens in one process exclude each other as two
// processes do, and a shared lock is turned into an exclusive one in one
// step, never released on the way (flock may do that). The kernel releases
// them when the descriptor is closed or the process ends, however it ends.
enum class Lock { Held, Conflict };

Lock lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return Lock::Conflict;
    // A file system without locks (or a host without this kind): the file
    // is used unlocked rather than refused.
    return Lock::Held;
  }
}

// The locked descriptor is still the file the path names: the run that held
// it may have erased (or replaced) it between our open and our lock.
bool stillNamed(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  if (fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Host errors that say the file is there but may not be written.
bool writeRefused(int error) { return error == EACCES || error == EROFS || error == EPERM || error == ETXTBSY; }

// Attempts at opening a file whose name kept changing under its lock.
constexpr int kOpenAttempts = 8;

class PosixFileSystem final : public HostFileSystem {
 public:
  PosixFileSystem() {
    reserveStandardDescriptors();
    ignoreFileSizeSignal();
  }

  int openExisting(const std::string& path) override {
    if (!usable(path)) return -1;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && writeRefused(errno)) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      fd = keepRegular(fd);
      if (fd < 0) return -1;
      if (lockWhole(fd, F_RDLCK) == Lock::Conflict) {
        ::close(fd);
        return kInUse;
      }
      if (stillNamed(fd, path)) return fd;
      ::close(fd);
    }
    return kInUse;
  }

  int create(const std::string& path) override {
    if (!usable(path)) return -1;
    // Refuse a non-regular target before opening it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      // Opened without O_TRUNC: an existing file is emptied only under the
      // exclusive lock, so a file another run uses is left as it is.
      int fd = keepRegular(::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
      if (fd < 0) return -1;
      if (lockWhole(fd, F_WRLCK) == Lock::Conflict) {
        ::close(fd);
        return kInUse;
      }
      if (!stillNamed(fd, path)) {
        ::close(fd);
        continue;
      }
      int done;
      do done = ::ftruncate(fd, 0);
      while (done != 0 && errno == EINTR);
      if (done != 0) {
        ::close(fd);
        return -1;
      }
      return fd;
    }
    return kInUse;
  }

  int beginWriting(int handle) override {
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
    return lockWhole(handle, F_WRLCK) == Lock::Held ? 0 : kInUse;
  }

  bool rewind(int handle) override { return ::lseek(handle, 0, SEEK_SET) == 0; }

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

void reserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Descriptors below fd are open, so the lowest free one is fd itself.
    // Where /dev/null is missing, a directory opened for reading serves:
    // reading it fails and nothing can be written through it.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0) opened = ::open("/", O_RDONLY | O_DIRECTORY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

HostFileSystem& posixFileSystem() {
  // Stateless: the object only forwards to the system calls.
  static PosixFileSystem fileSystem;
  return fileSystem;
}
