// The win screen: the win counted and saved at once, the shown count, the scene,
// the dressed agent and the unlock, the plus-one sequence, the explosion, the two
// exits and the focus handling.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// Opens every lock of `mission` and waits for the win screen's entry.
void winMission(Scenario& s, const std::string& operation, int mission) {
  // Plays the mission for real, locks, door slides and arm included. Tests that need just the
  // screen use enterWinScreen, which is much shorter.
  toCountdown(s, operation, mission);
  openLocksUntil(s, 0, 0.75);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
}

// The win screen's entry without playing: as mission play stops on it.
void enterWinScreen(Scenario& s, const std::string& operation, int mission) {
  // Both must be set before the jump, because the entry counts the win under them and picks its
  // pictures by them.
  s.root().MyMissionOperator = operation;
  s.root().MyMissionNumber = mission;
  s.root().gotoAndStop("MissionWin");
}

// The win count as the two digits on the screen, which lags behind the stored count until the
// plus-one has played.
std::string countShown(Scenario& s) {
  return digitsShown(s.root().MissionResults.get());
}

TEST(WinScreen, CountsTheWinUnderItsOwnKeyAndSavesItBeforeAnythingMoves) {
  Scenario s;
  loadPlayer(s, 2);
  // Taken after loading and before the win, as the measure for what the win may change in the
  // file.
  auto before = s.storeFile("Player2Data6")["values"];
  winMission(s, "Addition", 1);
  // Straight after the entry, on disk.
  auto after = s.storeFile("Player2Data6")["values"];
  EXPECT_EQ(after["Player2Addition1"], 1);
  // With the one changed count put back to 0, the file must equal its earlier state, which proves
  // that no other key was touched.
  after["Player2Addition1"] = 0;
  EXPECT_EQ(after, before);
  EXPECT_TRUE(s.traced("Player2Addition1 increased "));
  EXPECT_EQ(s.location(), "MissionSuccess");
  EXPECT_EQ(countShown(s), "00");
  EXPECT_EQ(s.root().MyLevelWinRecord, "00");
  // The shown count changes at about 2.5 s: at 2.4 s it is still the old one, at 2.6 s the new
  // one. The saved count was already 1 on entry.
  s.advance(2.4);
  EXPECT_EQ(countShown(s), "00");
  s.advance(0.2);
  EXPECT_EQ(countShown(s), "01");
  EXPECT_EQ(s.root().MyLevelWinRecord, "01");
  // The mission number stays, for the way back to the map.
  EXPECT_EQ(s.root().MyMissionNumber, 1);
}

// `stored` is the count before the win, and the two texts are what the screen shows before and
// after the plus-one.
TEST(WinScreen, ShowsTheCountOnTwoPlacesAndNeverMoreThanNinetyNine) {
  struct Case {
    game::Whole stored;
    const char* before;
    const char* after;
  } cases[] = {
      {0, "00", "01"}, {5, "05", "06"}, {98, "98", "99"}, {99, "99", "99"}, {123, "99", "99"}};
  for (const auto& c : cases) {
    Scenario s;
    loadPlayer(s);
    s.root().setVal("Player1Multiply9", c.stored);
    enterWinScreen(s, "Multiply", 9);
    EXPECT_EQ(countShown(s), c.before) << c.stored;
    // The limit of 99 applies to the display alone. A stored 123 is saved as 124, while the screen
    // shows 99 both times.
    EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Multiply9"], c.stored + 1);
    s.advance(2.6);
    EXPECT_EQ(countShown(s), c.after) << c.stored;
  }
}

