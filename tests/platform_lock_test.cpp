// One game per data folder: the first copy holds the folder's lock, a second copy
// finds it held (and the first hears it knock), and a copy that was killed leaves
// no lock behind. Whatever else stands at the lock's name is never opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/DataFolderLock.h"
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
    EXPECT_TRUE(fs::is_regular_file(folder / DataFolderLock::kFileName));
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

TEST(DataFolderLock, WhatIsPlantedAtTheLocksNameIsTakenAwayNeverOpened) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& lock, const fs::path& outside)> plant;
    Outcome outcome;
  };
  const Case cases[] = {
      {"a link to a file outside", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o, l); },
       Outcome::Held},
      {"a link to /dev/zero", [](const fs::path& l, const fs::path&) { plantZeroLink(l); }, Outcome::Held},
      {"a named pipe", [](const fs::path& l, const fs::path&) { plantFifo(l); }, Outcome::Held},
      {"an empty folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, Outcome::Held},
      {"a folder holding a file",
       [](const fs::path& l, const fs::path&) { writeAsset(l / "inside", "kept"); }, Outcome::Unavailable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path home = freshAssetFolder("aa-lock-");
    fs::path folder = home / "data", outside = home / "outside.txt";
    fs::create_directories(folder);
    writeAsset(outside, "not the game's");
    fs::path lock = folder / DataFolderLock::kFileName;
    c.plant(lock, outside);
    PipeRescue rescue(lock, 5);
    DataFolderLock taken(folder);
    EXPECT_EQ(taken.outcome(), c.outcome) << taken.problem();
    EXPECT_EQ(contentsOf(outside), "not the game's");
    if (c.outcome == Outcome::Held) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    } else {
      EXPECT_EQ(taken.failure(), platform::SaveFailure::NotLocked);
      EXPECT_NE(taken.problem().find(lock.string()), std::string::npos) << taken.problem();
      EXPECT_EQ(contentsOf(lock / "inside"), "kept");
    }
    fs::remove_all(home);
  }
}

TEST(DataFolderLock, AMissingFolderIsMadeAndOneThatCannotBeIsNoLock) {
  fs::path home = freshAssetFolder("aa-lock-");
  EXPECT_EQ(DataFolderLock(home / "new" / "data").outcome(), Outcome::Held);
  writeAsset(home / "plain", "a file, not a folder");
  DataFolderLock under(home / "plain" / "data");
  EXPECT_EQ(under.outcome(), Outcome::Unavailable);
  EXPECT_EQ(under.failure(), platform::SaveFailure::NoFolder);
  EXPECT_FALSE(under.problem().empty());
  fs::remove_all(home);
}

}  // namespace
