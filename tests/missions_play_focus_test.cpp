// Focus loss and return on the play screen: during the arm's entrance, during play
// and while the arm leaves after the last lock; and the back button's music fade.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// The countdown as the player reads it, for example "60" or "37", and not the timer's own state.
std::string shown(Scenario& s) {
  return digitsShown(s.root().MissionTimer.get());
}

TEST(PlayFocus, DuringTheArmsEntranceTheCountdownStartsAtTheReturn) {
  Scenario s;
  loadPlayer(s);
  toPlay(s);
  auto& r = s.root();
  // 0.8 s fall within the entrance: the arm is still short of its resting place at y 383 and the
  // countdown has not started.
  s.advance(0.8);
  double armY = r.MyArm->y;
  double musicAt = r.MyMusicSound->position();
  s.loseFocus();
  EXPECT_FALSE(r.MyMusicSound->playing());
  // The position is kept on the root, because the return starts the music again from there.
  EXPECT_DOUBLE_EQ(r.pausePosition, musicAt);
  EXPECT_FALSE(r.Pulse->isPlaying());
  // Three seconds would have been enough for the arm to arrive and start the count, so the checks
  // below show that the entrance is truly held.
  s.advance(3);
  EXPECT_DOUBLE_EQ(r.MyArm->y, armY);
  EXPECT_FALSE(countdownOf(s)->myTimer.running());
  EXPECT_EQ(shown(s), "60");
  s.regainFocus();
  // The return itself starts the timer, although the arm is still on its way.
  EXPECT_TRUE(countdownOf(s)->myTimer.running());
  EXPECT_TRUE(r.Pulse->isPlaying());
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSound), "GameTrack");
  EXPECT_TRUE(r.MyMusicSound->playing());
  EXPECT_DOUBLE_EQ(r.MyMusicSound->position(), musicAt);
  // 0.99 s and then 1.01 s after the return enclose the first tick, which shows that the count
  // runs from the return.
  s.advance(0.99);
  EXPECT_EQ(shown(s), "60");
  s.advance(0.02);
  EXPECT_EQ(shown(s), "59");
  // The arm arrives later and changes nothing of the count.
  s.advance(0.5);
  EXPECT_DOUBLE_EQ(r.MyArm->y, 383);
  // This is 2.01 s after the return, just past the second tick. Had the arm's arrival started the
  // count again, 59 would still be shown.
  s.advance(0.5);
  EXPECT_EQ(shown(s), "58");
}

TEST(PlayFocus, DuringPlayTheCountdownKeepsItsSecondsAndGoesOnAFullSecondAfterTheReturn) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  // From 60 down to 37 takes 23 seconds, well within the limit of 30.
  ASSERT_TRUE(s.advanceUntil([&] { return shown(s) == "37"; }, 30));
  // The loss comes 0.6 s into the second of 37. The remaining 0.4 s are not used up after the
  // return: 37 stays for a full second, then 36 follows at 1.01 s.
  s.advance(0.6);
  double musicAt = r.MyMusicSound->position();
  s.loseFocus();
  s.advance(5);
  EXPECT_EQ(shown(s), "37");
  EXPECT_FALSE(countdownOf(s)->myTimer.running());
  s.regainFocus();
  EXPECT_DOUBLE_EQ(r.MyMusicSound->position(), musicAt);
  s.advance(0.99);
  EXPECT_EQ(shown(s), "37");
  s.advance(0.02);
  EXPECT_EQ(shown(s), "36");
  // Doors and locks go on with the focus away.
  answerRight(s);
  // The focus goes right after the answer, with the door about to slide. 0.8 s cover the
  // 0.7-second slide, so the lock is lit and the other door is in front before the return.
  s.loseFocus();
  s.advance(0.8);
  EXPECT_DOUBLE_EQ(r.Lock(1)->alpha, 1);
  EXPECT_FALSE(doorAInFront(s));
  s.regainFocus();
}

