/*
 * Runs the mission clock inside its own clip. Frame 1 of the clip stores a Countdown in the clip's
 * state, and GameRoot finds it again through MissionTimer. Each tick lowers the seconds, redraws
 * the digits and may call back into GameRoot, ending in TimerFail at zero.
 */
#include "missions/Countdown.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kClassName = "Score_147";
constexpr const char* kTickHandler = "TimerTickDown";
constexpr double kPeriodMs = 1000;
// Never reached: a start or a reset leaves at most 60 ticks to come.
constexpr int kMaxTicks = 65;
constexpr int kHurryAt = 15;
constexpr int kHurryVoices = 7;
constexpr int kAlarmAt = 10;

}  // namespace

GameRoot::Countdown::Countdown(platform::Clip& clip)
    : myTimer(clip.platform().clock, kPeriodMs, kMaxTicks), clip_(clip) {
  myTimer.addListener(kTickHandler, [this] { TimerTickDown(); });
  showTime();
}

GameRoot::Countdown* GameRoot::Countdown::of(const platform::Clip* clip) {
  // The static_cast checks nothing, so the class name vouches for what state holds. State is empty
  // until frame 1 has run, which also gives null.
  if (!clip || clip->className() != kClassName || !clip->state) return nullptr;
  return static_cast<Countdown*>(clip->state.get());
}

void GameRoot::Countdown::showTime() {
  showDigits(clip_.shared_from_this(), paddedNumber(_displayTime, NUM_DIGITS));
}

void GameRoot::Countdown::TimerTickDown() {
  auto keep = clip_.shared_from_this();  // the time-out removes this clip
  // A countdown that has outlived its play screen must not end another screen.
  if (!clip_.onStage()) {
    myTimer.stop();
    return;
  }
  _displayTime = std::max(0, _displayTime - 1);
  showTime();
  GameRoot& root = GameRoot::of(clip_);
  // Each tick takes off one second, so from 60 this equality holds once, after 45 ticks.
  if (_displayTime == kHurryAt) root.playRandomVoice("Hurry", kHurryVoices);
  if (_displayTime == kAlarmAt && root.TimerCodeRed) root.TimerCodeRed->play();
  if (_displayTime == 0) {
    // TimerFail returns at once when no locks are left, so the timer is stopped here too.
    myTimer.stop();
    myTimer.removeListener(kTickHandler);
    root.TimerFail();
  }
}

GameRoot::Countdown* GameRoot::countdown() const {
  return Countdown::of(MissionTimer.get().get());
}

void GameRoot::stopMissionTimer() {
  if (auto* clock = countdown()) clock->myTimer.stop();
}

void GameRoot::removeMissionTimer() {
  // Stop first: countdown() reaches the timer through MissionTimer, which the next call removes.
  stopMissionTimer();
  removePlaced(MissionTimer);
}

void GameRoot::initCountdown() {
  platform().setBehaviour(kClassName, [](platform::Clip& clip) {
    clip.setFrameScript(1, [&clip] { clip.state = std::make_shared<Countdown>(clip); });
  });
}

}  // namespace game
