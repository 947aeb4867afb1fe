// One game per data folder: the first copy holds the folder's lock, a second copy
// finds it held (and the first hears it knock), and a copy that was killed leaves
// no lock behind. Nothing removed, moved or planted gets a second copy round the
// lock, and where no lock can be had the game saves all the same.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/DataFolderLock.h"
#include "platform/Store.h"
#include "tests/helpers/PlantedAssets.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolderLock;
using Outcome = DataFolderLock::Outcome;
using namespace testing_support;

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DataFolderLock, TheFirstCopyHoldsTheFolderAndHearsASecondOneKnock) {
  fs::path home = freshAssetFolder("aa-lock-");
  fs::path folder = home / "data";
  {
    DataFolderLock first(folder);
    ASSERT_EQ(first.outcome(), Outcome::Held) << first.problem();
    EXPECT_TRUE(fs::is_regular_file(folder / DataFolderLock::kKnockFileName));
    EXPECT_FALSE(first.anotherCopyTried());
    {
      DataFolderLock second(folder);
      EXPECT_EQ(second.outcome(), Outcome::HeldByOther);
    }
    EXPECT_TRUE(first.anotherCopyTried());
    EXPECT_FALSE(first.anotherCopyTried()) << "heard once per knock";
    DataFolderLock third(folder);
    EXPECT_EQ(third.outcome(), Outcome::HeldByOther);
  }
  DataFolderLock after(folder);
  EXPECT_EQ(after.outcome(), Outcome::Held) << "the lock went with the copy that held it";
  fs::remove_all(home);
}

TEST(DataFolderLock, ACopyKilledWhileHoldingTheFolderLeavesNoLockBehind) {
  fs::path folder = freshAssetFolder("aa-lock-");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock held(folder);
    char said = held.outcome() == Outcome::Held ? 'y' : 'n';
    if (::write(ready[1], &said, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  EXPECT_EQ(said, 'y');
  EXPECT_EQ(DataFolderLock(folder).outcome(), Outcome::HeldByOther);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(DataFolderLock(folder).outcome(), Outcome::Held);
  ::close(ready[0]);
  ::close(ready[1]);
  fs::remove_all(folder);
}

TEST(DataFolderLock, WhatIsPlantedAtTheKnocksNameIsLeftAloneAndNeverOpened) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& knock, const fs::path& outside)> plant;
  };
  const Case cases[] = {
      {"a link to a file outside", [](const fs::path& k, const fs::path& o) { fs::create_symlink(o, k); }},
      {"a link to /dev/zero", [](const fs::path& k, const fs::path&) { plantZeroLink(k); }},
      {"a named pipe", [](const fs::path& k, const fs::path&) { plantFifo(k); }},
      {"a folder holding a file", [](const fs::path& k, const fs::path&) { writeAsset(k / "inside", "kept"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path home = freshAssetFolder("aa-lock-");
    fs::path folder = home / "data", outside = home / "outside.txt";
    fs::create_directories(folder);
    writeAsset(outside, "not the game's");
    fs::path knock = folder / DataFolderLock::kKnockFileName;
    c.plant(knock, outside);
    auto planted = fs::symlink_status(knock).type();
    PipeRescue rescue(knock, 5);
    DataFolderLock first(folder);
    EXPECT_EQ(first.outcome(), Outcome::Held) << first.problem();
    EXPECT_EQ(DataFolderLock(folder).outcome(), Outcome::HeldByOther);
    EXPECT_EQ(fs::symlink_status(knock).type(), planted);
    EXPECT_EQ(contentsOf(outside), "not the game's");
    if (fs::is_directory(fs::symlink_status(knock))) {
      EXPECT_EQ(contentsOf(knock / "inside"), "kept");
    }
    fs::remove_all(home);
  }
}

// Whatever happens to the folder while the first copy runs, at its next turn or
// its next save it holds the folder at the name again: a copy started then finds
// it held.
TEST(DataFolderLock, NothingDoneToTheFolderLetsASecondCopyIn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> act;
  };
  const Case cases[] = {
      {"the knock's file removed", [](const fs::path& f) { fs::remove(f / DataFolderLock::kKnockFileName); }},
      {"the folder removed", [](const fs::path& f) { fs::remove_all(f); }},
      {"the folder removed and made again",
       [](const fs::path& f) {
         fs::remove_all(f);
         fs::create_directories(f);
       }},
      {"the folder moved away", [](const fs::path& f) { fs::rename(f, f.string() + "-old"); }},
  };
  const std::pair<const char*, std::function<void(DataFolderLock&)>> nexts[] = {
      {"a turn", [](DataFolderLock& lock) { lock.anotherCopyTried(); }},
      {"a save", [](DataFolderLock& lock) { EXPECT_FALSE(lock.refusalToWrite()); }},
  };
  for (const auto& c : cases) {
    for (const auto& [next, take] : nexts) {
      SCOPED_TRACE(std::string(c.what) + ", then " + next);
      fs::path home = freshAssetFolder("aa-lock-");
      fs::path folder = home / "data";
      DataFolderLock first(folder);
      ASSERT_EQ(first.outcome(), Outcome::Held) << first.problem();
      c.act(folder);
      take(first);
      EXPECT_EQ(DataFolderLock(folder).outcome(), Outcome::HeldByOther);
      EXPECT_FALSE(first.refusalToWrite());
      DataFolderLock third(folder);
      EXPECT_EQ(third.outcome(), Outcome::HeldByOther);
      EXPECT_TRUE(first.anotherCopyTried()) << "a knock after the first copy's save is heard";
      fs::remove_all(home);
    }
  }
}

// A copy that comes in the moment the folder is gone, before the first copy's
// next turn, takes the folder made again: from then on the first copy writes
// nothing into it, and says why when it would save.
TEST(DataFolderLock, AFirstCopyWhoseFolderWasTakenMeanwhileWritesNothingMore) {
  fs::path home = freshAssetFolder("aa-lock-");
  fs::path folder = home / "data";
  DataFolderLock first(folder);
  ASSERT_EQ(first.outcome(), Outcome::Held) << first.problem();
  fs::remove_all(folder);
  DataFolderLock second(folder);
  ASSERT_EQ(second.outcome(), Outcome::Held) << second.problem();
  platform::Trace trace;
  platform::StoreSystem stores(folder, trace);
  stores.guardWrites([&] { return first.refusalToWrite(); });
  std::vector<platform::SaveFailure> told;
  stores.onSaveFailure([&](platform::SaveFailure why) { told.push_back(why); });
  auto store = stores.open("Kept");
  store->set("Value", 1);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(told, std::vector<platform::SaveFailure>{platform::SaveFailure::NotLocked});
  EXPECT_FALSE(fs::exists(stores.fileOf("Kept")));
  EXPECT_FALSE(first.anotherCopyTried());
  fs::remove_all(home);
}

// Two copies starting together while the folder is swapped between one's open and
// its lock: the copy that locked a folder no longer at the name does not hold it.
TEST(DataFolderLock, ACopyThatLockedAFolderSwappedUnderItTakesTheOneAtTheName) {
  fs::path home = freshAssetFolder("aa-lock-");
  fs::path folder = home / "data";
  fs::create_directories(folder);
  std::unique_ptr<DataFolderLock> other;
  DataFolderLock::Calls slowed;
  slowed.afterOpen = [&] {
    if (other) return;
    fs::rename(folder, home / "data-old");
    other = std::make_unique<DataFolderLock>(folder);
  };
  DataFolderLock late(folder, slowed);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->outcome(), Outcome::Held) << other->problem();
  EXPECT_EQ(late.outcome(), Outcome::HeldByOther);
  other.reset();
  EXPECT_EQ(DataFolderLock(folder).outcome(), Outcome::Held);
  fs::remove_all(home);
}

