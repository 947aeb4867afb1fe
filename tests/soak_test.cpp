// Random play of the whole game for as long as the budget allows (AA_SOAK_SECONDS,
// a few seconds by default; AA_SOAK_SEED replays one seed). Every seed is a
// different player; a broken invariant prints the seed and every step that led there.

#include "tests/helpers/Soak.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

using testing_support::SoakBudget;
using testing_support::SoakRun;
using testing_support::SoakTally;

namespace {

constexpr int kStepsPerRun = 250;
// Short, so that the sanitizer build runs it too; longer runs ask for more.
constexpr double kDefaultSeconds = 6;
constexpr int kFailuresShown = 3;

template <typename Set>
std::string joined(const Set& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

TEST(Soak, RandomPlayKeepsEveryInvariant) {
  SoakBudget budget = SoakBudget::fromEnvironment(kDefaultSeconds);
  SoakTally tally;
  int failures = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget.seconds);
  for (std::uint64_t seed = budget.onlySeed ? budget.onlySeed : 1;; ++seed) {
    SoakRun run(seed, kStepsPerRun);
    if (!run.play(tally)) {
      ADD_FAILURE() << "soak seed " << seed << ": " << run.failure() << "\n" << run.replay();
      if (++failures == kFailuresShown) break;
    }
    if (budget.onlySeed) std::cout << run.replay();
    if (budget.onlySeed || std::chrono::steady_clock::now() >= until) break;
  }
  std::cout << "soak: " << tally.runs << " runs (" << tally.runsOnPlantedStores
            << " on store files the game did not write), " << tally.steps << " steps ("
            << tally.pressesWhileAway
            << " presses while the window was away); Locations reached: " << joined(tally.locations)
            << "\nsoak: " << tally.handlers.size()
            << " press handlers reached: " << joined(tally.handlers) << "\n";
}

}  // namespace
