#pragma once
// What the training screens share: the tween steps they spell out, safe access to
// their parts and the way their three-place number displays are drawn.

#include <functional>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/Tween.h"

namespace game::training {

inline platform::TweenSpec moveTo(const platform::ClipPtr& clip, double seconds,
                                  std::vector<platform::PropValue> to, platform::Ease ease,
                                  std::function<void()> onComplete = {}, double delay = 0) {
  return {clip, seconds, std::move(to), delay, ease, std::move(onComplete)};
}

inline platform::TweenSpec fadeTo(const platform::ClipPtr& clip, double seconds, double alpha,
                                  platform::Ease ease, std::function<void()> onComplete = {}) {
  return {clip, seconds, {{platform::Prop::Alpha, alpha}}, 0, ease, std::move(onComplete)};
}

// A text as the three-place displays draw it: "0" put in front until it has three
// characters. Numbers are made with paddedNumber first, so none is ever cut.
inline std::string padToThree(const std::string& text) {
  return text.size() >= 3 ? text : std::string(3 - text.size(), '0') + text;
}

// A child of `parent`, or null when either is gone.
inline platform::ClipPtr partOf(const platform::ClipPtr& parent, const std::string& name) {
  return parent ? parent->child(name) : nullptr;
}

// Sends `clip` to a label or a frame, when it is there.
inline void goTo(const platform::ClipPtr& clip, const std::string& label) {
  if (clip) clip->gotoAndStop(label);
}
inline void goTo(const platform::ClipPtr& clip, int frame) {
  if (clip) clip->gotoAndStop(frame);
}

// Place `place` (digit1 to digit3) of a number display: frame d + 1 shows digit d,
// and anything that is not a digit shows as 0.
inline void showPlace(const platform::ClipPtr& display, int place, char c) {
  if (auto digit = partOf(display, "digit" + std::to_string(place)))
    digit->gotoAndStop((c >= '0' && c <= '9' ? c - '0' : 0) + 1);
}

}  // namespace game::training
