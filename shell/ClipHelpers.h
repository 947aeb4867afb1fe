#pragma once
// Small steps every screen takes on clips that may not be there: reaching a part,
// sending a clip to a frame or label, and spelling out one tween step.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clip.h"
#include "platform/Tween.h"
#include "shell/PlacedClip.h"

namespace game {

// The child `name` of `parent`, or null when the parent is gone.
inline platform::ClipPtr childOf(const platform::ClipPtr& parent, const std::string& name) {
  return parent ? parent->child(name) : nullptr;
}
inline platform::ClipPtr childOf(const PlacedClip& parent, const std::string& name) {
  return childOf(parent.get(), name);
}

// The clip at a dotted path of child names below `holder`, or null when any is missing.
inline platform::ClipPtr partAt(const platform::ClipPtr& holder, const std::string& path) {
  return holder ? holder->find(path) : nullptr;
}
inline platform::ClipPtr partAt(const PlacedClip& holder, const std::string& path) {
  return partAt(holder.get(), path);
}

// Sends `clip` to a label or a frame and stops it there, when the clip is there.
inline void goTo(const platform::ClipPtr& clip, const std::string& label) {
  if (clip) clip->gotoAndStop(label);
}
inline void goTo(const platform::ClipPtr& clip, int frame) {
  if (clip) clip->gotoAndStop(frame);
}

// One tween step of `clip` to the values `to`.
inline platform::TweenSpec tweenTo(const platform::ClipPtr& clip, double seconds,
                                   std::vector<platform::PropValue> to, platform::Ease ease,
                                   std::function<void()> onComplete = {}, double delay = 0) {
  return {clip, seconds, std::move(to), delay, ease, std::move(onComplete)};
}

// A step of `clip` to the stage position (x, y).
inline platform::TweenSpec moveTo(const platform::ClipPtr& clip, double seconds, double x, double y,
                                  platform::Ease ease, std::function<void()> onComplete = {},
                                  double delay = 0) {
  using platform::Prop;
  return tweenTo(clip, seconds, {{Prop::X, x}, {Prop::Y, y}}, ease, std::move(onComplete), delay);
}

// A step of `clip` to the opacity `alpha`.
inline platform::TweenSpec fadeTo(const platform::ClipPtr& clip, double seconds, double alpha,
                                  platform::Ease ease, std::function<void()> onComplete = {},
                                  double delay = 0) {
  return tweenTo(clip, seconds, {{platform::Prop::Alpha, alpha}}, ease, std::move(onComplete),
                 delay);
}

}  // namespace game
