// The 60-second countdown of mission play, the time-out, the back button, and
// that no countdown outlives its play screen.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// These tests bring a player to the play screen, step time and compare the two digits on the timer
// with the state of the countdown's own timer, the sounds and the current frame. In the frame
// numbers used here, 12 is play, 13 the failed mission, 14 the success and 8 the operation choice.
// Tests that expect nothing more to happen wait longer than the full 60 seconds, so a countdown
// left running would have to show itself.
std::string shown(Scenario& s) {
  return digitsShown(s.root().MissionTimer.get());
}

TEST(Countdown, ShowsSixtyUntilTheArmArrivesThenCountsDownToTheFail) {
  Scenario s;
  loadPlayer(s);
  toPlay(s);
  auto& r = s.root();
  auto gameMusic = r.MyMusicSound;
  ASSERT_EQ(Scenario::symbolOf(gameMusic), "GameTrack");
  // Created after the play screen is up, so the counts leave out what sounded on the way there.
  SoundLog sounds(s.platform());
  EXPECT_EQ(shown(s), "60");
  s.advance(1.45);
  EXPECT_EQ(shown(s), "60");
  EXPECT_FALSE(countdownOf(s)->myTimer.running());
  // To within a millisecond of the arm's arrival.
  for (int ms = 0; ms < 200 && !countdownOf(s)->myTimer.running(); ++ms) s.advance(0.001);
  ASSERT_TRUE(countdownOf(s)->myTimer.running());
  EXPECT_DOUBLE_EQ(r.MyArm->x, 577);
  EXPECT_DOUBLE_EQ(r.MyArm->y, 383);
  for (int left = 59; left >= 1; --left) {
    // The hurry voice is picked at random on the tick that shows 15. Scripting the draw just
    // before that tick makes it Hurry4.
    if (left == 15) s.platform().random.script({0.5});
    // The two steps add up to exactly one second, so the error of under a millisecond from the
    // start does not grow over 59 ticks. For 59, the display still reads 60 after 0.998 seconds
    // and changes within the next 0.002.
    s.advance(0.998);
    EXPECT_EQ(shown(s), game::paddedNumber(left + 1, 2)) << "just before " << left;
    s.advance(0.002);
    ASSERT_EQ(shown(s), game::paddedNumber(left, 2));
    EXPECT_EQ(r.TimerCodeRed->isPlaying(), left <= 10) << left;
    EXPECT_EQ(sounds.count("Hurry4"), left <= 15 ? 1 : 0) << left;
    ASSERT_EQ(s.frame(), 12) << left;
  }
  s.advance(1.0);
  // The tick that shows 00 ends the mission at once.
  EXPECT_EQ(s.frame(), 13);
  EXPECT_EQ(s.location(), "MissionFailed");
  EXPECT_EQ(r.MyLocks, 5);
  EXPECT_FALSE(gameMusic->playing());
  // Not playing and not ended together mean the music was cut off, not that it ran out by itself.
  EXPECT_FALSE(gameMusic->ended());
  int hurries = 0;
  for (int k = 1; k <= 7; ++k) hurries += sounds.count("Hurry" + std::to_string(k));
  EXPECT_EQ(hurries, 1);
  EXPECT_FALSE(r.MissionTimer || r.MyArm || r.EnterScreen || r.Pulse || r.BackButton);
  EXPECT_FALSE(r.DoorA || r.DoorB || r.DoorShadowFade);
}

TEST(Countdown, TheTimeOutKeepsTheLocksStillClosed) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 4);
  answerRight(s);
  // Waits out the slide, so the second answer is given to the other door.
  s.advance(0.8);
  answerRight(s);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 13; }, 60));
  // Mission 4 starts with 17 locks, and two right answers leave 15.
  EXPECT_EQ(s.root().MyLocks, 15);
}

TEST(Countdown, ARightAnswerLeavesTheCountdownRunning) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  s.advance(3.0);
  answerRight(s);
  EXPECT_TRUE(countdownOf(s)->myTimer.running());
  s.advance(2.0);
  // Three seconds and two more make five, so 55 is due. A countdown started anew by the answer
  // would read 58.
  EXPECT_EQ(shown(s), "55");
}

