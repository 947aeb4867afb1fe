#pragma once
// The problem bank clip type and its family of 84 classes.
//
// A bank with N problems has N + 1 frames. Frame 1 draws: it brings both door
// halves back to their resting place and full opacity, takes r from the
// platform's random source and plays on at frame floor(r * N) + 2. Frame k shows
// problem k - 1 on the halves LeftDoor and RightDoor (operands and the four sign
// clips), writes its answer into MyProblemA or MyProblemB of GameRoot by the
// class's side, and stops. All of it runs inside the call that entered frame 1,
// so the answer is published before anything else happens.
//
// The classes are <Operation><Difficulty><Side> for missions and Training + that
// for training; a training bank shares the list of its mission twin. A class
// whose lists are not built yet makes an empty clip and says so in a trace line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "banks/Problem.h"

namespace platform {
class Platform;
}

namespace game {

enum class BankSide { A, B };

struct BankClass {
  std::string name;
  std::string_view operation;
  std::string_view difficulty;
  BankSide side = BankSide::A;
  bool training = false;
  // Null while one of the lists it is made of is not built yet.
  std::shared_ptr<const ProblemList> problems;
  bool built() const { return problems != nullptr; }
};

// The 84 classes: the 42 mission banks, then their 42 training twins, each group
// by operation, difficulty and side.
const std::vector<BankClass>& problemBankClasses();
// The class of that name, or null when the name is not one of the family.
const BankClass* findProblemBank(std::string_view name);

// Defines every bank class in the platform's library and attaches its frame scripts.
void registerProblemBanks(platform::Platform& platform);

}  // namespace game
