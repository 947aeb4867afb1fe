// A child program for the window journey test: plays the journey headless on the
// same game code with the same seed, so that the problems drawn are the ones the
// window will show, and prints each press as a pointer makes it: the seconds to
// wait after the press before, the stage point, and what it presses. Every point
// is pressed here through the hit test first, so a point that would miss fails here.
//
//   journey_points_main <empty data folder> <seed>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "platform/Platform.h"
#include "shell/GameRoot.h"

namespace {

constexpr int kMissed = 3;
constexpr int kStuck = 4;

class Journey {
 public:
  Journey(platform::Platform& platform, game::GameRoot& root) : platform_(platform), root_(root) {}

  void run() {
    waitUntil([&] { return root_.MyLocation == "FileSelection"; });
    wait(1.5);
    press("MainBackground.Player1Edit");
    wait(1.2);
    for (const char* key : {"KeyCLEAR", "KeyZ", "KeyO", "KeyE", "KeyEnter"})
      press(std::string("MyKeyboard.") + key);
    wait(1.0);
    press("MainBackground.Player1Button");
    waitUntil([&] { return root_.MyLocation == "MyFile"; });
    wait(1.0);
    press("DossierRightColumn.PrimaryNewMissionButton");
    wait(2.0);
    press("OperatorAdd");
    wait(1.5);
    press("StartMissionButton");
    playMission();
    waitUntil([&] { return root_.currentFrame() == 14; });
    wait(4.5);
    press("WinNewMissionButton");
    wait(1.5);
    press("MissionSelector.Level2");
    wait(0.5);
    press("StartMissionButton");
    waitUntil([&] { return root_.currentFrame() == 12; });
    wait(1.8);
    // Nothing typed: a wrong answer, which the trace says.
    press("MyArm.WatchSelector.ButtonEnter");
  }

 private:
  void playMission() {
    waitUntil([&] { return root_.currentFrame() == 12; });
    wait(1.8);
    while (root_.MyLocks > 0) {
      bool aInFront = root_.getChildIndex(root_.DoorA) > root_.getChildIndex(root_.DoorB);
      for (char digit : aInFront ? root_.MyProblemA : root_.MyProblemB)
        press(std::string("MyArm.WatchSelector.Button") + digit);
      press("MyArm.WatchSelector.ButtonEnter");
      wait(0.9);
    }
  }

  void wait(double seconds) {
    platform_.advanceSeconds(seconds);
    pending_ += seconds;
  }

  void waitUntil(const std::function<bool()>& done) {
    auto start = platform_.clock.now();
    while (!done()) {
      if (platform_.clock.now() - start > platform::secondsToMicros(20)) {
        std::cerr << "stuck before press " << count_ + 1 << '\n';
        std::exit(kStuck);
      }
      platform_.advanceFrames(1);
    }
    pending_ += platform::microsToSeconds(platform_.clock.now() - start);
  }

  void press(const std::string& path) {
    auto clip = root_.find(path);
    const platform::Look* look = clip ? clip->look() : nullptr;
    if (!look || !look->box) {
      std::cerr << "no box for " << path << '\n';
      std::exit(kMissed);
    }
    double x = look->box->x + look->box->w / 2, y = look->box->y + look->box->h / 2;
    for (const platform::Clip* c = clip.get(); c; c = c->parent()) {
      x = c->x + c->scaleX * x;
      y = c->y + c->scaleY * y;
    }
    if (!platform_.pressAt(x, y)) {
      std::cerr << "the press on " << path << " at " << x << ' ' << y << " did nothing\n";
      std::exit(kMissed);
    }
    std::cout << pending_ << ' ' << x << ' ' << y << ' ' << path << '\n';
    pending_ = 0;
    ++count_;
  }

  platform::Platform& platform_;
  game::GameRoot& root_;
  double pending_ = 0;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: journey_points_main <empty data folder> <seed>\n";
    return 2;
  }
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = argv[1];
  options.seed = std::strtoull(argv[2], nullptr, 10);
  platform::Platform platform(options);
  auto root = game::launchGame(platform);
  Journey(platform, *root).run();
  return 0;
}