TEST(WinScreen, ShowsWhatTheMissionUnlocks) {
  // In these cases missions 3, 4 and 14 have a label made from the number alone, 5 and 10 name a
  // uniform by operation and number, and 15 names a watch by operation.
  struct Case {
    const char* operation;
    int mission;
    const char* label;
  } cases[] = {{"Addition", 3, "Unlock3"},      {"Subtract", 4, "Unlock4"},
               {"Divide", 5, "UniformDivide5"}, {"MultiplyDivide", 10, "UniformMultiplyDivide10"},
               {"All", 15, "WatchAll"},         {"AddSubtract", 14, "Unlock14"}};
  for (const auto& c : cases) {
    Scenario s;
    loadPlayer(s);
    // A later win shows the same label.
    s.root().setVal(std::string("Player1") + c.operation + std::to_string(c.mission), 3);
    enterWinScreen(s, c.operation, c.mission);
    auto& r = s.root();
    EXPECT_EQ(r.WinUnlocks->currentLabel(), c.label);
    EXPECT_EQ(r.WinMissionChip->currentFrame(), c.mission);
    EXPECT_EQ(r.MyWinReport->child("ReportOperation")->currentLabel(),
              std::string("Operator") + c.operation);
    EXPECT_EQ(r.MyWinReport->child("ReportMission")->currentFrame(), c.mission);
    EXPECT_EQ(r.WinNewMissionButton->child("DisplayText")->currentFrame(), 3);
    EXPECT_EQ(r.myWin1->className(), "Win" + std::to_string(c.mission));
    // The scene is chosen by the mission number and must be the last child of its loader, after
    // whatever the loader already holds.
    EXPECT_EQ(r.WinSceneLoader->children().back(), r.myWin1);
  }
}

TEST(WinScreen, DressesTheAgentInTheWornUniformAndAnyOtherValueInTheFirst) {
  // An empty `stored` stands for a text in place of the number. Values outside 1 to 15 fall back
  // to the first uniform, so 16 dresses the agent in WinUniform1.
  struct Case {
    std::optional<game::Whole> stored;
    const char* dressed;
  } cases[] = {{12, "WinUniform12"},         {1, "WinUniform1"},  {15, "WinUniform15"},
               {0, "WinUniform1"},           {16, "WinUniform1"}, {-4, "WinUniform1"},
               {std::nullopt, "WinUniform1"}};
  for (const auto& c : cases) {
    Scenario s;
    loadPlayer(s);
    if (c.stored)
      s.root().setVal("Player1MyUniform", *c.stored);
    else
      s.root().myLocalSO->set("Player1MyUniform", std::string("twelve"));
    enterWinScreen(s, "Addition", 2);
    auto& r = s.root();
    ASSERT_TRUE(r.myWinUniform);
    EXPECT_EQ(r.myWinUniform->className(), c.dressed) << c.stored.value_or(-99);
    // The name is put together from a number, so the class must also exist under it.
    EXPECT_TRUE(s.platform().hasClass(r.myWinUniform->className()));
    EXPECT_EQ(r.MyAgent->children().back(), r.myWinUniform);
    EXPECT_EQ(r.myWinUniform->x, 0);
    EXPECT_EQ(r.myWinUniform->y, 0);
  }
}

TEST(WinScreen, StopsEverySoundPlaysTheTuneAndRunsThePlusOneSequenceBeforeArming) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  // Kept before the win, because the field may hold another sound by the time the win screen is
  // checked.
  auto gameMusic = s.root().MyMusicSound;
  openLocksUntil(s, 0, 0.75);
  SoundLog sounds(s.platform());
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
  auto& r = s.root();
  EXPECT_FALSE(gameMusic->playing());
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSoundB), "YouWin");
  EXPECT_TRUE(r.MyMusicSoundB->playing());
  auto smile = r.MyAgent->child("WinSmile");
  // 1.7 s and 1.8 s enclose the moment at which the plus-one has arrived at x 1259 and the smile
  // starts.
  s.advance(1.7);
  EXPECT_FALSE(smile->isPlaying());
  s.advance(0.1);
  EXPECT_DOUBLE_EQ(r.Plus1->x, 1259);
  EXPECT_TRUE(smile->isPlaying());
  // At 2.6 s the plus-one has faded out, just after the count has changed.
  s.advance(0.8);
  EXPECT_DOUBLE_EQ(r.Plus1->alpha, 0);
  // Scripted this late, after the draws of the mission itself, so that the value goes to the
  // choice of the voice: 0.6 gives Congrats3.
  s.platform().random.script({0.6});
  s.advance(0.85);  // 3.45 s
  EXPECT_FALSE(s.press("WinPreviousBase10"));
  EXPECT_FALSE(s.press("WinNewMissionButton"));
  EXPECT_EQ(s.frame(), 14);
  // 3.55 s in all. The presses at 3.45 s were still refused, so the exits are armed between the
  // two, together with the voice.
  s.advance(0.1);
  EXPECT_DOUBLE_EQ(r.WinNewMissionButton->x, 166);
  EXPECT_DOUBLE_EQ(r.WinNewMissionButton->y, 583);
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice), "Congrats3");
  EXPECT_TRUE(r.WinPreviousBase10->hasPress("WinPreviousBase10Down"));
  EXPECT_TRUE(r.WinNewMissionButton->hasPress("WinNewMissionButtonDown"));
}

