#pragma once
// Opens a player's dossier without the file-selection menu: what a player button
// leaves behind (the player's number and letters set, the name store dropped),
// then the file-loading frame and the dossier's entrance.

#include <array>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/helpers/Scenario.h"

namespace testing_support {

using Letters = std::array<std::string, 10>;

inline const Letters kAgentName = {"LetterA",     "LetterG",     "LetterE",     "LetterN",
                                   "LetterT",     "LetterBLANK", "LetterBLANK", "LetterBLANK",
                                   "LetterBLANK", "LetterBLANK"};

// Runs with the player's store just opened, before the dossier's frame reads it.
using StoreSetup = std::function<void(game::GameRoot&)>;

// From a launched game: waits for the file selection and loads `player`; returns
// as soon as the dossier's frame script has run (its entrance still to come).
inline void loadPlayer(Scenario& s, int player = 1, const StoreSetup& setup = {},
                       const Letters& letters = kAgentName) {
  s.advanceUntil([&] { return s.frame() == 5; }, 10);
  auto& root = s.root();
  root.MyPlayerNumber = "Player" + std::to_string(player);
  root.MyLetter = letters;
  root.myLocalSOFN.reset();
  root.gotoAndPlay(6);
  if (setup) setup(root);
  s.advanceUntil([&] { return s.location() == "MyFile"; }, 2);
}

// Launches, loads `player` and waits until the entrance has ended.
inline void openDossier(Scenario& s, int player = 1, const StoreSetup& setup = {}) {
  s.launch();
  loadPlayer(s, player, setup);
  s.advance(0.5);
}

// Leaves for the operation choice and comes back, as its back button does.
inline void revisitDossier(Scenario& s, const StoreSetup& whileAway = {}) {
  s.press("DossierRightColumn.PrimaryNewMissionButton");
  s.frames(2);
  if (whileAway) whileAway(s.root());
  s.root().gotoAndPlay("Base10");
  s.advance(0.5);
}

// The number a record display shows, one character per digit place.
inline std::string shownDigits(Scenario& s, const std::string& display) {
  std::string text;
  auto clip = s.root().find(display);
  if (!clip) return "missing " + display;
  for (int place = 1;; ++place) {
    auto digit = clip->child("digit" + std::to_string(place));
    if (!digit) break;
    text += static_cast<char>('0' + digit->currentFrame() - 1);
  }
  return text;
}

inline int frameOf(Scenario& s, const std::string& path) {
  auto clip = s.root().find(path);
  return clip ? clip->currentFrame() : 0;
}

inline std::string labelOf(Scenario& s, const std::string& path) {
  auto clip = s.root().find(path);
  return clip ? clip->currentLabel() : "missing " + path;
}

inline bool armed(Scenario& s, const std::string& path, const std::string& handler) {
  auto clip = s.root().find(path);
  return clip && clip->hasPress(handler);
}

// Writes a store file as the game saves one, for stores edited by hand.
inline void writeStoreFile(Scenario& s, const std::string& name,
                           const nlohmann::ordered_json& values) {
  std::filesystem::create_directories(s.dataFolder());
  std::ofstream out(s.platform().stores.fileOf(name));
  out << nlohmann::ordered_json{{"format", 1}, {"values", values}}.dump();
}

}  // namespace testing_support
