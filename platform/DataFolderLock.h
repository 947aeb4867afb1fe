#pragma once
// One game per data folder. Two copies on one folder would each save their whole
// copy of a store over the other's, so the first copy holds a lock on the folder
// itself for as long as it runs. The lock is the system's (flock): it goes with the
// process that held it, however that process ended, and never stays behind stale.
// Being on the folder, no file can be removed from under it or planted in its
// place; a folder removed or moved away while the game runs is made again and
// locked again at once.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  enum class Outcome {
    Held,         // this copy holds the folder
    HeldByOther,  // another copy runs on it (or took it after it was made again)
    Unavailable,  // no lock could be taken at all (see problem()); saving goes on
  };
  // A later copy that finds the folder held opens this file and closes it again:
  // the holder hears that and comes to the front. Only a knock, never the lock.
  static constexpr const char* kKnockFileName = "game.lock";

  // The system calls the lock is taken with; tests put slowed or failing ones in.
  struct Calls {
    std::function<int(int fd, int operation)> lock;
    // Between opening the folder and locking it.
    std::function<void()> afterOpen;
  };

  // Makes the folder when it is missing.
  explicit DataFolderLock(std::filesystem::path folder, Calls calls = {});
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  Outcome outcome() const { return outcome_; }
  // Why the lock is unavailable or was lost, in a few words.
  const std::string& problem() const { return problem_; }
  // Once a turn while held: true when another copy has knocked since the last
  // call. A folder that went meanwhile is made and locked again.
  bool anotherCopyTried();
  // Asked before each write into the folder: empty when this copy may write (it
  // holds the folder, making and locking it again first if it has gone, or no lock
  // can be had at all), else why not: another copy took the folder meanwhile.
  std::optional<std::string> refusalToWrite();

 private:
  void take();
  bool holdsFolderAtItsName() const;
  void keepHolding();
  void watchForKnocks();
  void release();
  void fail(int error, const std::string& what);
  std::filesystem::path folder_;
  Calls calls_;
  Outcome outcome_ = Outcome::Unavailable;
  std::string problem_;
  int fd_ = -1;
  int watch_ = -1;
};

}  // namespace platform