TEST(WinScreen, TheExplosionSoundsOnItsFifteenthFrameAndRestsOnItsThirtyFifth) {
  Scenario s;
  loadPlayer(s);
  enterWinScreen(s, "Addition", 1);
  auto& r = s.root();
  auto explosion = r.ExlplodeIt.get();
  // The clip enters on frame 1, so 13 steps lead to frame 14, the last silent one, and one more
  // step to the sound on 15.
  s.frames(13);
  EXPECT_EQ(explosion->currentFrame(), 14);
  EXPECT_NE(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  s.frames(1);
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  // 44 steps in all, more than the 34 that lead to frame 35: the clip runs past its resting frame
  // and is sent back to it.
  s.frames(30);
  EXPECT_EQ(explosion->currentFrame(), 35);
  EXPECT_FALSE(explosion->isPlaying());
  // A focus change after the rest plays the last four frames and settles again.
  s.loseFocus().regainFocus();
  // Three steps from 35 give 38, and the fourth ends on 35 again rather than on 39.
  s.frames(3);
  EXPECT_EQ(explosion->currentFrame(), 38);
  s.frames(1);
  EXPECT_EQ(explosion->currentFrame(), 35);
  EXPECT_FALSE(explosion->isPlaying());
}

TEST(WinScreen, AFocusLossBeforeTheFifteenthFrameHoldsTheExplosionSoundBack) {
  Scenario s;
  loadPlayer(s);
  enterWinScreen(s, "Addition", 1);
  auto& r = s.root();
  // Nine steps from frame 1 give frame 10, five short of the sound.
  s.frames(9);
  ASSERT_EQ(r.ExlplodeIt->currentFrame(), 10);
  s.loseFocus();
  s.frames(30);
  EXPECT_EQ(r.ExlplodeIt->currentFrame(), 10);
  EXPECT_NE(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  s.regainFocus();
  // The held frames do not count: four steps from 10 reach 14, still silent, and the fifth reaches
  // 15 and the sound.
  s.frames(4);
  EXPECT_NE(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  s.frames(1);
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSound), "ExplodeWin");
  EXPECT_TRUE(r.MyMusicSound->playing());
}

TEST(WinScreen, AFocusLossHoldsTheTuneTheSequenceAndTheExplosion) {
  Scenario s;
  loadPlayer(s);
  enterWinScreen(s, "Addition", 1);
  auto& r = s.root();
  s.frames(5);
  // The five frames already played are taken off at 30 frames a second, so the loss comes 2.0 s
  // after the entry, when the plus-one has just begun to fade.
  s.advance(2.0 - 5.0 / 30);
  double alpha = r.Plus1->alpha;
  EXPECT_GT(alpha, 0.9);
  EXPECT_LT(alpha, 1);
  double tuneAt = r.MyMusicSoundB->position();
  int explosionFrame = r.ExlplodeIt->currentFrame();
  auto flasher = r.WinNewMissionButton->child("Flasher");
  s.loseFocus();
  // On this screen the stored position is that of the win tune, not of the sound in MyMusicSound.
  EXPECT_DOUBLE_EQ(r.pausePosition, tuneAt);
  EXPECT_FALSE(flasher->isPlaying());
  s.advance(5);
  EXPECT_DOUBLE_EQ(r.Plus1->alpha, alpha);
  EXPECT_EQ(countShown(s), "00");
  EXPECT_EQ(r.ExlplodeIt->currentFrame(), explosionFrame);
  EXPECT_TRUE(s.platform().sounds.playing().empty());
  s.regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSoundB), "YouWin");
  EXPECT_DOUBLE_EQ(r.MyMusicSoundB->position(), tuneAt);
  EXPECT_TRUE(flasher->isPlaying());
  EXPECT_EQ(flasher->currentFrame(), 1);
  // 2.0 s before the loss and 0.45 s after it make 2.45 s, before the count changes; another 0.1 s
  // pass the change at about 2.5 s.
  s.advance(0.45);
  EXPECT_EQ(countShown(s), "00");
  s.advance(0.1);
  EXPECT_EQ(countShown(s), "01");
  // The sequence still ends with the exits armed.
  s.advance(1.1);
  EXPECT_TRUE(r.WinNewMissionButton->hasPress("WinNewMissionButtonDown"));
}

