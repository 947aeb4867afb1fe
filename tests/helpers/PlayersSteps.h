#pragma once
// Steps and reads shared by the tests of the file selection, the name keyboard,
// the settings page and the portal page.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "store/Keys.h"
#include "tests/helpers/Scenario.h"

namespace players_steps {

using testing_support::Scenario;

// A name written as text: letters, ' ' for a space, then empty slots up to ten.
inline std::vector<std::string> nameTiles(const std::string& text) {
  std::vector<std::string> tiles;
  for (char c : text) tiles.push_back(c == ' ' ? "LetterSPACE" : std::string("Letter") + c);
  tiles.resize(10, "LetterBLANK");
  return tiles;
}

// The ten values of a player's name in the name store file on disk.
inline std::vector<std::string> savedName(const Scenario& s, int player) {
  auto file = s.storeFile("FileNames2");
  std::vector<std::string> name;
  for (int slot = 1; slot <= 10; ++slot) {
    const auto& value = file["values"][game::nameKey(player, slot)];
    name.push_back(value.is_string() ? value.get<std::string>() : "(not a text)");
  }
  return name;
}

// The labels the ten tiles of a player's button show now.
inline std::vector<std::string> shownName(Scenario& s, int player) {
  std::vector<std::string> name;
  auto button = s.root().playerButton(player);
  for (int slot = 1; slot <= 10; ++slot) {
    auto tile = button ? button->child("Letter" + std::to_string(slot)) : nullptr;
    name.push_back(tile ? tile->currentLabel() : "(no tile)");
  }
  return name;
}

// Writes the name store file as a hand edit would, with the game not running on it.
inline void writeNameFile(const Scenario& s, const nlohmann::ordered_json& values) {
  std::ofstream out(s.dataFolder() / "FileNames2.json");
  out << nlohmann::ordered_json{{"format", 1}, {"values", values}}.dump(1);
}

// A saved player file, as loading that player leaves one.
inline void makePlayerFile(Scenario& s, int player) {
  std::string prefix = "Player" + std::to_string(player);
  auto store = s.platform().stores.open(prefix + "Data6");
  for (const auto& suffix : game::playerKeySuffixes())
    store->set(prefix + suffix, game::defaultOfSuffix(suffix));
  store->set(prefix + "Addition1", 3);
  ASSERT_TRUE(store->flush());
}

inline bool playerFileSaved(Scenario& s, int player) {
  return std::filesystem::exists(
      s.platform().stores.fileOf("Player" + std::to_string(player) + "Data6"));
}

inline std::string effect(Scenario& s) {
  return Scenario::symbolOf(s.root().MyEffectSound);
}
inline std::string voice(Scenario& s) {
  return Scenario::symbolOf(s.root().MyVoice);
}

// ---- the menu ----

inline std::string menuPath(const std::string& part) {
  return "MainBackground." + part;
}
inline std::string playerButtonPath(int player) {
  return menuPath("Player" + std::to_string(player) + "Button");
}
inline std::string editPath(int player) {
  return menuPath("Player" + std::to_string(player) + "Edit");
}
inline const std::string kSettingsButton = "MainBackground.MainSettingsButton.Settings";
inline const std::string kPortalButton = "MainBackground.MainSettingsButton.Ambervane";

// Launches and stops on the first tick of the menu, before its entrance has run.
inline void toMenuEntry(Scenario& s) {
  s.launch();
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "FileSelection"; }, 10));
}

// ---- the name keyboard ----

inline void openKeyboard(Scenario& s, int player) {
  ASSERT_TRUE(s.press(editPath(player)));
  s.advance(1.1);
}

// Presses keys named by text: letters, ' ' for SPACE, '#' for CLEAR, '\n' for Enter.
inline void type(Scenario& s, const std::string& keys) {
  for (char c : keys) {
    std::string key = c == ' '    ? "KeySPACE"
                      : c == '#'  ? "KeyCLEAR"
                      : c == '\n' ? "KeyEnter"
                                  : std::string("Key") + c;
    ASSERT_TRUE(s.press("MyKeyboard." + key)) << key;
  }
}

// ---- the settings page ----

inline std::string pagePath(const std::string& part) {
  return "SettingsPage." + part;
}
inline std::string resetPath(int player) {
  return pagePath("ResetPlayer" + std::to_string(player));
}
inline const std::string kYes = "SettingsPage.ResetYes";
inline const std::string kNo = "SettingsPage.ResetNo";
inline const std::string kClose = "SettingsPage.CloseButton";

inline platform::ClipPtr pagePart(Scenario& s, const std::string& part) {
  return s.root().settingsPart(part);
}

inline bool yesActive(Scenario& s) {
  auto yes = pagePart(s, "ResetYes");
  return yes && yes->currentFrame() == 2 && yes->hasPress("ProceedWithErase");
}

// Advances in frame steps and counts the warnings that start in MyVoice meanwhile.
inline int warningsStarted(Scenario& s, double seconds) {
  int count = 0;
  platform::PlaybackPtr last = s.root().MyVoice;
  s.advanceUntil(
      [&] {
        auto now = s.root().MyVoice;
        if (now != last && Scenario::symbolOf(now) == "FileWarning") ++count;
        last = now;
        return false;
      },
      seconds);
  return count;
}

// Seconds from a Reset press to the end of its warning: the half-second fade, then
// the warning itself.
inline double warningEnds(Scenario& s) {
  return 0.5 + s.root().MyFileWarningSound->lengthMs() / 1000.0;
}

}  // namespace players_steps
