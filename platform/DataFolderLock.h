#pragma once
// One game per data folder. Two copies on one folder would each save their whole
// copy of a store over the other's, so the first copy holds a lock on a file in
// the folder for as long as it runs. The lock is the system's (flock): it goes
// with the process that held it, however that process ended, and never stays
// behind stale.

#include <filesystem>
#include <string>

#include "platform/Store.h"

namespace platform {

class DataFolderLock {
 public:
  enum class Outcome {
    Held,         // this copy holds the folder
    HeldByOther,  // another copy runs on it
    Unavailable,  // no lock could be taken at all (see problem())
  };
  static constexpr const char* kFileName = "game.lock";

  // Makes the folder when it is missing.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  Outcome outcome() const { return outcome_; }
  // Why the lock is unavailable, in a few words, and what that does to saving.
  const std::string& problem() const { return problem_; }
  SaveFailure failure() const { return failure_; }
  // While held: true when another copy has tried to start on the folder since the
  // last call (a copy that tries opens the lock file and closes it again).
  bool anotherCopyTried();

 private:
  void take(const std::filesystem::path& folder);
  void fail(int error, const std::string& what, SaveFailure otherwise = SaveFailure::NotLocked);
  Outcome outcome_ = Outcome::Unavailable;
  std::string problem_;
  SaveFailure failure_ = SaveFailure::NotLocked;
  int fd_ = -1;
  int watch_ = -1;
};

}  // namespace platform
