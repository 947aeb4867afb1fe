#pragma once
// Drives the real game headless: a temporary data folder, a seeded (or scripted)
// random source, the virtual clock, presses by path, focus changes, and reads of
// fields, trace lines and the store files on disk.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Platform.h"
#include "shell/GameRoot.h"

namespace testing_support {

class Scenario {
 public:
  // A fresh temporary data folder, removed again at the end.
  explicit Scenario(std::uint64_t seed = 1);
  // Plays on an existing data folder, which is left in place.
  Scenario(std::filesystem::path dataFolder, std::uint64_t seed);
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  platform::Platform& platform() { return *platform_; }
  game::GameRoot& root() { return *root_; }
  const std::filesystem::path& dataFolder() const { return folder_; }

  // Launches the game (frame 1) without advancing time.
  Scenario& launch();
  // Ends this run of the game and launches a new one on the same data folder.
  Scenario& relaunch();
  // Launches and runs start-up until the file-selection menu is shown and armed.
  Scenario& toFileSelection();
  // From the file selection: presses the player's button and waits for the dossier.
  Scenario& toDossier(int player = 1);

  Scenario& advance(double seconds);
  Scenario& frames(int count);
  // Advances in frame steps until `done` holds; false when `maxSeconds` passed first.
  bool advanceUntil(const std::function<bool()>& done, double maxSeconds = 30);
  bool press(const std::string& path);
  // Presses as a pointer does: at the middle of the clip's box on the stage, through
  // the hit test, so that whatever is drawn in front of the clip there takes the
  // press. False when no handler ran, or the clip is missing or has no box.
  bool tap(const std::string& path);
  // The middle of the box of the clip at `path` on the stage, if it has one.
  std::optional<std::pair<double, double>> stagePointOf(const std::string& path) const;
  Scenario& loseFocus();
  Scenario& regainFocus();

  const std::string& location() const { return root_->MyLocation; }
  int frame() const { return root_->currentFrame(); }
  bool traced(const std::string& line) const;
  int traceCount(const std::string& line) const;
  void clearTrace();
  // The store file as saved on disk; null when there is none.
  nlohmann::ordered_json storeFile(const std::string& name) const;
  // A playback's symbol, or "" for none.
  static std::string symbolOf(const platform::PlaybackPtr& playback);

 private:
  void makePlatform();
  std::uint64_t seed_;
  std::filesystem::path folder_;
  bool ownsFolder_;
  std::unique_ptr<platform::Platform> platform_;
  game::GameRootPtr root_;
};

}  // namespace testing_support
