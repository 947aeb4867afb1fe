// The keypad watch on the play screen: the answer-entry rules, the wiring by game
// mode, and what the keys do while the arm leaves after the last lock.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

struct Place {
  double x, y;
};

struct EntryCase {
  const char* keys;  // digits, C for Clear
  const char* solution;
  const char* shown;
  std::vector<Place> at;  // where the shown places stand
};

const Place kOne = {-21, -43};
const std::vector<Place> kTwo = {{-40, -42}, {-2, -44}};
const std::vector<Place> kThree = {{-59, -41}, {-21, -43}, {17, -45}};

class KeypadEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(KeypadEntry, FollowsTheEntryRules) {
  const auto& c = GetParam();
  Scenario s;
  loadPlayer(s);
  toPlay(s);
  SoundLog sounds(s.platform());
  keys(s, c.keys);
  EXPECT_EQ(s.root().MySolution, c.solution);
  EXPECT_EQ(entryShown(s), c.shown);
  for (std::size_t i = 0; i < c.at.size(); ++i) {
    auto place = s.root().EnterScreen->child("digit" + std::to_string(i + 1));
    EXPECT_EQ(place->x, c.at[i].x) << "digit" << i + 1;
    EXPECT_EQ(place->y, c.at[i].y) << "digit" << i + 1;
  }
  // Every digit key chirps, also when it changes nothing; Clear beeps instead.
  std::string pressed = c.keys;
  auto clears = static_cast<int>(std::count(pressed.begin(), pressed.end(), 'C'));
  EXPECT_EQ(sounds.count("Chirp"), static_cast<int>(pressed.size()) - clears);
  EXPECT_EQ(sounds.count("BeepClear"), clears);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeypadEntry,
    ::testing::Values(EntryCase{"123", "123", "123", kThree},
                      EntryCase{"1234", "123", "123", kThree},  // a fourth digit only chirps
                      EntryCase{"07", "7", "7", {kOne}},        // the lone 0 gives way
                      EntryCase{"00", "0", "0", {kOne}},        // 0 on the lone 0 only chirps
                      EntryCase{"100", "100", "100", kThree}, EntryCase{"50", "50", "50", kTwo},
                      // A place that turns blank keeps where it stood.
                      EntryCase{"12C", "", "", kTwo}, EntryCase{"C", "", "", {}},
                      EntryCase{"98C4", "4", "4", {kOne}}));

TEST(Keypad, TheEntryIsTakenDuringTheArmsEntrance) {
  Scenario s;
  loadPlayer(s);
  toPlay(s);
  s.advance(0.3);
  keys(s, "42");
  EXPECT_EQ(entryShown(s), "42");
  EXPECT_EQ(s.root().MySolution, "42");
  ASSERT_NE(s.root().MyArm->y, 383);  // still on its way
}

TEST(Keypad, AWrongAnswerKeepsTheEntryAndANewEntrySwitchesTheLightsOff) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  std::string wrong = frontAnswer(s) == "12" ? "13" : "12";
  SoundLog sounds(s.platform());
  keys(s, wrong + "E");
  EXPECT_EQ(sounds.count("BeepWrong"), 1);
  EXPECT_TRUE(s.traced("wrong"));
  EXPECT_EQ(entryShown(s), "");
  EXPECT_EQ(r.MySolution, wrong);
  EXPECT_EQ(lightOf(r.DoorA), "Wrong");
  EXPECT_EQ(lightOf(r.DoorB), "Wrong");
  EXPECT_EQ(r.MyLocks, 5);
  // Enter again judges the kept text again.
  keys(s, "E");
  EXPECT_EQ(s.traceCount("wrong"), 2);
  EXPECT_EQ(r.MyLocks, 5);
  // A digit on the blank display starts anew.
  keys(s, "5");
  EXPECT_EQ(r.MySolution, "5");
  EXPECT_EQ(lightOf(r.DoorA), "Off");
  EXPECT_EQ(lightOf(r.DoorB), "Off");
  // Clear switches both lights off as well.
  keys(s, "E");
  keys(s, "C");
  EXPECT_EQ(lightOf(r.DoorA), "Off");
  EXPECT_EQ(lightOf(r.DoorB), "Off");
}

