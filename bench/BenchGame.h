#pragma once
// The real game on the virtual clock for the benchmarks: a data folder of its own
// on the real disk (so saves pay for their flush), and screens reached by pressing
// the controls armed with a given handler, as a player would.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "shell/GameRoot.h"

namespace bench {

namespace fs = std::filesystem;

class BenchGame {
 public:
  BenchGame()
      : folder_(fs::temp_directory_path() /
                ("aa-bench-" + std::to_string(::getpid()) + "-" + next())) {
    fs::create_directories(folder_);
  }
  ~BenchGame() {
    root_.reset();
    platform_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  // A new run of the game on the same data folder: assets read, nothing launched.
  void makePlatform() {
    root_.reset();
    platform_.reset();
    platform::PlatformOptions options;
    options.assetFolder = AA_ASSET_DIR;
    options.dataFolder = folder_;
    options.seed = 7;
    platform_ = std::make_unique<platform::Platform>(options);
  }
  void launch() { root_ = game::launchGame(*platform_); }

  platform::Platform& platform() { return *platform_; }
  game::GameRoot& root() { return *root_; }
  const std::string& location() const { return root_->MyLocation; }

  bool advanceUntil(const std::function<bool()>& done, double seconds) {
    auto limit = platform_->clock.now() + platform::secondsToMicros(seconds);
    while (!done()) {
      if (platform_->clock.now() >= limit) return false;
      platform_->advanceFrames(1);
    }
    return true;
  }

  platform::Clip* armedWith(const std::string& handler) {
    return findArmed(*platform_->root(), handler);
  }

  // The stage point in the middle of a clip's picture, where a pointer presses it.
  static std::pair<double, double> stageMiddle(const platform::Clip& clip) {
    double x = 0, y = 0;
    if (const auto* look = clip.look(); look && look->box) {
      x = look->box->x + look->box->w / 2;
      y = look->box->y + look->box->h / 2;
    }
    for (const platform::Clip* c = &clip; c; c = c->parent()) {
      x = c->x + c->scaleX * x;
      y = c->y + c->scaleY * y;
    }
    return {x, y};
  }

  // Waits for a shown control armed with `handler` and presses it.
  bool pressHandler(const std::string& handler, double seconds = 10) {
    platform::Clip* control = nullptr;
    if (!advanceUntil([&] { return (control = armedWith(handler)) != nullptr; }, seconds))
      return false;
    return platform_->press(*control);
  }

  // Launch to the file-selection menu with its buttons armed.
  bool toArmedMenu() {
    makePlatform();
    launch();
    return advanceUntil([&] { return armedWith("Player1ButtonDown") != nullptr; }, 20);
  }
  // The mission map of addition with mission 1 chosen, Start armed.
  bool toMissionMap() {
    bool on = toArmedMenu() && pressHandler("Player1ButtonDown");
    for (const char* handler : {"PrimaryMissionLaunch", "OperatorAddDown", "Level1Down"})
      on = on && pressHandler(handler);
    return on && advanceUntil([&] { return armedWith("MissionButtDown") != nullptr; }, 10);
  }
  // Player 1's dossier, its entrance over.
  bool toDossier() {
    bool on = toArmedMenu() && pressHandler("Player1ButtonDown") &&
              advanceUntil([&] { return location() == "MyFile"; }, 10);
    platform_->advanceSeconds(2);
    return on;
  }
  // The first addition mission, with both doors up, the arm in and the countdown running.
  bool toMissionPlay() {
    bool on = toMissionMap() && pressHandler("MissionButtDown") &&
              advanceUntil([&] { return location() == "PlayingMission"; }, 30);
    platform_->advanceSeconds(2);
    return on;
  }

 private:
  static std::string next() {
    static int count = 0;
    return std::to_string(++count);
  }
  static platform::Clip* findArmed(platform::Clip& clip, const std::string& handler) {
    if (!clip.visible) return nullptr;
    if (clip.hasPress(handler)) return &clip;
    for (const auto& child : clip.children())
      if (auto* found = findArmed(*child, handler)) return found;
    return nullptr;
  }

  fs::path folder_;
  std::unique_ptr<platform::Platform> platform_;
  game::GameRootPtr root_;
};

}  // namespace bench
