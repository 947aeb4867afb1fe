// A save that fails is told to the player once per session: a small notice that
// says why, stands where no control is, lets every press through, stays in front
// of what screens add meanwhile and goes after a while. Nothing else changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/helpers/PlayersSteps.h"
#include "tests/helpers/Soak.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace players_steps;

// A data folder under a plain file: every save fails, and the game plays on.
struct UnsavableFolder {
  Scenario scratch;
  fs::path folder = scratch.dataFolder() / "plain" / "data";
  UnsavableFolder() { std::ofstream(scratch.dataFolder() / "plain") << "a file, not a folder"; }
};

std::vector<std::string> controlPaths(Scenario& s) {
  std::vector<std::string> paths;
  for (auto* clip : pressableControls(*s.platform().root())) paths.push_back(clip->path());
  return paths;
}

const platform::Look* noticeLook(Scenario& s) {
  return s.root().SaveNotice ? s.root().SaveNotice->look() : nullptr;
}

TEST(SaveNotice, TheFirstFailedSaveIsToldOnceWhereNoControlIsAndTheGamePlaysOn) {
  UnsavableFolder unsavable;
  Scenario s(unsavable.folder, 1);
  Scenario working(1);
  s.toFileSelection();
  working.toFileSelection();
  ASSERT_TRUE(s.traced("Store FileNames2 could not be saved: Not a directory"));

  auto notice = s.root().SaveNotice;
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->shown());
  EXPECT_EQ(notice->currentLabel(), "DiskError");
  ASSERT_NE(noticeLook(s), nullptr);
  EXPECT_EQ(noticeLook(s)->text, "PROGRESS CANNOT BE SAVED: A DISK ERROR");
  EXPECT_EQ(s.root().children().back(), notice) << "drawn in front of the menu";
  EXPECT_EQ(controlUnder(s, *noticeLook(s)->box), "");
  // Nothing else about the screen: the same controls as where saving works.
  EXPECT_EQ(controlPaths(s), controlPaths(working));
  int clips = static_cast<int>(s.root().numChildren());
  EXPECT_EQ(clips, static_cast<int>(working.root().numChildren()) + 1);

  // More failures (every letter of a name) tell nothing more; the notice stays in
  // front of the keyboard that opens over the menu.
  openKeyboard(s, 2);
  type(s, "#AB");
  s.frames(1);
  EXPECT_GE(s.traceCount("Store FileNames2 could not be saved: Not a directory"), 4);
  EXPECT_EQ(s.root().SaveNotice, notice);
  EXPECT_EQ(std::count(s.root().children().begin(), s.root().children().end(), notice), 1);
  EXPECT_EQ(s.root().children().back(), notice);

  // After a while it goes, and later failures in the session do not bring it back.
  s.advance(12);
  EXPECT_FALSE(s.root().SaveNotice);
  EXPECT_FALSE(notice->onStage());
  type(s, "C");
  s.frames(2);
  EXPECT_FALSE(s.root().SaveNotice);

  // The next session is told again.
  s.relaunch();
  s.toFileSelection();
  ASSERT_TRUE(s.root().SaveNotice);
  EXPECT_EQ(s.root().SaveNotice->currentLabel(), "DiskError");
}

TEST(SaveNotice, EveryReasonASaveFailsForHasItsWordsAndNoSaveThatWorksShowsOne) {
  Scenario s;
  s.toFileSelection();
  EXPECT_FALSE(s.root().SaveNotice) << "saving works: no notice";
  const auto* def = s.platform().scenes.find("SaveNotice");
  ASSERT_NE(def, nullptr);
  using platform::SaveFailure;
  for (SaveFailure why : {SaveFailure::DiskFull, SaveFailure::ReadOnly, SaveFailure::NoPermission,
                          SaveFailure::NoFolder, SaveFailure::TooLarge, SaveFailure::DamagedFile,
                          SaveFailure::NotLocked, SaveFailure::DiskError}) {
    auto clip = s.platform().create("SaveNotice");
    ASSERT_TRUE(clip->hasLabel(platform::nameOf(why))) << platform::nameOf(why);
    clip->gotoAndStop(platform::nameOf(why));
    ASSERT_NE(clip->look(), nullptr);
    EXPECT_EQ(clip->look()->text.rfind("PROGRESS CANNOT BE SAVED: ", 0), 0u) << platform::nameOf(why);
    EXPECT_FALSE(clip->look()->hit);
  }
}

}  // namespace
