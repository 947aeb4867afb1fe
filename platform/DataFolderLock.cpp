#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

namespace {

// A folder swapped for another between the open and the lock is tried again; one
// that keeps being swapped is given up on.
constexpr int kAttempts = 8;

bool isPlainFile(const fs::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opening for writing and closing again, writing nothing, is the knock. Only a
// plain file is opened: whatever else was put at the name (a link, a pipe) is left
// alone, and the holder then simply hears no knock.
void knockAt(const fs::path& file) {
  if (!isPlainFile(file)) return;
  int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}

void makeKnockFile(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0) return;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace

DataFolderLock::DataFolderLock(fs::path folder, Calls calls)
    : folder_(std::move(folder)), calls_(std::move(calls)) {
  take();
  if (outcome_ == Outcome::HeldByOther) knockAt(folder_ / kKnockFileName);
}

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::take() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail(ec.value(), "cannot make " + folder_.string());
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return fail(errno, "cannot open " + folder_.string());
    if (calls_.afterOpen) calls_.afterOpen();
    int locked = calls_.lock ? calls_.lock(fd_, LOCK_EX | LOCK_NB) : ::flock(fd_, LOCK_EX | LOCK_NB);
    int error = errno;
    // Whatever the lock said, it was of the folder at the name only if that is
    // still the folder opened.
    bool current = holdsFolderAtItsName();
    if (locked == 0 && current) {
      outcome_ = Outcome::Held;
      makeKnockFile(folder_ / kKnockFileName);
      watchForKnocks();
      return;
    }
    release();
    if (!current) continue;
    if (error == EWOULDBLOCK) {
      outcome_ = Outcome::HeldByOther;
      problem_ = "another copy of the game holds " + folder_.string();
      return;
    }
    return fail(error, "cannot lock " + folder_.string());
  }
  fail(EAGAIN, folder_.string() + " was replaced each time it was locked");
}

bool DataFolderLock::holdsFolderAtItsName() const {
  struct stat held {}, named {};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(folder_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Told when a later copy knocks.
void DataFolderLock::watchForKnocks() {
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0) return;
  if (::inotify_add_watch(watch_, folder_.c_str(),
                          IN_CLOSE_WRITE | IN_ONLYDIR) < 0) {
    ::close(watch_);
    watch_ = -1;
  }
}

void DataFolderLock::keepHolding() {
  if (outcome_ != Outcome::Held) return;
  if (holdsFolderAtItsName()) {
    // Removed meanwhile, it is made again with the save that follows, not at
    // once, which could stop the one removing the folder's files from removing it.
    makeKnockFile(folder_ / kKnockFileName);
    return;
  }
  release();
  take();
  if (outcome_ == Outcome::HeldByOther)
    problem_ = "another copy of the game took " + folder_.string() + " when it was made again";
}

void DataFolderLock::release() {
  if (watch_ >= 0) ::close(watch_);
  if (fd_ >= 0) ::close(fd_);
  watch_ = fd_ = -1;
}

void DataFolderLock::fail(int error, const std::string& what) {
  outcome_ = Outcome::Unavailable;
  problem_ = what + " (" + std::strerror(error) + ")";
  release();
}

bool DataFolderLock::anotherCopyTried() {
  if (outcome_ != Outcome::Held) return false;
  // Looked at by name each turn: the system tells of a removed folder only once
  // nothing holds it open, and this copy holds it.
  if (!holdsFolderAtItsName()) keepHolding();
  bool tried = false;
  alignas(inotify_event) char events[4096];
  ssize_t n;
  while (watch_ >= 0 && (n = ::read(watch_, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::strcmp(event->name, kKnockFileName) == 0) tried = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return tried;
}

std::optional<std::string> DataFolderLock::refusalToWrite() {
  keepHolding();
  if (outcome_ == Outcome::HeldByOther) return problem_;
  return std::nullopt;
}

}  // namespace platform
