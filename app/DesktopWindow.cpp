#include "app/DesktopWindow.h"

#include <algorithm>

namespace app {

DesktopWindow::DesktopWindow(platform::Platform& platform, SDL_Window* window,
                             SDL_Renderer* renderer, const std::string& fontFile,
                             const std::string& assetFolder)
    : platform_(platform),
      window_(window),
      painter_(window, renderer, platform, fontFile, assetFolder),
      mixer_(platform.sounds, assetFolder + "/sounds"),
      start_(std::chrono::steady_clock::now()) {}

platform::Micros DesktopWindow::elapsed() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void DesktopWindow::catchUp() {
  platform_.clock.advanceTo(std::max(platform_.clock.now(), elapsed()));
}

void DesktopWindow::run() {
  while (!quit_) {
    handleQueued();
    if (quit_) break;
    catchUp();
    if (onEachTurn_) onEachTurn_();
    mixer_.sync();
    painter_.paintIfChanged();
    waitForNext();
  }
}

void DesktopWindow::handleQueued() {
  // Taken from the queue without asking the display again: the wait that ended the
  // last turn has just asked it, and each asking costs about as much as a small paint.
  SDL_Event event;
  while (!quit_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    handle(event);
}

void DesktopWindow::waitForNext() {
  platform::Micros wait = platform_.framePeriod();
  platform::Micros due = platform_.clock.nextDue();
  if (due >= 0) wait = std::min(wait, due - elapsed());
  if (wait <= 0) {
    // Behind time, no wait: the display is asked all the same.
    SDL_PumpEvents();
    return;
  }
  // Rounded up, so that the wake-up comes after the due time and never spins.
  int ms = static_cast<int>((wait + 999) / 1000);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, ms)) handle(event);
}

void DesktopWindow::handle(const SDL_Event& event) {
  // A press or a focus change acts at the real time it is handled, not at the last frame.
  catchUp();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events of their own; their mouse copies are skipped.
      if (event.button.which != SDL_TOUCH_MOUSEID)
        pressAtWindowPoint(event.button.x + 0.5, event.button.y + 0.5);
      break;
    case SDL_FINGERDOWN: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      pressAtWindowPoint(event.tfinger.x * w, event.tfinger.y * h);
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      painter_.resetTextures();
      break;
    default:
      // The physical keyboard plays no part in the game.
      break;
  }
}

void DesktopWindow::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      setActive(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      setActive(false);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      painter_.invalidate();
      break;
    default:
      break;
  }
}

void DesktopWindow::setActive(bool active) {
  // The game starts active: the first focus of the new window is no return of focus.
  if (active == active_) return;
  active_ = active;
  active ? platform_.activate() : platform_.deactivate();
}

void DesktopWindow::pressAtWindowPoint(double x, double y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  // The stage fills the window exactly, top left at top left, each axis scaled on its own.
  const auto& stage = platform_.scenes.stage();
  platform_.pressAt(x * stage.width / w, y * stage.height / h);
}

}  // namespace app
