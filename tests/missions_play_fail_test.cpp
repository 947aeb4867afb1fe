// The fail screen: its entrance, the report of the failed mission, its four exits
// and its focus handling.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// Plays `mission`, opens `opened` locks and lets the countdown run out.
void failMission(Scenario& s, const std::string& operation, int mission, int opened) {
  // The default speed of the helpers is not used here: operation and mission decide how many locks
  // there are, so `opened` must stay below that count or the mission is won instead of failed.
  toCountdown(s, operation, mission);
  // The 0.8 s after each answer outlast the 0.7-second slide of the door, so the next answer meets
  // the new front door.
  for (int lock = 0; lock < opened; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  // The countdown begins at 60, so 61 seconds are enough for it to run out from any point; frame
  // 13 is the fail screen. ASSERT_TRUE returns from this function alone, which is why the function
  // must be void.
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 13; }, 61));
}

// The exits by their press paths, for the check that none of them takes a press before it is
// armed.
const char* const kFailButtons[] = {"ReStartMissionButton", "FailPreviousNewMission",
                                    "FailPreviousTraining", "FailPreviousBase10"};

TEST(FailScreen, FliesItsButtonsInAndArmsThemAfterTwoPointThreeSeconds) {
  Scenario s;
  loadPlayer(s);
  failMission(s, "Addition", 1, 0);
  auto& r = s.root();
  EXPECT_EQ(s.location(), "MissionFailed");
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  // The restart button shows the second frame of its caption; the win screen's button shows the
  // third.
  EXPECT_EQ(r.ReStartMissionButton->child("DisplayText")->currentFrame(), 2);
  EXPECT_TRUE(r.ReStartMissionButton->child("Flasher")->isPlaying());
  // 2.2 s stop just short of the arming at 2.3 s; the 0.15 s further down bring the total to 2.35
  // s, just past it.
  s.advance(2.2);
  for (const char* button : kFailButtons) EXPECT_FALSE(s.press(button)) << button;
  EXPECT_EQ(s.frame(), 13);
  s.advance(0.15);
  // Holds the address of the root's clip field, so the loop reads the clip as it stands after the
  // entrance. The positions are compared exactly because a finished entrance must rest on its end
  // values.
  struct Arrival {
    const game::PlacedClip* clip;
    double x, y;
  };
  for (const auto& [clip, x, y] :
       {Arrival{&r.FailLabelPrevious, 367, 42}, Arrival{&r.FailLabelPreviousB, 515, 49.75},
        Arrival{&r.FailPreviousBase10, 434, 121}, Arrival{&r.FailPreviousNewMission, 575, 121},
        Arrival{&r.ReStartMissionButton, 166, 583}, Arrival{&r.FailPreviousTraining, 1207, 678},
        Arrival{&r.FailLabelIncreaseSkill, 967, 683}}) {
    EXPECT_DOUBLE_EQ((*clip)->x, x) << clip->name();
    EXPECT_DOUBLE_EQ((*clip)->y, y) << clip->name();
    EXPECT_DOUBLE_EQ((*clip)->alpha, 1) << clip->name();
  }
  EXPECT_TRUE(r.FailPreviousBase10->hasPress("FailPreviousBase10Down"));
  EXPECT_TRUE(r.FailPreviousNewMission->hasPress("FailPreviousNewMissionDown"));
  EXPECT_TRUE(r.FailPreviousTraining->hasPress("FailPreviousTrainingDown"));
  EXPECT_TRUE(r.ReStartMissionButton->hasPress("ReStartMissionButtonDown"));
}

// The all-operations mission 15 starts with 23 locks: 14 are opened and 9 are left, so the doors
// clip must end on frame 9.
TEST(FailScreen, TheReportShowsTheOperationTheMissionAndTheDoorsLeftOnItsEleventhFrame) {
  Scenario s;
  loadPlayer(s);
  failMission(s, "All", 15, 14);
  auto& r = s.root();
  ASSERT_EQ(r.MyLocks, 9);
  auto report = r.MissionFailed->child("MyReport");
  // The number of doors is not set on entry; the clip still stands on its first frame until the
  // report has played up to frame 11.
  EXPECT_EQ(report->child("ReportDoors")->currentFrame(), 1);
  s.frames(11);
  EXPECT_EQ(r.MissionFailed->currentFrame(), 11);
  EXPECT_FALSE(r.MissionFailed->isPlaying());
  EXPECT_EQ(report->child("ReportOperation")->currentLabel(), "OperatorAll");
  EXPECT_EQ(report->child("ReportMission")->currentFrame(), 15);
  EXPECT_EQ(report->child("ReportDoors")->currentFrame(), 9);
  // Another 30 frames show that the report has really stopped and does not run on or loop.
  s.frames(30);
  EXPECT_EQ(r.MissionFailed->currentFrame(), 11);
}

