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

// Whatever else stands under the lock's name (a link, a pipe, an empty folder) is
// taken away: the lock file must be a plain file of the game's own. Opening a
// device or a pipe could block or do something, so such a thing is never opened.
bool clearOddEntry(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  return ::unlink(file.c_str()) == 0 || ::rmdir(file.c_str()) == 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& folder) { take(folder); }

void DataFolderLock::take(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(ec.value(), "cannot make " + folder.string(), SaveFailure::NoFolder);
  fs::path file = folder / kFileName;
  if (!clearOddEntry(file)) return fail(errno, "something that is not a file stands at " + file.string());
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail(errno, "cannot open " + file.string());
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
    return fail(EINVAL, file.string() + " is not a plain file");
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      outcome_ = Outcome::HeldByOther;
      return;
    }
    return fail(errno, "cannot lock " + file.string());
  }
  outcome_ = Outcome::Held;
  // Told when a later copy closes the file it opened to try the lock.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0 && ::inotify_add_watch(watch_, file.c_str(), IN_CLOSE_WRITE) < 0) {
    ::close(watch_);
    watch_ = -1;
  }
}

DataFolderLock::~DataFolderLock() {
  if (watch_ >= 0) ::close(watch_);
  // Closing the file lets the lock go; the file stays for the next copy, as a
  // file removed while another copy opens it would let two copies in.
  if (fd_ >= 0) ::close(fd_);
}

void DataFolderLock::fail(int error, const std::string& what, SaveFailure otherwise) {
  outcome_ = Outcome::Unavailable;
  problem_ = what + " (" + std::strerror(error) + ")";
  bool disk = error == EROFS || error == EACCES || error == EPERM || error == ENOSPC;
  failure_ = disk ? saveFailureOf(error) : otherwise;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DataFolderLock::anotherCopyTried() {
  if (watch_ < 0) return false;
  bool tried = false;
  alignas(inotify_event) char events[4096];
  while (::read(watch_, events, sizeof events) > 0) tried = true;
  return tried;
}

}  // namespace platform
