// The bank clip type: its class definitions and its frame scripts.

#include "banks/ProblemBank.h"

#include <utility>

#include "platform/Platform.h"
#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

using platform::Clip;
using platform::ClipPtr;

// The two door halves as the author placed them on every frame of a bank: both
// rest at the bank's origin, the left half drawn to the left of it, the right
// half to the right.
platform::Placement halfAtOrigin(std::string name, std::string className) {
  platform::Placement half;
  half.name = std::move(name);
  half.className = std::move(className);
  return half;
}

const platform::Placement& leftHalf() {
  static const platform::Placement half = halfAtOrigin("LeftDoor", "BankLeftDoor");
  return half;
}

const platform::Placement& rightHalf() {
  static const platform::Placement half = halfAtOrigin("RightDoor", "BankRightDoor");
  return half;
}

platform::ClassDef classDefOf(const BankClass& bank) {
  platform::ClassDef def;
  def.name = bank.name;
  if (!bank.built()) return def;
  def.frames = static_cast<int>(bank.problems->size()) + 1;
  def.children = {leftHalf(), rightHalf()};
  return def;
}

// Users slide or fade the halves away when a door opens; a restarted door is closed again.
void restoreHalves(Clip& bank) {
  for (const auto* placement : {&leftHalf(), &rightHalf()}) {
    ClipPtr half = bank.child(placement->name);
    if (!half) continue;
    half->x = placement->x;
    half->y = placement->y;
    half->alpha = placement->alpha;
  }
}

void drawProblem(Clip& bank, int count) {
  restoreHalves(bank);
  // r is below 1, so the index stays below count.
  double r = bank.platform().random.next();
  bank.gotoAndPlay(static_cast<int>(r * count) + 2);
}

void publishAnswer(const Clip& bank, BankSide side, std::string answer) {
  if (!bank.platform().root()) return;
  GameRoot& root = GameRoot::of(bank);
  (side == BankSide::A ? root.MyProblemA : root.MyProblemB) = std::move(answer);
}

void showProblem(Clip& bank, const Problem& problem, BankSide side) {
  ClipPtr left = bank.child("LeftDoor");
  ClipPtr right = bank.child("RightDoor");
  std::string sign(signLabel(problem.sign));
  goTo(childOf(left, "OperatorLeft"), sign);
  goTo(childOf(right, "OperatorRight"), sign);
  goTo(childOf(left, "BackgroundLeft"), sign);
  goTo(childOf(right, "BackgroundRight"), sign);
  goTo(left, leftLabel(problem));
  goTo(right, rightLabel(problem));
  publishAnswer(bank, side, answerText(problem));
  bank.stop();
}

void attachScripts(Clip& bank, const BankClass& bankClass) {
  const ProblemList& problems = *bankClass.problems;
  int count = static_cast<int>(problems.size());
  bank.setFrameScript(1, [&bank, count] { drawProblem(bank, count); });
  for (int i = 0; i < count; ++i)
    bank.setFrameScript(i + 2, [&bank, &problem = problems[i], side = bankClass.side] {
      showProblem(bank, problem, side);
    });
}

}  // namespace

void registerProblemBanks(platform::Platform& platform) {
  for (const BankClass& bankClass : problemBankClasses()) {
    platform.scenes.define(classDefOf(bankClass));
    if (bankClass.built())
      platform.setBehaviour(bankClass.name,
                            [&bankClass](Clip& bank) { attachScripts(bank, bankClass); });
    else
      platform.setBehaviour(bankClass.name, [name = bankClass.name](Clip& bank) {
        bank.platform().trace.line("Problem bank not built yet: " + name);
      });
  }
}

}  // namespace game
