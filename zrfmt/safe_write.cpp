/*
 * Replaces a file through a temporary neighbour. writeReplacing creates it, writes, sets the mode,
 * closes it and commits by rename, discarding it when a step fails. TempFiles keeps the set of
 * live temporary names under one mutex, which the signal thread shares: once abandon has run,
 * create and commit refuse, so a writer still busy cannot replace its target.
 */
#include "zrfmt/safe_write.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace zrfmt {
namespace {

// "a.cbl" gives ".", "/a.cbl" gives "/" and "src/a.cbl" gives "src".
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

int TempFiles::create(const std::string& target, std::string& tempPath, std::string& error) {
  // The lock is held from creation to registration, so abandon cannot run in between and miss the
  // new file.
  std::lock_guard<std::mutex> lock(mutex_);
  if (abandoned_) {
    error = "interrupted";
    return -1;
  }
  std::string folder = folderOf(target);
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string pattern = folder + "/." + baseOf(target) + ".zrfmt-XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in " + folder + ": " + std::strerror(errno);
    return -1;
  }
  tempPath = pattern;
  live_.insert(tempPath);
  return fd;
}

bool TempFiles::commit(const std::string& tempPath, const std::string& target, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (abandoned_) {
    error = "interrupted";
    return false;
  }
  // After the rename the name is no longer ours to delete; the lock hides the moment between the
  // two steps from abandon.
  live_.erase(tempPath);
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target + ": " + std::strerror(errno);
    ::unlink(tempPath.c_str());
    return false;
  }
  return true;
}

void TempFiles::discard(const std::string& tempPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unlinks only a name still registered, so nothing is deleted twice after abandon.
  if (live_.erase(tempPath)) ::unlink(tempPath.c_str());
}

void TempFiles::abandon() {
  std::lock_guard<std::mutex> lock(mutex_);
  abandoned_ = true;
  for (const std::string& path : live_) ::unlink(path.c_str());
  live_.clear();
}

std::string writeReplacing(TempFiles& temps, const std::string& target, std::string_view bytes, mode_t mode) {
  std::string tempPath, error;
  int fd = temps.create(target, tempPath, error);
  if (fd < 0) return error;
  std::size_t done = 0;
  // A write may be partial: of 10000 bytes, 4096 may go first and the next call starts at 4096
  // with 5904 left.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 is treated as a full disk, since retrying could loop forever.
    if (n <= 0) {
      error = std::string("cannot write ") + tempPath + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd);
      temps.discard(tempPath);
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  // mkostemp creates the file readable and writable by its owner only, so the wanted mode has to
  // be set explicitly.
  if (::fchmod(fd, mode) != 0) {
    error = std::string("cannot set the permissions of ") + tempPath + ": " + std::strerror(errno);
    ::close(fd);
    temps.discard(tempPath);
    return error;
  }
  // close can report a delayed write error, so it must succeed before the target is replaced.
  if (::close(fd) != 0) {
    error = std::string("cannot write ") + tempPath + ": " + std::strerror(errno);
    temps.discard(tempPath);
    return error;
  }
  if (!temps.commit(tempPath, target, error)) return error;
  return "";
}

void watchSignals(TempFiles& temps) {
  sigset_t set = endingSignals();
  // Blocking comes before the thread starts, because sigwait needs the signals blocked and new
  // threads inherit the mask.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([&temps, set] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    temps.abandon();
    // End by the signal itself, so that the caller sees how the program ended.
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    // Reached only if the signal did not end the process; SIGINT (2) then gives status 130.
    _exit(128 + sig);
  }).detach();
}

}  // namespace zrfmt