// A file system without locks (or any other failure to lock): the game plays and
// saves as ever, with no notice, since nothing failed that the player could mend.
TEST(DataFolderLock, WhereNoLockCanBeHadTheStoresStillSave) {
  fs::path home = freshAssetFolder("aa-lock-");
  fs::path folder = home / "data";
  DataFolderLock::Calls noLocks;
  noLocks.lock = [](int, int) {
    errno = ENOLCK;
    return -1;
  };
  DataFolderLock lock(folder, noLocks);
  EXPECT_EQ(lock.outcome(), Outcome::Unavailable);
  EXPECT_NE(lock.problem().find(folder.string()), std::string::npos) << lock.problem();
  platform::Trace trace;
  platform::StoreSystem stores(folder, trace);
  stores.guardWrites([&] { return lock.refusalToWrite(); });
  int told = 0;
  stores.onSaveFailure([&](platform::SaveFailure) { ++told; });
  auto store = stores.open("Kept");
  store->set("Value", 7);
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(fs::is_regular_file(stores.fileOf("Kept")));
  fs::remove_all(home);
}

TEST(DataFolderLock, AMissingFolderIsMadeAndOneThatCannotBeIsNoLock) {
  fs::path home = freshAssetFolder("aa-lock-");
  EXPECT_EQ(DataFolderLock(home / "new" / "data").outcome(), Outcome::Held);
  writeAsset(home / "plain", "a file, not a folder");
  DataFolderLock under(home / "plain" / "data");
  EXPECT_EQ(under.outcome(), Outcome::Unavailable);
  EXPECT_FALSE(under.problem().empty());
  fs::remove_all(home);
}

}  // namespace
