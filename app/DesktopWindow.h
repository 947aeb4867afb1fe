#pragma once
// The one window of the game and its loop: presses from the mouse and from
// touches, focus changes, closing; the platform's clock moved by real time, one
// frame per tick of the authored frame rate, sleeping in between.

#include <SDL.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/Mixer.h"
#include "app/StagePainter.h"
#include "platform/Platform.h"

namespace app {

class DesktopWindow {
 public:
  DesktopWindow(platform::Platform& platform, SDL_Window* window, SDL_Renderer* renderer,
                const std::string& fontFile, const std::string& assetFolder);
  // Runs until the window is closed.
  void run();
  // Called once each time round the loop, at least once per frame.
  void onEachTurn(std::function<void()> fn) { onEachTurn_ = std::move(fn); }

 private:
  // Handles the events already queued.
  void handleQueued();
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void pressAtWindowPoint(double x, double y);
  void setActive(bool active);
  // Moves the game's clock to the real time elapsed since the start.
  void catchUp();
  // Sleeps until the next thing falls due, or an event arrives (then handles it).
  void waitForNext();
  platform::Micros elapsed() const;

  platform::Platform& platform_;
  SDL_Window* window_;
  StagePainter painter_;
  Mixer mixer_;
  std::chrono::steady_clock::time_point start_;
  bool active_ = true;
  bool quit_ = false;
  std::function<void()> onEachTurn_;
};

}  // namespace app
