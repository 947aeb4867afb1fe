#pragma once
// Steps shared by the mission-play tests: a player file loaded without the menus,
// a mission run from its intro, small problem banks for every bank class the
// library does not have yet, the keypad pressed by its keys, and reads of what the
// play, fail and win screens show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banks/ProblemBank.h"
#include "missions/Countdown.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/SoundLog.h"

namespace testing_support {

// The problems of the stand-in banks: side A and side B share none.
inline const std::vector<std::string>& testAnswers(char side) {
  static const std::vector<std::string> a = {"12", "7", "30"};
  static const std::vector<std::string> b = {"9", "15", "4"};
  return side == 'A' ? a : b;
}

inline platform::Placement placed(const std::string& name, const std::string& className, double x) {
  platform::Placement placement;
  placement.name = name;
  placement.className = className;
  placement.x = x;
  return placement;
}

// A bank class as the problem banks make it: draw on frame 1, one frame per
// problem that publishes its answer, halves closed at their authored places.
inline void defineStandInBank(platform::Platform& platform, const std::string& name) {
  char side = name.back();
  const auto& answers = testAnswers(side);
  if (!platform.hasClass("StandInLight")) {
    platform::ClassDef light;
    light.name = "StandInLight";
    light.labels = {{"Off", 1}, {"Correct", 2}, {"Wrong", 3}};
    light.frames = 3;
    platform.scenes.define(light);
    platform::ClassDef left;
    left.name = "StandInLeftHalf";
    left.children.push_back(placed("AccessGranted", "StandInLight", 0));
    platform.scenes.define(left);
    platform::ClassDef right;
    right.name = "StandInRightHalf";
    platform.scenes.define(right);
  }
  platform::ClassDef bank;
  bank.name = name;
  bank.frames = static_cast<int>(answers.size()) + 1;
  bank.children.push_back(placed("LeftDoor", "StandInLeftHalf", -100));
  bank.children.push_back(placed("RightDoor", "StandInRightHalf", 100));
  platform.scenes.define(bank);
  platform.setBehaviour(name, [&answers, side](platform::Clip& clip) {
    clip.setFrameScript(1, [&clip, &answers] {
      int k = static_cast<int>(clip.platform().random.next() * static_cast<double>(answers.size()));
      clip.gotoAndPlay(k + 2);
    });
    for (std::size_t k = 0; k < answers.size(); ++k)
      clip.setFrameScript(static_cast<int>(k) + 2, [&clip, &answers, side, k] {
        auto& root = game::GameRoot::of(clip);
        (side == 'A' ? root.MyProblemA : root.MyProblemB) = answers[k];
        clip.stop();
      });
  });
}

// Every mission bank (or, with the prefix "Training", every training bank) whose
// problem list is not built yet gets a stand-in.
inline void standInForMissingBanks(Scenario& s, const std::string& prefix = "") {
  for (auto operation : game::kOperations)
    for (auto skill : game::kSkills)
      for (const char* side : {"A", "B"}) {
        std::string name = prefix + std::string(operation) + std::string(skill) + side;
        const auto* bank = game::findProblemBank(name);
        if (!bank || !bank->built()) defineStandInBank(s.platform(), name);
      }
}

// What a player button leaves behind: the player's store open, on the dossier.
inline void loadPlayer(Scenario& s, int player = 1) {
  s.toFileSelection();
  standInForMissingBanks(s);
  s.root().MyPlayerNumber = "Player" + std::to_string(player);
  s.root().myLocalSOFN.reset();
  s.root().gotoAndPlay(6);
  s.frames(2);
}

// The map's Start, after its music fade: the intro of `mission`.
inline void startMission(Scenario& s, const std::string& operation, int mission) {
  s.root().MyMissionOperator = operation;
  s.root().MyMissionNumber = mission;
  s.root().gotoAndPlay("RunMyMission");
}

// Through the intro to the first moment of mission play.
inline void toPlay(Scenario& s, const std::string& operation = "Addition", int mission = 1) {
  startMission(s, operation, mission);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 12; }, 5));
}

// Into play until the arm has arrived and the countdown runs.
inline void toCountdown(Scenario& s, const std::string& operation = "Addition", int mission = 1) {
  toPlay(s, operation, mission);
  s.advance(1.6);
}

inline bool pressKey(Scenario& s, const std::string& key) {
  return s.press("MyArm.WatchSelector." + key);
}

// The keypad key of a character: digits by their digits, 'C' Clear and 'E' Enter.
inline std::string watchKeyOf(char c) {
  return c == 'C' ? "ButtonClear" : c == 'E' ? "ButtonEnter" : std::string("Button") + c;
}

inline void keys(Scenario& s, const std::string& text) {
  for (char c : text) EXPECT_TRUE(pressKey(s, watchKeyOf(c))) << watchKeyOf(c);
}

inline bool doorAInFront(Scenario& s) {
  return s.root().getChildIndex(s.root().DoorA) > s.root().getChildIndex(s.root().DoorB);
}

inline std::string frontAnswer(Scenario& s) {
  return doorAInFront(s) ? s.root().MyProblemA : s.root().MyProblemB;
}

// Types the front door's answer and presses Enter.
inline void answerRight(Scenario& s) {
  keys(s, frontAnswer(s) + "E");
}

// Answers right until `locksLeft` locks stay closed, waiting `slide` seconds after
// each answer for the doors to swap.
inline void openLocksUntil(Scenario& s, int locksLeft, double slide = 0.8) {
  while (s.root().MyLocks > locksLeft) {
    answerRight(s);
    s.advance(slide);
  }
}

// Any answer that the front door does not have.
inline std::string wrongAnswer(Scenario& s) {
  return frontAnswer(s) == "1" ? "2" : "1";
}

inline std::string lightOf(const platform::ClipPtr& door) {
  auto light = door ? door->find("LeftDoor.AccessGranted") : nullptr;
  return light ? light->currentLabel() : "";
}

// What digit1..digit<places> of a display show, digit d on frame d + 1.
inline std::string digitsShown(const platform::ClipPtr& display, int places = 2) {
  if (!display) return "";
  std::string text;
  for (int place = 1; place <= places; ++place)
    if (auto digit = display->child("digit" + std::to_string(place)))
      text += static_cast<char>('0' + digit->currentFrame() - 1);
  return text;
}

// The digits EnterScreen shows: frame 1 blank, 2 to 10 the digits 1 to 9, 11 the 0.
inline std::string entryShown(Scenario& s) {
  std::string text;
  auto screen = s.root().EnterScreen.get();
  if (!screen) return "gone";
  for (const char* place : {"digit1", "digit2", "digit3"}) {
    int frame = screen->child(place)->currentFrame();
    if (frame == 1) continue;
    text += frame == 11 ? '0' : static_cast<char>('0' + frame - 1);
  }
  return text;
}

inline game::GameRoot::Countdown* countdownOf(Scenario& s) {
  return s.root().countdown();
}

}  // namespace testing_support