TEST(Countdown, BackLeavesForTheOperationChoiceAndSavesNothing) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 2);
  auto& r = s.root();
  answerRight(s);
  s.advance(0.8);
  answerRight(s);
  s.advance(0.8);
  auto saved = s.storeFile("Player1Data6");
  auto gameMusic = r.MyMusicSound;
  // A weak pointer, because a strong one would itself keep the clip alive and hide whether leaving
  // the screen lets go of it.
  auto countdownClip = std::weak_ptr<platform::Clip>(r.MissionTimer.get());
  SoundLog sounds(s.platform());
  ASSERT_TRUE(s.press("BackButton"));
  EXPECT_EQ(s.frame(), 8);
  // Mission 2 has seven locks and two were opened; going back does not touch the number.
  EXPECT_EQ(r.MyLocks, 5);
  EXPECT_FALSE(r.MissionTimer || r.MyArm || r.EnterScreen || r.Pulse || r.BackButton ||
               r.MissionMap);
  EXPECT_FALSE(r.DoorA || r.DoorB || r.DoorShadowFade);
  EXPECT_TRUE(countdownClip.expired());
  // The game music fades for about a second before the menu music begins: at 0.9 seconds it is
  // still playing at under half volume, at 1.1 it has stopped.
  s.advance(0.9);
  EXPECT_TRUE(gameMusic->playing());
  EXPECT_LT(gameMusic->volume(), 0.5);
  s.advance(0.2);
  EXPECT_FALSE(gameMusic->playing());
  EXPECT_EQ(sounds.count("MenuTrack"), 1);
  EXPECT_TRUE(r.MyMenuMusic->playing());
  EXPECT_LT(r.MyMenuMusic->position(), 200);
  // No tick, hurry voice or time-out follows on the next screen.
  s.advance(70);
  EXPECT_EQ(s.frame(), 8);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(sounds.count("Hurry" + std::to_string(k)), 0);
  EXPECT_EQ(s.storeFile("Player1Data6"), saved);
}

TEST(Countdown, BackDuringTheArmsEntranceNeverStartsTheCountdown) {
  Scenario s;
  loadPlayer(s);
  toPlay(s);
  // The arm is still on its way in and the countdown has not started, yet the back button already
  // answers.
  s.advance(0.5);
  SoundLog sounds(s.platform());
  ASSERT_TRUE(s.press("BackButton"));
  EXPECT_EQ(s.frame(), 8);
  s.advance(0.95);
  EXPECT_EQ(sounds.count("MenuTrack"), 0);
  s.advance(0.1);
  EXPECT_EQ(sounds.count("MenuTrack"), 1);
  // Longer than a whole countdown, so one started by the arm's arrival after the press would have
  // run out.
  s.advance(65);
  EXPECT_EQ(s.frame(), 8);
  EXPECT_NE(s.location(), "MissionFailed");
}

TEST(Countdown, NoCountdownOutlivesAWonMission) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  for (int lock = 1; lock <= 5; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  // Taken while the timer is still on the screen, after the fifth answer's slide; the change to
  // frame 14 must then free it.
  auto countdownClip = std::weak_ptr<platform::Clip>(s.root().MissionTimer.get());
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
  EXPECT_TRUE(countdownClip.expired());
  s.advance(70);
  EXPECT_EQ(s.frame(), 14);
  EXPECT_EQ(s.location(), "MissionSuccess");
}

TEST(Countdown, AFocusReturnDuringTheLastSlideStillWins) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  for (int lock = 1; lock <= 4; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  // Wait for the countdown's last second.
  ASSERT_TRUE(s.advanceUntil([&] { return shown(s) == "01"; }, 60));
  answerRight(s);
  s.advance(0.3);
  s.loseFocus().regainFocus();
  // The last answer stopped the timer, but the returning focus starts it again although no lock is
  // left. The end of the slide has to stop it once more, which the checks below confirm.
  EXPECT_TRUE(countdownOf(s)->myTimer.running());
  // Now 0.75 seconds after the answer: the slide is over, while the restarted timer has not yet
  // had a full second for its next tick.
  s.advance(0.45);
  EXPECT_EQ(s.location(), "MissionWin");
  EXPECT_FALSE(countdownOf(s)->myTimer.running());
  // A time-out asked for now, with every lock open, changes nothing.
  s.root().TimerFail();
  EXPECT_EQ(s.frame(), 12);
  EXPECT_EQ(s.location(), "MissionWin");
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
  s.advance(3);
  EXPECT_EQ(s.frame(), 14);
}

}  // namespace
