#pragma once
// The countdown clip of the play screen (class Score_147, placed as MissionTimer):
// it holds its own repeating timer and its own seconds left, shows them on two
// digits and ends a mission that runs out of time.

#include "platform/Timer.h"
#include "shell/GameRoot.h"

namespace game {

class GameRoot::Countdown {
 public:
  static constexpr int kStartSeconds = 60;

  explicit Countdown(platform::Clip& clip);
  // The countdown of a Score_147 clip, or null for any other clip.
  static Countdown* of(const platform::Clip* clip);

  // One tick: a second less, shown; the hurry voice at 15, the alarm at 10, the end at 0.
  void TimerTickDown();
  int secondsLeft() const { return _displayTime; }

  platform::RepeatingTimer myTimer;
  int NUM_DIGITS = 2;

 private:
  void showTime();
  platform::Clip& clip_;
  int _displayTime = kStartSeconds;
};

}  // namespace game
