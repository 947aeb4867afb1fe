// The mission intro: its 2.45-second sequence, its caption and uniform, its music
// and its focus handling.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

TEST(Intro, DoorAtOneSecondFaceAndEyesByOnePointNineFivePlayAtTwoPointFourFive) {
  Scenario s;
  loadPlayer(s);
  SoundLog sounds(s.platform());
  startMission(s, "Addition", 1);
  auto& r = s.root();
  EXPECT_EQ(s.location(), "MissionIntro");
  ASSERT_EQ(Scenario::symbolOf(r.MyMusicSound), "GameTrack");
  auto music = r.MyMusicSound;
  EXPECT_LT(music->position(), 1);
  EXPECT_EQ(sounds.count("GameTrack"), 1);
  // 0.95 s and then 1.05 s enclose the door at one second: before it there is no sound and the
  // computer stands still, after it the mask is gone and the computer plays.
  s.advance(0.95);
  EXPECT_EQ(sounds.count("Door"), 0);
  EXPECT_FALSE(r.IntroComputer->isPlaying());
  s.advance(0.1);
  EXPECT_EQ(sounds.count("Door"), 1);
  EXPECT_DOUBLE_EQ(r.BlackBoxMask->alpha, 0);
  EXPECT_TRUE(r.IntroComputer->isPlaying());
  EXPECT_DOUBLE_EQ(r.IntroFace->alpha, 0);
  s.advance(0.95);  // 2.0 s
  for (auto* clip : {&r.IntroFace, &r.IntroEye1, &r.IntroEye2}) EXPECT_DOUBLE_EQ((*clip)->alpha, 1);
  s.advance(0.4);  // 2.4 s
  EXPECT_EQ(s.frame(), 11);
  // The total is now 2.5 s, just past the end of the sequence at 2.45 s; the check before it was
  // made at 2.4 s.
  s.advance(0.1);
  EXPECT_EQ(s.frame(), 12);
  EXPECT_EQ(s.location(), "PlayingMission");
  // The clips of the intro must be gone once play begins.
  EXPECT_FALSE(r.IntroComputer || r.IntroFace || r.IntroEye1 || r.IntroEye2 || r.BlackBox ||
               r.MyGrid);
  // The game music plays on into mission play.
  EXPECT_EQ(r.MyMusicSound, music);
  EXPECT_TRUE(music->playing());
}

TEST(Intro, TheEyesEndWhereTheyLook) {
  Scenario s;
  loadPlayer(s);
  startMission(s, "Addition", 1);
  // As late as possible while the eyes still exist: at 2.45 s play begins and they are removed.
  // The half unit of tolerance allows for reading them just before the end.
  s.advance(2.42);
  ASSERT_EQ(s.frame(), 11);
  EXPECT_NEAR(s.root().IntroEye2->x, 943, 0.5);
  EXPECT_NEAR(s.root().IntroEye2->y, 250, 0.5);
  EXPECT_NEAR(s.root().IntroEye1->x, 529, 0.5);
  EXPECT_NEAR(s.root().IntroEye1->y, 280, 0.5);
}

TEST(Intro, ShowsTheOperationAndTheStoredUniform) {
  Scenario s;
  loadPlayer(s);
  auto& r = s.root();
  // A uniform as stored and the frame it must show. An empty value stands for a stored text
  // instead of a number.
  struct Stored {
    std::optional<game::Whole> uniform;
    int frame;
  };
  std::vector<Stored> uniforms;
  for (int u = 1; u <= 15; ++u) uniforms.push_back({u, u});
  // Values no game wrote show the first uniform.
  for (auto bad : {0, 16, -3, 1000}) uniforms.push_back({bad, 1});
  uniforms.push_back({std::nullopt, 1});
  int i = 0;
  // One player goes through all 20 values, while the operation moves on by one each round and
  // wraps around at the end of the list.
  for (const auto& stored : uniforms) {
    std::string operation(
        game::kOperations[static_cast<std::size_t>(i++) % game::kOperations.size()]);
    if (stored.uniform)
      r.myLocalSO->set("Player1MyUniform", *stored.uniform);
    else
      r.myLocalSO->set("Player1MyUniform", std::string("seven"));
    // The rounds share one scenario, so each goes back to frame 10 before it starts a mission, and
    // the intro is entered afresh with the value just stored.
    r.gotoAndStop(10);
    startMission(s, operation, 1);
    EXPECT_EQ(r.IntroComputer->child("IntroOperator")->currentLabel(), "Intro" + operation);
    EXPECT_EQ(r.IntroComputer->child("IntroUniform")->currentFrame(), stored.frame)
        << stored.uniform.value_or(-99);
  }
}

TEST(Intro, AFocusLossHoldsTheMaskAndTheDoorSoundAndTheMusicGoesOnFromWhereItStopped) {
  Scenario s;
  loadPlayer(s);
  SoundLog sounds(s.platform());
  startMission(s, "Addition", 1);
  auto& r = s.root();
  // Halfway through the first second, so the mask is partly faded and the door has not sounded.
  s.advance(0.5);
  double mask = r.BlackBoxMask->alpha;
  EXPECT_GT(mask, 0.3);
  EXPECT_LT(mask, 0.7);
  double musicAt = r.MyMusicSound->position();
  s.loseFocus();
  EXPECT_DOUBLE_EQ(r.pausePosition, musicAt);
  EXPECT_FALSE(r.MyMusicSound->playing());
  // Four seconds are longer than the whole intro, so a sequence that ran on would have reached
  // frame 12.
  s.advance(4);
  EXPECT_DOUBLE_EQ(r.BlackBoxMask->alpha, mask);
  EXPECT_EQ(s.frame(), 11);
  EXPECT_EQ(sounds.count("Door"), 0);
  s.regainFocus();
  EXPECT_DOUBLE_EQ(r.MyMusicSound->position(), musicAt);
  EXPECT_TRUE(r.MyMusicSound->playing());
  // Only time with the focus counts: 0.5 s before the loss and 0.45 s after it make 0.95 s, still
  // short of the door. The next 0.1 s pass it.
  s.advance(0.45);
  EXPECT_EQ(sounds.count("Door"), 0);
  EXPECT_LT(r.BlackBoxMask->alpha, mask);
  s.advance(0.1);
  EXPECT_EQ(sounds.count("Door"), 1);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 12; }, 2));
}

}  // namespace
