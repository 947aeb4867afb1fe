/*
 * Takes the window focus away and gives it back on the file selection, the loading frame and the
 * splash, then checks sounds, fades and timeline. Each test has its own Scenario, so nothing
 * carries over.
 */
#include <gtest/gtest.h>

#include "tests/helpers/Scenario.h"

using testing_support::Scenario;

namespace {

TEST(FocusCommon, DeactivationSilencesEverythingAndDropsOnlyTheChannelFades) {
  Scenario s;
  s.toFileSelection();
  auto& r = s.root();
  r.startMusicInto(r.MyMenuMusic, r.MyMenuTrackSound);
  r.startInto(r.MyVoice, r.MyWelcomeAgentSound);
  auto olderVoice = r.platform().sounds.play(r.MyRecordsSound);
  bool menuFadeDone = false, voiceFadeDone = false, olderFadeDone = false, musicFadeDone = false;
  r.startInto(r.MyMusicSound, r.MyGameTrackSound);
  r.fadeOut(r.MyMenuMusic, 1.0, [&] { menuFadeDone = true; });
  r.fadeOut(r.MyVoice, 0.5, [&] { voiceFadeDone = true; });
  r.fadeOut(olderVoice, 0.5, [&] { olderFadeDone = true; });
  r.fadeOut(r.MyMusicSound, 1.0, [&] { musicFadeDone = true; });
  s.loseFocus();
  EXPECT_TRUE(s.traced("Deactivation"));
  EXPECT_TRUE(r.platform().sounds.playing().empty());
  s.advance(2);
  // Two seconds outlast the longest fade. The callbacks for MyMenuMusic and MyVoice are dropped,
  // while those for the local olderVoice and MyMusicSound still come, though all sound has
  // stopped.
  EXPECT_FALSE(menuFadeDone);
  EXPECT_FALSE(voiceFadeDone);
  EXPECT_TRUE(olderFadeDone);
  EXPECT_TRUE(musicFadeDone);
}

TEST(FocusCommon, ActivationOnTheFileSelectionOnlyTwinkles) {
  Scenario s;
  s.toFileSelection();
  s.loseFocus();
  s.regainFocus();
  EXPECT_TRUE(s.traced("Activation"));
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Twinkle");
  EXPECT_EQ(s.root().platform().sounds.playing().size(), 1u);
}

TEST(FocusCommon, FileLoadingHoldsOnFrameSixThenPlaysIntoTheDossierWithoutNewMusic) {
  Scenario s;
  s.toFileSelection();
  s.root().myLocalSOFN.reset();
  s.root().gotoAndPlay(6);
  ASSERT_EQ(s.location(), "FileLoading");
  s.loseFocus().frames(5);
  // Five ticks without focus leave the timeline on frame 6; one tick after the return moves it on.
  EXPECT_EQ(s.frame(), 6);
  auto music = s.root().MyMenuMusic;
  s.regainFocus().frames(1);
  EXPECT_EQ(s.frame(), 7);
  EXPECT_EQ(s.root().MyMenuMusic, music);
  EXPECT_FALSE(music->playing());
}

TEST(FocusCommon, TheSplashWaitRunsOnWhileInactive) {
  Scenario s;
  s.launch().frames(1);
  s.loseFocus();
  // Longer than the two-second splash, so the menu is reached before focus returns.
  s.advance(2.5);
  EXPECT_EQ(s.location(), "FileSelection");
  s.regainFocus();
  EXPECT_EQ(s.frame(), 5);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Twinkle");
}

}  // namespace
