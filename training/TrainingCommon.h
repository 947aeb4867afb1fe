#pragma once
// What the training screens share: the clip helpers and the way their three-place
// number displays are drawn.

#include <functional>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "shell/ClipHelpers.h"

namespace game::training {

// A text as the three-place displays draw it: "0" put in front until it has three
// characters. Numbers are made with paddedNumber first, so none is ever cut.
inline std::string padToThree(const std::string& text) {
  return text.size() >= 3 ? text : std::string(3 - text.size(), '0') + text;
}

// Place `place` (digit1 to digit3) of a number display: frame d + 1 shows digit d,
// and anything that is not a digit shows as 0.
inline void showPlace(const platform::ClipPtr& display, int place, char c) {
  if (auto digit = childOf(display, "digit" + std::to_string(place)))
    digit->gotoAndStop((c >= '0' && c <= '9' ? c - '0' : 0) + 1);
}

}  // namespace game::training