// A way out of the win screen and the frame it leads to. Both exits start the menu music, so
// unlike the fail screen's exits they need no flag for it.
struct WinExit {
  const char* button;
  int frame;
};

class WinScreenExit : public ::testing::TestWithParam<WinExit> {};

TEST_P(WinScreenExit, StartsTheMenuMusicUnderTheTuneAndFadesTheVoice) {
  const auto& c = GetParam();
  Scenario s;
  loadPlayer(s);
  enterWinScreen(s, "Multiply", 6);
  auto& r = s.root();
  // Just past the arming at about 3.5 s, so the exits take a press and the voice has started but
  // not finished.
  s.advance(3.6);
  // Both sounds outlive the screen, so they are held here to be followed after the press.
  auto tune = r.MyMusicSoundB;
  auto voice = r.MyVoice;
  ASSERT_TRUE(voice && voice->playing());
  SoundLog sounds(s.platform());
  ASSERT_TRUE(s.press(c.button));
  EXPECT_EQ(s.frame(), c.frame);
  EXPECT_EQ(sounds.count("MenuTrack"), 1);
  EXPECT_EQ(sounds.count("Twinkle"), 0);
  // The tune is not cut off by the exit; it goes on beneath the menu music.
  EXPECT_TRUE(tune->playing());
  EXPECT_FALSE(r.ExlplodeIt || r.MyAgent || r.WinSceneLoader || r.BlackBox ||
               r.LabelMissionSuccess || r.WinNewMissionButton || r.MyWinReport ||
               r.WinPreviousBase10 || r.WinLabelPrevious || r.LabelCompletingThis || r.WinUnlocks ||
               r.WinMissionChip || r.MissionResults || r.Plus1);
  EXPECT_FALSE(r.myWin1 || r.myWinUniform);
  // The voice is partly faded 0.25 s after the press and silent by 0.55 s, on a frame where the
  // win screen no longer exists.
  s.advance(0.25);
  EXPECT_LT(voice->volume(), 1);
  s.advance(0.3);
  EXPECT_DOUBLE_EQ(voice->volume(), 0);
  EXPECT_EQ(r.MyMissionOperator, "Multiply");
}

INSTANTIATE_TEST_SUITE_P(Two, WinScreenExit,
                         ::testing::Values(WinExit{"WinNewMissionButton", 9},
                                           WinExit{"WinPreviousBase10", 7}));

TEST(WinScreen, TheMapOpensTheNextMissionAfterTheFirstWin) {
  Scenario s;
  loadPlayer(s);
  // Checked before the win, so that the open mission 2 further down is known to come from it.
  EXPECT_FALSE(s.root().missionOpen(2));
  winMission(s, "Addition", 1);
  s.advance(3.6);
  ASSERT_TRUE(s.press("WinNewMissionButton"));
  EXPECT_EQ(s.frame(), 9);
  // The mission just won stays selected; the next one is opened but not chosen for the player. One
  // win opens mission 2 and leaves 3 closed.
  EXPECT_EQ(s.root().MyMissionNumber, 1);
  EXPECT_TRUE(s.root().missionOpen(2));
  EXPECT_FALSE(s.root().missionOpen(3));
}

}  // namespace
