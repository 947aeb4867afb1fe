// The keypad watch (class WatchSelector_129) on the agent's arm, and the rules by
// which its digit and Clear keys build MySolution on an answer display.

#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

// The frames of the three digit clips are also the record of how many digits stand typed:
// typeDigit keeps no counter and reads them back.
constexpr int kBlankFrame = 1;
constexpr int kZeroFrame = 11;  // 1 to 9 stand on frames 2 to 10, 0 after them
constexpr int kPlaces = 3;

// 7 gives frame 8. 0 needs its own case, since 0 + 1 would land on the blank frame and look like
// an empty place.
int frameOfDigit(int digit) {
  return digit == 0 ? kZeroFrame : digit + 1;
}

// The play screen's display: 38 units apart, each 2 higher than the one on its left,
// the group centred on (-21, -43).
const GameRoot::EntryPlaces kPlayPlaces{{{
    {{{-21, -43}, {0, 0}, {0, 0}}},
    {{{-40, -42}, {-2, -44}, {0, 0}}},
    {{{-59, -41}, {-21, -43}, {17, -45}}},
}}};

// digit1..digit3 of a display, or nothing when the display or a place is gone.
std::optional<std::array<ClipPtr, kPlaces>> placesOf(const ClipPtr& display) {
  if (!display) return std::nullopt;
  std::array<ClipPtr, kPlaces> places;
  for (int i = 0; i < kPlaces; ++i) {
    places[i] = display->child("digit" + std::to_string(i + 1));
    // All three places or none, so callers can use every entry without a null check.
    if (!places[i]) return std::nullopt;
  }
  return places;
}

bool blank(const ClipPtr& place) {
  return place->currentFrame() == kBlankFrame;
}

}  // namespace

void GameRoot::initKeypadWatch() {
  platform().setBehaviour("WatchSelector_129", [](platform::Clip& watch) {
    // Every frame carries the script, so the keys are armed whichever frame the watch is sent to.
    for (int frame = 1; frame <= watch.totalFrames(); ++frame)
      watch.setFrameScript(frame, [&watch] { GameRoot::of(watch).wireWatch(watch); });
  });
  std::vector<WatchKey> keys;
  for (int digit = 0; digit <= 9; ++digit) {
    std::string name = "Button" + std::to_string(digit);
    keys.push_back(
        {name, name + "Down", [this, digit](const PressEvent& e) { ButtonDigitDown(digit, e); }});
  }
  keys.push_back(
      {"ButtonClear", "ButtonClearDown", [this](const PressEvent& e) { ButtonClearDown(e); }});
  keys.push_back(
      {"ButtonEnter", "ButtonEnterDown", [this](const PressEvent& e) { ButtonEnterDown(e); }});
  // Keys are filed by game mode and replace any earlier list of that mode as a whole.
  setWatchKeys("Mission", std::move(keys));
}

void GameRoot::setWatchKeys(const std::string& mode, std::vector<WatchKey> keys) {
  watchKeys_[mode] = std::move(keys);
}

void GameRoot::wireWatch(platform::Clip& watch) {
  // The mode is looked up when the frame script runs, not at setup. A mode with no keys leaves the
  // watch unarmed, but it still stops.
  if (auto it = watchKeys_.find(MyGameMode); it != watchKeys_.end())
    for (const auto& key : it->second) arm(watch.child(key.key), key.handler, key.fn);
  watch.stop();
}

// Typing 0, 7, 4, 2 gives "0", then "7", "74" and "742"; a fifth key only chirps, because the
// sound comes before any check.
void GameRoot::typeDigit(int digit, const ClipPtr& display, const EntryPlaces& places,
                         std::initializer_list<ClipPtr> doors) {
  playEffect(MyChirpSound);
  auto shown = placesOf(display);
  if (!shown) return;
  auto& place = *shown;
  // A 0 in the first place is always the whole entry: the next digit either replaces it or is
  // ignored, so no number gets a leading zero.
  bool loneZero = place[0]->currentFrame() == kZeroFrame;
  std::string text = std::to_string(digit);
  int count = 0;
  if (blank(place[0]) || (loneZero && digit != 0)) {
    // A first digit starts a new answer, so the lights of the last one go out and MySolution is
    // overwritten, not extended.
    for (const auto& door : doors) setAnswerLight(door, "Off");
    MySolution = text;
    count = 1;
  } else if (loneZero) {
    return;  // 0 after the lone 0
  } else if (blank(place[1])) {
    MySolution += text;
    count = 2;
  } else if (blank(place[2])) {
    MySolution += text;
    count = 3;
  } else {
    return;  // three digits already
  }
  place[count - 1]->gotoAndStop(frameOfDigit(digit));
  // The group is centred anew for each length, so earlier digits move too: a second digit shifts
  // the first from (-21, -43) to (-40, -42).
  for (int i = 0; i < count; ++i) {
    place[i]->x = places.byCount[count - 1][i].x;
    place[i]->y = places.byCount[count - 1][i].y;
  }
}

void GameRoot::clearEntry(const ClipPtr& display, std::initializer_list<ClipPtr> doors) {
  MySolution.clear();
  playEffect(MyBeepClearSound);
  for (const auto& door : doors) setAnswerLight(door, "Off");
  blankEntry(display);
}

// Leaves MySolution as it is. The next digit finds the first place blank and overwrites it.
void GameRoot::blankEntry(const ClipPtr& display) {
  if (auto places = placesOf(display))
    for (const auto& place : *places) place->gotoAndStop(kBlankFrame);
}

void GameRoot::setAnswerLight(const ClipPtr& door, const std::string& label) {
  if (!door) return;
  auto left = door->child("LeftDoor");
  goTo(childOf(left, "AccessGranted"), label);
}

void GameRoot::ButtonDigitDown(int digit, const PressEvent&) {
  typeDigit(digit, EnterScreen.get(), kPlayPlaces, {DoorA, DoorB});
}

void GameRoot::ButtonClearDown(const PressEvent&) {
  clearEntry(EnterScreen.get(), {DoorA, DoorB});
}

}  // namespace game
