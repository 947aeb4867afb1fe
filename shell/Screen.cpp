// What every screen stands on: arming, freezing, removing, name tiles, digits.

#include "shell/GameRoot.h"

namespace game {

void GameRoot::freezeAnimations() {
  // PauseTimeline is null until the frame-1 script or an earlier freeze has filled it.
  if (PauseTimeline) PauseTimeline->clear();
  PauseTimeline = platform().tweens.freezeAll();
}

void GameRoot::arm(const ClipPtr& control, const std::string& handler,
                   std::function<void(const PressEvent&)> fn) {
  // The handler name is the key by which disarm later finds this press.
  if (control) control->addPress({handler, std::move(fn)});
}

void GameRoot::disarm(const ClipPtr& control, const std::string& handler) {
  if (control) control->removePress(handler);
}

void GameRoot::removePlaced(PlacedClip& clip) {
  if (clip) clip->removeFromParent();
  clip.reset();
}

void GameRoot::removeMade(ClipPtr& clip) {
  if (clip) clip->removeFromParent();
  clip.reset();
}

platform::TweenSpec GameRoot::slideIn(const ClipPtr& clip, double x, double y) {
  using platform::Prop;
  return {clip, 0.2, {{Prop::X, x}, {Prop::Y, y}, {Prop::Alpha, 1}}, 0, platform::Ease::CubicInOut, {}};
}

std::string GameRoot::tileLabel(const std::optional<std::string>& stored) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (!stored || stored->rfind("Letter", 0) != 0) return "LetterBLANK";
  // Six is the length of "Letter": "LetterQ" leaves "Q" and is kept, while "Letterq" and
  // "LetterQQ" fall through to "LetterBLANK".
  std::string symbol = stored->substr(6);
  bool letter = symbol.size() == 1 && symbol[0] >= 'A' && symbol[0] <= 'Z';
  if (letter || symbol == "SPACE" || symbol == "BLANK") return *stored;
  return "LetterBLANK";
}

void GameRoot::showName(const ClipPtr& holder, const std::array<std::string, 10>& labels) {
  if (!holder) return;
  for (int slot = 1; slot <= 10; ++slot)
    if (auto tile = holder->child("Letter" + std::to_string(slot))) tile->gotoAndStop(tileLabel(labels[slot - 1]));
}

void GameRoot::showDigits(const ClipPtr& display, const std::string& text) {
  if (!display) return;
  // Characters fill the places from the left: "042" sends digit1, digit2 and digit3 to frames 1, 5
  // and 3. Characters without a place are skipped, and places beyond the end of the text keep the
  // frame they had.
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto place = display->child("digit" + std::to_string(i + 1));
    if (!place) continue;
    char c = text[i];
    // Anything that is not a digit shows as 0.
    int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
    place->gotoAndStop(digit + 1);
  }
}

}  // namespace game
