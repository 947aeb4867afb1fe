#pragma once
// Random play of the whole game, headless: from a seed, a run presses whatever
// control is pressable at that moment, presses random stage points, loses and
// regains focus, quits and relaunches, and lets time pass, checking after every
// step what must hold whatever the player does. Nothing here knows a screen: a
// screen that lands is played as soon as its controls are armed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/helpers/Scenario.h"

namespace testing_support {

// ---- what must hold after every step ----

// One of the fourteen values of MyLocation.
bool isLocation(const std::string& text);
// The stores the game may write: "FileNames2" and "Player1Data6" to "Player3Data6".
const std::vector<std::string>& gameStoreNames();
// The "values" object of a store's saved copy; null when there is none, and
// discarded when the file is not a readable store.
nlohmann::ordered_json savedValues(const std::filesystem::path& folder, const std::string& store);
// What is wrong with the saved copy of a store: "" when there is none, or when it
// holds exactly its full key set with values of the kinds and ranges the game writes.
std::string storeFileProblem(const std::filesystem::path& folder, const std::string& store);
// The saved copies of the stores in one data folder, read again only when a file
// has changed since the last look.
class SavedCopies {
 public:
  explicit SavedCopies(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const nlohmann::ordered_json& values(const std::string& store) { return look(store).values; }
  const std::string& problem(const std::string& store) { return look(store).problem; }

 private:
  struct Copy {
    std::array<long long, 6> stamp{};  // inode, size, change and modification times
    bool read = false;
    nlohmann::ordered_json values;
    std::string problem;
  };
  Copy& look(const std::string& store);
  std::filesystem::path folder_;
  std::map<std::string, Copy> copies_;
};

// Stores a run started on that the game did not write: unreadable ones, which the
// game must keep aside as <store>.json.damaged-1 with their bytes, and hand-edited
// ones, whose values it must play on without the saved copy being judged.
struct PlantedStores {
  std::map<std::string, std::string> unreadable;  // store -> the bytes planted ("" for a folder)
  std::set<std::string> edited;
};

// The first invariant of the running game that does not hold, "" when all do.
// Reads and then clears the trace, so each call judges only what is new.
std::string brokenInvariant(Scenario& s, SavedCopies& saved, const PlantedStores& planted = {});
// What is wrong with the copies kept aside of the unreadable stores of a run.
std::string keptAsideProblem(const std::filesystem::path& folder, const PlantedStores& planted);

// The first control a press anywhere in `box` (stage units) would reach, with the
// point: "" when the box is clear of controls.
std::string controlUnder(Scenario& s, const platform::Rect& box);
// Every clip a player could press now: shown, with a press handler, in display order.
std::vector<platform::Clip*> pressableControls(platform::Clip& root);
// Waits, a frame at a time, for a shown control armed with `handler` and presses it;
// false when none was armed within `seconds`. Screens are reached by what their
// controls do, not by where the author put them.
bool pressHandler(Scenario& s, const std::string& handler, double seconds = 5);

// ---- one seeded run ----

struct SoakStep {
  enum class Kind {
    PressControl,
    TypeAnswer,
    PressPoint,
    LoseFocus,
    RegainFocus,
    Relaunch,
    Advance
  };
  Kind kind = Kind::Advance;
  std::string control;  // path of the pressed control; for an answer, the keypad's handler prefix
  std::string digits;   // an answer typed on a keypad, then its Enter
  double x = 0, y = 0;  // stage point of the press
  double seconds = 0;   // time let pass
  std::string describe() const;
};

struct SoakTally {
  int runs = 0;
  long long steps = 0;
  std::set<std::string> locations;  // every Location a run stood on
  std::set<std::string> handlers;   // every press handler a step reached
  int runsOnPlantedStores = 0;      // runs started on store files the game did not write
  long long pressesWhileAway = 0;   // presses made while the window had lost focus
};

class SoakRun {
 public:
  SoakRun(std::uint64_t seed, int steps)
      : seed_(seed), steps_(steps), random_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // Plays the run; false when an invariant broke, which failure() then names.
  bool play(SoakTally& tally);
  const std::string& failure() const { return failure_; }
  // The seed, how to replay it, and every step taken with the Location it was taken on.
  std::string replay() const;

 private:
  SoakStep choose(Scenario& s);
  // Any armed control; half the time one whose handler the run has not pressed yet.
  void chooseControl(Scenario& s, SoakStep& step);
  // Now and then a player knows the answer: digits and Enter on an armed keypad.
  bool chooseAnswer(Scenario& s, SoakStep& step);
  void perform(Scenario& s, const SoakStep& step, SoakTally& tally);
  void prefillStores(const std::filesystem::path& folder);
  // A share of the runs also starts on one or two store files the game did not write.
  void plantOutsideStores(const std::filesystem::path& folder);
  void plantUnreadable(const std::filesystem::path& folder, const std::string& store);
  void plantEdited(const std::filesystem::path& folder, const std::string& store);
  template <typename Case>
  const Case& pick(const std::vector<Case>& cases) {
    return cases[static_cast<std::size_t>(below(static_cast<int>(cases.size())))];
  }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void note(const std::string& line);

  std::uint64_t seed_;
  int steps_;
  std::mt19937_64 random_;
  bool focused_ = true;
  PlantedStores planted_;
  std::set<std::string> pressedHandlers_;
  std::string log_;
  std::string failure_;
};

// How long the soak plays: AA_SOAK_SECONDS (default `defaultSeconds`), or only the
// seed AA_SOAK_SEED when that is set.
struct SoakBudget {
  double seconds = 0;
  std::uint64_t onlySeed = 0;  // 0: every seed from 1 on
  static SoakBudget fromEnvironment(double defaultSeconds);
};

}  // namespace testing_support
