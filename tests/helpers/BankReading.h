#pragma once
// Reads problem banks the way the player and the Enter key see them: the labels
// on the door halves and the answer field of the bank's side.

#include <ostream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "shell/GameRoot.h"
#include "shell/Types.h"
#include "tests/helpers/Scenario.h"

namespace testing_support {

// Every operation and difficulty with the number of problems of each side.
struct BankSize {
  const char* operation;
  const char* difficulty;
  std::size_t sideA, sideB;
};

// Every operation and difficulty with the number of problems of each side.
inline const BankSize kBankSizes[] = {
    {"Addition", "Easy", 33, 33},
    {"Addition", "Medium", 72, 72},
    {"Addition", "Hard", 116, 115},
    {"Subtract", "Easy", 33, 33},
    {"Subtract", "Medium", 72, 72},
    {"Subtract", "Hard", 116, 115},
    {"Multiply", "Easy", 46, 46},
    {"Multiply", "Medium", 36, 37},
    {"Multiply", "Hard", 32, 31},
    {"Divide", "Easy", 40, 39},
    {"Divide", "Medium", 37, 36},
    {"Divide", "Hard", 32, 31},
    {"AddSubtract", "Easy", 66, 66},
    {"AddSubtract", "Medium", 144, 144},
    {"AddSubtract", "Hard", 232, 230},
    {"MultiplyDivide", "Easy", 86, 85},
    {"MultiplyDivide", "Medium", 73, 73},
    {"MultiplyDivide", "Hard", 64, 62},
    {"All", "Easy", 152, 151},
    {"All", "Medium", 217, 217},
    {"All", "Hard", 296, 292},
};

struct ShownProblem {
  std::string sign;  // "mixed" when the four sign and background clips disagree
  std::string left, right, answer;
  bool operator==(const ShownProblem&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownProblem& p) {
  return out << p.left << ' ' << p.sign << ' ' << p.right << " = \"" << p.answer << '"';
}

inline ShownProblem additionShown(int a, int b) {
  return {"Add", "L" + std::to_string(a), "R" + std::to_string(b), std::to_string(a + b)};
}

inline std::string labelAt(const platform::ClipPtr& clip, const std::string& path) {
  auto part = clip ? clip->find(path) : nullptr;
  return part ? part->currentLabel() : "(missing " + path + ")";
}

// The answer field a bank of this class writes, by the last letter of its name.
inline std::string& answerFieldOf(game::GameRoot& root, const std::string& className) {
  return className.back() == 'A' ? root.MyProblemA : root.MyProblemB;
}

inline ShownProblem shownOn(game::GameRoot& root, const platform::ClipPtr& bank) {
  ShownProblem p;
  p.sign = labelAt(bank, "LeftDoor.OperatorLeft");
  for (const char* path :
       {"RightDoor.OperatorRight", "LeftDoor.BackgroundLeft", "RightDoor.BackgroundRight"})
    if (labelAt(bank, path) != p.sign) p.sign = "mixed";
  p.left = labelAt(bank, "LeftDoor");
  p.right = labelAt(bank, "RightDoor");
  p.answer = answerFieldOf(root, bank->className());
  return p;
}

// Creates a bank by class name, as the play screens do, with `r` as its first draw.
inline platform::ClipPtr makeBank(Scenario& s, const std::string& className, double r = 0) {
  s.platform().random.script({r});
  auto bank = s.platform().create(className, "Bank");
  s.root().addChild(bank);
  return bank;
}

// What each problem frame of the class shows, from frame 2 on.
inline std::vector<ShownProblem> everyProblemOf(Scenario& s, const std::string& className) {
  auto bank = makeBank(s, className, 0);
  std::vector<ShownProblem> shown{shownOn(s.root(), bank)};
  for (int frame = 3; frame <= bank->totalFrames(); ++frame) {
    bank->gotoAndStop(frame);
    shown.push_back(shownOn(s.root(), bank));
  }
  bank->removeFromParent();
  return shown;
}

}  // namespace testing_support
