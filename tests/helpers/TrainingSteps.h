#pragma once
// Steps shared by the training tests: into the training room from the dossier,
// on to the skill page and into a run, the run's keypad pressed by its keys, and
// reads of what the training screens show.

#include <gtest/gtest.h>

#include <string>

#include "tests/helpers/MissionPlaySteps.h"

namespace testing_support {

inline const char* const kTrainingButton = "DossierRightColumn.PrimaryTrainingButton";

// The seven operation buttons of the operation page, in operation order.
struct TrainingOperation {
  const char* button;
  const char* handler;
  const char* operation;
};
inline const TrainingOperation kTrainingOperations[] = {
    {"OperatorAddTrain", "OperatorAddTrainDown", "Addition"},
    {"OperatorSubtractTrain", "OperatorSubtractTrainDown", "Subtract"},
    {"OperatorMultiplyTrain", "OperatorMultiplyTrainDown", "Multiply"},
    {"OperatorDivideTrain", "OperatorDivideTrainDown", "Divide"},
    {"OperatorAddSubractTrain", "OperatorAddSubtractTrainDown", "AddSubtract"},
    {"OperatorMultiplyDivideTrain", "OperatorMultiplyDivideTrainDown", "MultiplyDivide"},
    {"OperatorAllTrain", "OperatorAllTrainDown", "All"},
};

inline std::string buttonOf(const std::string& operation) {
  for (const auto& op : kTrainingOperations)
    if (operation == op.operation) return op.button;
  return "";
}

// From a fresh game: the file selection, player 1's dossier, then its training button.
inline void toTrainingRoom(Scenario& s, int player = 1) {
  s.toFileSelection().toDossier(player);
  standInForMissingBanks(s, "Training");
  ASSERT_TRUE(s.press(kTrainingButton));
  ASSERT_EQ(s.frame(), 16);
}

// Waits for the operation buttons and presses the one of `operation`.
inline void toSkillPage(Scenario& s, const std::string& operation = "Addition") {
  s.advance(1.7);
  ASSERT_TRUE(s.press(buttonOf(operation))) << operation;
  ASSERT_EQ(s.frame(), 17);
}

// Waits for the skill page's controls, picks `skill` and starts: the run's first moment.
inline void toRun(Scenario& s, const std::string& skill = "Easy") {
  s.advance(1.2);
  ASSERT_TRUE(s.press("SkillSelector." + skill));
  ASSERT_TRUE(s.press("StartTrainingButton"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 18; }, 2));
}

// From a fresh game into a run whose arm has arrived.
inline void toAnswering(Scenario& s, const std::string& operation = "Addition",
                        const std::string& skill = "Easy") {
  toTrainingRoom(s);
  toSkillPage(s, operation);
  toRun(s, skill);
  s.advance(1.6);
}

inline bool pressTrainingKey(Scenario& s, const std::string& key) {
  return s.press("MyTrainingArm.WatchSelector." + key);
}

// Digit keys by their digits; 'C' is Clear and 'E' is Enter.
inline void trainingKeys(Scenario& s, const std::string& text) {
  for (char c : text) EXPECT_TRUE(pressTrainingKey(s, watchKeyOf(c))) << watchKeyOf(c);
}

inline bool trainingDoorAInFront(Scenario& s) {
  auto& r = s.root();
  return r.getChildIndex(r.DoorTrainingA) > r.getChildIndex(r.DoorTrainingB);
}

inline std::string trainingFrontAnswer(Scenario& s) {
  return trainingDoorAInFront(s) ? s.root().MyProblemA : s.root().MyProblemB;
}

inline void answerTrainingRight(Scenario& s) {
  trainingKeys(s, trainingFrontAnswer(s) + "E");
}

// The answer of the back door when it is not the front door's too, else one neither has.
inline std::string trainingWrongAnswer(Scenario& s) {
  for (const char* candidate : {"1", "2", "3"})
    if (trainingFrontAnswer(s) != candidate) return candidate;
  return "";
}

// What a three-place display shows, digit d on frame d + 1.
inline std::string threeDigits(const platform::ClipPtr& display) {
  return display ? digitsShown(display, 3) : "gone";
}

inline std::string sideBarShows(Scenario& s, const std::string& display) {
  return threeDigits(s.root().TrainingSideBar ? s.root().TrainingSideBar->child(display) : nullptr);
}

// The stored personal best of player 1 as saved on disk, or -1 when it is not there.
inline int savedBest(Scenario& s, const std::string& operationAndSkill, int player = 1) {
  std::string p = "Player" + std::to_string(player);
  auto doc = s.storeFile(p + "Data6");
  if (doc.is_null() || !doc.contains("values")) return -1;
  const auto& values = doc["values"];
  auto it = values.find(p + operationAndSkill);
  return it == values.end() || !it->is_number_integer() ? -1 : it->get<int>();
}

inline bool armedAt(Scenario& s, const std::string& path, const std::string& handler) {
  auto clip = s.root().find(path);
  return clip && clip->hasPress(handler);
}

}  // namespace testing_support