TEST(PlayFocus, WhileTheArmLeavesTheMusicResumesAtFullVolumeAndTheWinFollows) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  // Mission 1 has five locks, so the fifth answer ends it. The 0.8 s after it reach past the
  // door's slide into the arm's exit, where the music is already fading.
  for (int lock = 1; lock <= 5; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  // The location changes while the play frame, 12, is still shown; the win screen's frame 14 comes
  // once the arm has gone.
  ASSERT_EQ(s.location(), "MissionWin");
  auto fading = r.MyMusicSound;
  ASSERT_LT(fading->volume(), 1);
  double armY = r.MyArm->y;
  s.loseFocus();
  s.advance(2);
  EXPECT_DOUBLE_EQ(r.MyArm->y, armY);
  EXPECT_EQ(s.frame(), 12);
  s.regainFocus();
  // The half-faded sound is not taken up again: a new one starts at full volume from the stored
  // position.
  EXPECT_NE(r.MyMusicSound, fading);
  EXPECT_EQ(Scenario::symbolOf(r.MyMusicSound), "GameTrack");
  EXPECT_DOUBLE_EQ(r.MyMusicSound->volume(), 1);
  EXPECT_DOUBLE_EQ(r.MyMusicSound->position(), r.pausePosition);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 1));
  EXPECT_EQ(s.location(), "MissionSuccess");
}

TEST(PlayFocus, AWinReachedWhileTheWindowIsAwayWaitsForThePlayer) {
  // Seconds into the last door's 0.7-second slide at which focus goes.
  for (double lossAfter : {0.0, 0.35, 0.65}) {
    SCOPED_TRACE(lossAfter);
    Scenario s;
    loadPlayer(s);
    toCountdown(s);
    auto& r = s.root();
    openLocksUntil(s, 1);
    answerRight(s);
    // Each of the three times is below 0.7 s, so the door is still sliding when the focus goes.
    s.advance(lossAfter);
    // The log starts before the loss, so a sound begun at any moment of the absence would be in
    // it.
    SoundLog log(s.platform());
    s.loseFocus();
    // Long enough for the slide, the arm's exit and the win screen's own sequence, had that
    // sequence not waited.
    s.advance(12);
    ASSERT_EQ(s.frame(), 14) << "the win screen is reached while away";
    EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition1"], 1) << "saved at once";
    EXPECT_TRUE(log.symbols.empty()) << "nothing of the win is heard while away";
    EXPECT_TRUE(s.platform().sounds.playing().empty());
    EXPECT_EQ(digitsShown(r.MissionResults.get()), "00");
    EXPECT_EQ(r.ExlplodeIt->currentFrame(), 1);
    EXPECT_FALSE(r.WinNewMissionButton->hasPress("WinNewMissionButtonDown"));

    s.regainFocus();
    EXPECT_EQ(log.symbols, std::vector<std::string>{"YouWin"});
    EXPECT_DOUBLE_EQ(r.MyMusicSoundB->position(), 0) << "the win tune from its start";
    // The explosion sounds on its fifteenth frame, about half a second after it starts at 30
    // frames a second.
    s.advance(0.6);
    EXPECT_EQ(log.count("ExplodeWin"), 1);
    EXPECT_TRUE(r.MyMusicSoundB->playing());
    // 3.6 s after the return, past both the change of the count at about 2.5 s and the arming of
    // the exits at about 3.5 s.
    s.advance(3.0);
    EXPECT_EQ(digitsShown(r.MissionResults.get()), "01");
    EXPECT_TRUE(r.WinNewMissionButton->hasPress("WinNewMissionButtonDown"));
    EXPECT_EQ(log.symbols.back().rfind("Congrats", 0), 0u) << log.symbols.back();
    // Still 1: the win was counted on entry, and the return must not count it again.
    EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition1"], 1);
  }
}

// Both the end of the fade and the return of the focus could start or resume music, so each order
// of the two is played through.
TEST(PlayFocus, BackThenAFocusChangeLeavesExactlyOneMenuMusic) {
  // The loss comes during the back button's fade; the return before or after its end.
  for (double returnAfter : {0.3, 2.0}) {
    Scenario s;
    loadPlayer(s);
    toCountdown(s);
    SoundLog sounds(s.platform());
    s.press("BackButton");
    s.advance(0.4);
    s.loseFocus();
    s.advance(returnAfter);
    s.regainFocus();
    s.advance(2);
    auto menu = s.platform().sounds.playing();
    int menuTracks = 0;
    // The comparison adds 1 for a menu track and 0 for another sound, so a second track playing on
    // top of the first would show.
    for (const auto& p : menu) menuTracks += Scenario::symbolOf(p) == "MenuTrack";
    EXPECT_EQ(menuTracks, 1) << returnAfter;
    EXPECT_EQ(Scenario::symbolOf(s.root().MyMenuMusic), "MenuTrack") << returnAfter;
    // The game music may be gone or merely stopped, but it must not sound beneath the menu music.
    EXPECT_FALSE(s.root().MyMusicSound && s.root().MyMusicSound->playing()) << returnAfter;
  }
}

}  // namespace
