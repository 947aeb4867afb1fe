// The 84 bank class names and the list behind each of them.

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "banks/BankLists.h"
#include "banks/ProblemBank.h"
#include "shell/Types.h"

namespace game {

namespace {

// The single operations, each with the lists of its own file.
const std::map<std::string_view, const OperationLists& (*)()> kSingleOperations = {
    {"Addition", additionLists},
    {"Subtract", subtractLists},
    {"Multiply", multiplyLists},
    {"Divide", divideLists},
};

// Every operation's list is its parts' lists of the same difficulty and side, one
// after the other.
const std::map<std::string_view, std::vector<std::string_view>> kParts = {
    {"Addition", {"Addition"}},
    {"Subtract", {"Subtract"}},
    {"Multiply", {"Multiply"}},
    {"Divide", {"Divide"}},
    {"AddSubtract", {"Addition", "Subtract"}},
    {"MultiplyDivide", {"Multiply", "Divide"}},
    {"All", {"Multiply", "Divide", "Addition", "Subtract"}},
};

// Null means the name is not a single operation. Otherwise the pointer leads into that operation's
// static lists and stays valid. The difficulty indexes three entries unchecked: 0 is easy, 1
// medium, 2 hard.
const ProblemList* singleList(std::string_view operation, std::size_t difficulty, BankSide side) {
  auto it = kSingleOperations.find(operation);
  if (it == kSingleOperations.end()) return nullptr;
  const OperationLists& lists = it->second();
  const std::array<const SideLists*, 3> byDifficulty = {&lists.easy, &lists.medium, &lists.hard};
  const SideLists& sides = *byDifficulty[difficulty];
  return side == BankSide::A ? &sides.a : &sides.b;
}

// One missing or empty part gives null for the whole list, so a mixed bank never holds only some
// of its operations. For AddSubtract, difficulty 0, side A, the 33 additions come first, then the
// 33 subtractions, 66 problems in all. An operation without an entry in kParts makes at() throw.
std::shared_ptr<const ProblemList> joinedList(std::string_view operation, std::size_t difficulty,
                                              BankSide side) {
  auto list = std::make_shared<ProblemList>();
  for (std::string_view part : kParts.at(operation)) {
    const ProblemList* single = singleList(part, difficulty, side);
    if (!single || single->empty()) return nullptr;
    list->insert(list->end(), single->begin(), single->end());
  }
  return list;
}

std::vector<BankClass> buildFamily() {
  std::vector<BankClass> mission;
  for (std::string_view operation : kOperations)
    for (std::size_t d = 0; d < kSkills.size(); ++d)
      for (BankSide side : {BankSide::A, BankSide::B}) {
        std::string name =
            std::string(operation) + std::string(kSkills[d]) + (side == BankSide::A ? "A" : "B");
        // The index d picks both the name part and the list, so kSkills must run easy, medium,
        // hard and hold no more than three entries.
        mission.push_back(
            {name, operation, kSkills[d], side, false, joinedList(operation, d, side)});
      }
  std::vector<BankClass> family = mission;
  // Each twin is a copy, so mission keeps its names, while the copied shared_ptr still points at
  // the same list.
  for (BankClass twin : mission) {
    twin.name = "Training" + twin.name;
    twin.training = true;
    family.push_back(std::move(twin));
  }
  return family;
}

}  // namespace

// Built on the first call and not changed afterwards, so the references to its elements that the
// bank scripts capture stay valid.
const std::vector<BankClass>& problemBankClasses() {
  static const std::vector<BankClass> family = buildFamily();
  return family;
}

const BankClass* findProblemBank(std::string_view name) {
  const auto& family = problemBankClasses();
  auto it = std::find_if(family.begin(), family.end(),
                         [&](const BankClass& c) { return c.name == name; });
  return it == family.end() ? nullptr : &*it;
}

}  // namespace game