TEST(Keypad, ANewPlayScreenSubmitsWhatTheLastOneLeftOver) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  // The answer the next front door will have, drawn with r = 0.
  s.platform().random.script({0.0});
  s.platform().create("AdditionEasyA");
  std::string nextAnswer = s.root().MyProblemA;
  keys(s, nextAnswer);
  s.press("BackButton");
  s.advance(1.5);
  ASSERT_EQ(s.root().MySolution, nextAnswer);
  s.platform().random.script({0.0, 0.0});
  toCountdown(s);
  EXPECT_EQ(entryShown(s), "");
  keys(s, "E");
  EXPECT_EQ(s.root().MyLocks, 4);
  // Right after a right answer the entry is empty: Enter submits "", a wrong answer.
  keys(s, "E");
  EXPECT_TRUE(s.traced("wrong"));
  EXPECT_EQ(s.root().MyLocks, 4);
}

TEST(Keypad, EveryWatchWiresTheKeysOnceHoweverOftenItEntersAFrame) {
  Scenario s;
  loadPlayer(s);
  s.root().setVal("Player1MyWatch", 7);
  toPlay(s);
  auto watch = s.root().MyArm->child("WatchSelector");
  EXPECT_EQ(watch->currentFrame(), 7);
  SoundLog sounds(s.platform());
  for (int frame = 1; frame <= 15; ++frame) {
    watch->gotoAndStop(frame);
    watch->gotoAndStop(frame == 15 ? 1 : frame + 1);
    watch->gotoAndStop(frame);
    keys(s, "C1");
    EXPECT_EQ(s.root().MySolution, "1") << "watch " << frame;
    EXPECT_FALSE(watch->isPlaying());
  }
  EXPECT_EQ(sounds.count("Chirp"), 15);
  EXPECT_EQ(sounds.count("BeepClear"), 15);
}

TEST(Keypad, TheGameModeChoosesTheHandlersAsTheWatchEntersAFrame) {
  const char* keyNames[] = {"Button0", "Button5", "Button9", "ButtonClear", "ButtonEnter"};
  const char* missionHandlers[] = {"Button0Down", "Button5Down", "Button9Down", "ButtonClearDown",
                                   "ButtonEnterDown"};
  for (const char* mode : {"Training", "", "Elsewhere"}) {
    Scenario s;
    loadPlayer(s);
    s.root().MyGameMode = mode;
    toPlay(s);
    auto watch = s.root().MyArm->child("WatchSelector");
    for (int i = 0; i < 5; ++i) {
      auto key = watch->child(keyNames[i]);
      EXPECT_FALSE(key->hasPress(missionHandlers[i])) << mode << " " << keyNames[i];
      if (std::string(mode) != "Training") {
        EXPECT_FALSE(key->hasAnyPress()) << mode << " " << keyNames[i];
      }
    }
  }
}

// The last right answer: the keys stay wired until the arm has gone, and touch
// nothing that the screen has removed.
TEST(Keypad, AfterTheLastLockTheKeysTouchNothingRemoved) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s);
  auto& r = s.root();
  for (int lock = 1; lock <= 4; ++lock) {
    answerRight(s);
    s.advance(0.8);
  }
  answerRight(s);
  ASSERT_EQ(r.MyLocks, 0);
  // While the door slides the display is there: a digit starts an entry and puts
  // the opened door's light out.
  auto opened = doorAInFront(s) ? r.DoorA : r.DoorB;
  EXPECT_EQ(lightOf(opened), "Correct");
  keys(s, "4");
  EXPECT_EQ(entryShown(s), "4");
  EXPECT_EQ(lightOf(opened), "Off");
  s.advance(0.75);
  ASSERT_EQ(s.location(), "MissionWin");
  ASSERT_FALSE(r.EnterScreen);
  SoundLog sounds(s.platform());
  keys(s, "7");
  EXPECT_EQ(r.MySolution, "4");
  EXPECT_EQ(sounds.count("Chirp"), 1);
  keys(s, "E");
  EXPECT_EQ(sounds.symbols.size(), 1u);  // Enter is inert
  keys(s, "C");
  EXPECT_EQ(r.MySolution, "");
  EXPECT_EQ(sounds.count("BeepClear"), 1);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
}

}  // namespace