// One way out of the fail screen: the button, the frame it leads to, and whether the menu music
// starts there. Without menu music the exit plays Twinkle.
struct FailExit {
  const char* button;
  int frame;
  bool menuMusic;
};

class FailScreenExit : public ::testing::TestWithParam<FailExit> {};

TEST_P(FailScreenExit, ReachesItsFrameWithItsMusic) {
  const auto& c = GetParam();
  Scenario s;
  loadPlayer(s);
  failMission(s, "Subtract", 7, 2);
  auto& r = s.root();
  s.advance(2.35);  // armed, and the explosion still sounding
  // A handle of its own, because a restart puts the game music into MyMusicSound and the explosion
  // could not be checked through the field.
  auto explosion = r.MyMusicSound;
  // Created just before the press, so that the counts below cover the sounds of the exit and not
  // those of the mission.
  SoundLog sounds(s.platform());
  ASSERT_TRUE(s.press(c.button));
  EXPECT_EQ(s.frame(), c.frame);
  EXPECT_EQ(sounds.count("MenuTrack"), c.menuMusic ? 1 : 0);
  EXPECT_EQ(sounds.count("Twinkle"), c.menuMusic ? 0 : 1);
  if (c.menuMusic) {
    EXPECT_LT(r.MyMenuMusic->position(), 100);
  }
  EXPECT_TRUE(explosion->playing());  // it plays to its end
  // Leaving must clear each of these fields, so that no later code reaches a clip of the screen
  // that is gone.
  EXPECT_FALSE(r.Exlode || r.ReStartMissionButton || r.MissionFailed || r.FailLabelPrevious ||
               r.FailLabelPreviousB || r.FailPreviousBase10 || r.FailPreviousNewMission ||
               r.FailPreviousTraining || r.FailLabelIncreaseSkill);
  EXPECT_EQ(r.MyMissionOperator, "Subtract");
}

INSTANTIATE_TEST_SUITE_P(Four, FailScreenExit,
                         ::testing::Values(FailExit{"ReStartMissionButton", 11, false},
                                           FailExit{"FailPreviousNewMission", 8, true},
                                           FailExit{"FailPreviousTraining", 16, true},
                                           FailExit{"FailPreviousBase10", 7, true}));

// Mission 3 has 11 locks. Failing after 4 leaves 7, so the 11 expected after the restart prove
// that the count is set anew and not carried over.
TEST(FailScreen, RestartPlaysTheSameMissionAgainFromItsFullLockCount) {
  Scenario s;
  loadPlayer(s);
  failMission(s, "Addition", 3, 4);
  s.advance(2.5);
  ASSERT_TRUE(s.press("ReStartMissionButton"));
  EXPECT_EQ(s.location(), "MissionIntro");
  EXPECT_EQ(Scenario::symbolOf(s.root().MyMusicSound), "GameTrack");
  EXPECT_LT(s.root().MyMusicSound->position(), 1);
  // The restart goes through the whole intro, which takes 2.45 s, before play begins on frame 12.
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 12; }, 3));
  EXPECT_EQ(s.root().MyMissionNumber, 3);
  EXPECT_EQ(s.root().MyLocks, 11);
  EXPECT_EQ(s.root().MissionMap->currentFrame(), 3);
}

TEST(FailScreen, AFocusLossHoldsOnlyTheHighlightAndSilencesTheExplosionForGood) {
  Scenario s;
  loadPlayer(s);
  failMission(s, "Addition", 1, 0);
  auto& r = s.root();
  s.advance(0.5);
  auto explosion = r.MyMusicSound;
  auto flasher = r.ReStartMissionButton->child("Flasher");
  s.loseFocus();
  EXPECT_FALSE(flasher->isPlaying());
  EXPECT_FALSE(explosion->playing());
  int held = flasher->currentFrame();
  // With the 0.5 s before the loss this makes 2.5 s, past the arming at 2.3 s, while the highlight
  // must not have moved a frame.
  s.advance(2);
  EXPECT_EQ(flasher->currentFrame(), held);
  // The entrance went on and armed the buttons while the application was inactive.
  EXPECT_TRUE(r.ReStartMissionButton->hasPress("ReStartMissionButtonDown"));
  s.regainFocus();
  EXPECT_TRUE(flasher->isPlaying());
  // The highlight starts over from its first frame instead of going on from `held`.
  EXPECT_EQ(flasher->currentFrame(), 1);
  EXPECT_TRUE(s.platform().sounds.playing().empty());
}

}  // namespace
