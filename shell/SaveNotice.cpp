// A save that failed (a full or read-only disk, a damaged file in the way) would
// otherwise only be a line on standard error, and the player would lose what was
// played at the next start. The first failure of a session puts up a small notice
// saying so and why, where no screen has a control; it goes after a while, and
// nothing else about the screen changes.

#include "shell/GameRoot.h"

namespace game {

namespace {

constexpr double kNoticeSeconds = 12;

}  // namespace

void GameRoot::tellSaveFailed(platform::SaveFailure why) {
  if (SaveNotice || saveNoticeTimer) return;
  SaveNotice = platform().create("SaveNotice", "SaveNotice");
  SaveNotice->gotoAndStop(platform::nameOf(why));
  addChild(SaveNotice);
  // Screens add clips of their own meanwhile: the notice is kept in front of them,
  // looked at once a frame.
  double frameMs = static_cast<double>(platform().framePeriod()) / 1000.0;
  saveNoticeTimer = std::make_unique<platform::RepeatingTimer>(
      platform().clock, frameMs, static_cast<int>(kNoticeSeconds * 1000.0 / frameMs));
  saveNoticeTimer->addListener("SaveNotice", [this] {
    if (saveNoticeTimer->currentCount() >= saveNoticeTimer->maxTicks())
      removeMade(SaveNotice);
    else if (SaveNotice && children().back() != SaveNotice)
      bringToFront(SaveNotice);
  });
  saveNoticeTimer->start();
}

}  // namespace game
