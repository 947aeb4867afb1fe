// A whole addition mission, from the dossier to the win screen and back to the
// map, by presses alone.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// Presses `path` as soon as it takes a press, within `seconds`.
bool pressWhenArmed(Scenario& s, const std::string& path, double seconds = 5) {
  return s.advanceUntil([&] { return s.press(path); }, seconds);
}

TEST(Journey, AnAdditionMissionFromTheDossierToTheWinAndBackToTheMap) {
  Scenario s;
  s.toFileSelection().toDossier(1);
  ASSERT_EQ(s.location(), "MyFile");
  ASSERT_TRUE(pressWhenArmed(s, "DossierRightColumn.PrimaryNewMissionButton"));
  ASSERT_TRUE(pressWhenArmed(s, "OperatorAdd"));
  ASSERT_EQ(s.root().MyMissionOperator, "Addition");
  ASSERT_TRUE(pressWhenArmed(s, "StartMissionButton"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MissionIntro"; }, 3));
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "PlayingMission"; }, 3));
  auto& r = s.root();
  int typed = 0;
  while (r.MyLocks > 0 && typed < 40) {
    // Wait out the slide of the last door, then answer the door in front.
    s.advance(0.75);
    for (char digit : frontAnswer(s)) ASSERT_TRUE(pressKey(s, std::string("Button") + digit));
    ASSERT_TRUE(pressKey(s, "ButtonEnter"));
    ++typed;
  }
  EXPECT_EQ(typed, 5);
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MissionSuccess"; }, 3));
  EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition1"], 1);
  ASSERT_TRUE(pressWhenArmed(s, "WinNewMissionButton"));
  EXPECT_EQ(s.frame(), 9);
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "ChooseMission"; }, 1));
  // Mission 2 is open now: it can be chosen and started.
  ASSERT_TRUE(pressWhenArmed(s, "MissionSelector.Level2"));
  EXPECT_EQ(r.MyMissionNumber, 2);
  ASSERT_TRUE(s.press("StartMissionButton"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 12; }, 5));
  EXPECT_EQ(r.MyLocks, 7);
}

}  // namespace
