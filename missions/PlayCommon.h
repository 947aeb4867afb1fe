#pragma once
// What the mission screens share: the clip helpers, the tween steps only they
// take, and the tables of the play screen.

#include <functional>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/Tween.h"
#include "shell/ClipHelpers.h"

namespace game::missions {

struct Point {
  double x, y;
};

inline platform::TweenSpec moveXTo(const platform::ClipPtr& clip, double seconds, double x,
                                   platform::Ease ease, std::function<void()> onComplete = {}) {
  return tweenTo(clip, seconds, {{platform::Prop::X, x}}, ease, std::move(onComplete));
}

// A step that moves nothing and only takes its time.
inline platform::TweenSpec waitOn(const platform::ClipPtr& clip, double seconds,
                                  std::function<void()> onComplete) {
  return tweenTo(clip, seconds, {}, platform::Ease::Linear, std::move(onComplete));
}

// One lock layout of the play screen: the panel frame that draws its path and the
// stage position of each lock, Lock1 (the first to open) first.
struct LockLayout {
  int panelFrame;
  std::vector<Point> locks;
};

// Missions 1, 6, 11 take layout 1; 2, 7, 12 layout 2; and so on.
const LockLayout& lockLayoutOf(int missionNumber);
// "Easy" for missions 1 to 5, "Medium" for 6 to 10, "Hard" for 11 to 15.
std::string difficultyOf(int missionNumber);
// The label the win screen shows on WinUnlocks for a won mission.
std::string unlockLabelOf(int missionNumber, const std::string& operation);

}  // namespace game::missions
