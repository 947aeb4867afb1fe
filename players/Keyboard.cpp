// The name keyboard: slides in under the edited player's button; each letter is
// saved at once into the first empty slot of that player's name.

#include <string_view>
#include <vector>

#include "players/PlayersLayout.h"
#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

using platform::Ease;
using platform::Prop;
using platform::PropValue;

// One animation of the keyboard's slide in or out.
struct SlideStep {
  std::string_view clip;  // "MainBackground", "MyKeyboard", or a part of MainBackground
  std::vector<PropValue> to;
  double seconds;
  double delay = 0;
  Ease ease = Ease::CubicInOut;
  // Set on a single entry of kSlideIn. With none the keys would stay dead, and with two they would
  // be armed twice.
  bool endsOpening = false;  // its completion arms the keys
};

// The entries become separate tweens started together, not a chain. The keys are armed after 1
// second, while PressEnter, delayed by 0.5, is still fading in until 1.5.
const SlideStep kSlideIn[] = {
    {"MainBackground", {{Prop::X, kMenuUp.x}, {Prop::Y, kMenuUp.y}}, 1, 0, Ease::ExpoInOut, true},
    {"MyKeyboard",
     {{Prop::X, kKeyboardShown.x}, {Prop::Y, kKeyboardShown.y}},
     1,
     0,
     Ease::ExpoInOut},
    {"TitleAgent", {{Prop::Alpha, 0}}, 1, 0, Ease::ExpoInOut},
    {"MainSettingsButton", {{Prop::Alpha, 0}}, 0.5},
    {"Player1Edit", {{Prop::Alpha, 0}}, 0.2},
    {"Player2Edit", {{Prop::Alpha, 0}}, 0.2},
    {"Player3Edit", {{Prop::Alpha, 0}}, 0.2},
    {"AgentFileName", {{Prop::Alpha, 1}}, 1},
    {"PressEnter", {{Prop::Alpha, 1}}, 1, 0.5},
};

// A player button has two entries because its move takes 0.5 seconds and its fade 1; they change
// different properties, so neither tween takes over the other. All three buttons are listed, so
// the table need not know which one was edited.
const SlideStep kSlideOut[] = {
    {"TitleAgent", {{Prop::Alpha, 1}}, 1, 0, Ease::ExpoInOut},
    {"MainSettingsButton", {{Prop::Alpha, 1}}, 0.5},
    {"MainBackground", {{Prop::X, kMenuDown.x}, {Prop::Y, kMenuDown.y}}, 0.75, 0, Ease::ExpoInOut},
    {"MyKeyboard",
     {{Prop::X, kKeyboardParked.x}, {Prop::Y, kKeyboardParked.y}},
     0.75,
     0,
     Ease::ExpoInOut},
    {"Player1Button", {{Prop::X, kPlayerButtonRest[0].x}, {Prop::Y, kPlayerButtonRest[0].y}}, 0.5},
    {"Player2Button", {{Prop::X, kPlayerButtonRest[1].x}, {Prop::Y, kPlayerButtonRest[1].y}}, 0.5},
    {"Player3Button", {{Prop::X, kPlayerButtonRest[2].x}, {Prop::Y, kPlayerButtonRest[2].y}}, 0.5},
    {"Player1Button", {{Prop::Alpha, 1}}, 1},
    {"Player2Button", {{Prop::Alpha, 1}}, 1},
    {"Player3Button", {{Prop::Alpha, 1}}, 1},
    {"Player1Edit", {{Prop::Alpha, 1}}, 1},
    {"Player2Edit", {{Prop::Alpha, 1}}, 1},
    {"Player3Edit", {{Prop::Alpha, 1}}, 1},
    {"AgentFileName", {{Prop::Alpha, 0}}, 0.5},
    {"PressEnter", {{Prop::Alpha, 0}}, 0.25},
};

// The 27 keys that put a symbol into the name: A to Z and SPACE.
const std::vector<std::string>& symbolKeys() {
  static const std::vector<std::string> symbols = [] {
    std::vector<std::string> s;
    for (char c = 'A'; c <= 'Z'; ++c) s.emplace_back(1, c);
    s.emplace_back("SPACE");
    return s;
  }();
  return symbols;
}

// "A" gives "KeyAPress" and "SPACE" gives "KeySPACEPress". Arming and disarming both build the
// name here, so they agree.
std::string symbolHandler(const std::string& symbol) {
  return "Key" + symbol + "Press";
}

// The menu and the keyboard are clips of their own; any other name is looked up as a part of the
// menu.
ClipPtr slidingClip(const GameRoot& root, std::string_view name) {
  if (name == "MainBackground") return root.MainBackground.get();
  if (name == "MyKeyboard") return root.MyKeyboard.get();
  return root.menuPart(std::string(name));
}

ClipPtr key(const GameRoot& root, const std::string& name) {
  return childOf(root.MyKeyboard, name);
}

}  // namespace

void GameRoot::EditName(int player, const PressEvent&) {
  // The key handlers find the name to change through this value, by way of editedPlayer().
  MyPlayerNumber = playerName(player);
  // Keeps a second edit or a menu press from cutting in while the keyboard is up; EnterButton()
  // arms the controls again.
  disarmMenuControls();
  if (auto caption = menuPart("LabelAgentFile")) caption->visible = false;
  platform().tweens.to(moveTo(playerButton(player), 0.5, kEditedPlayerButton.x,
                              kEditedPlayerButton.y, Ease::CubicInOut));
  for (int other = 1; other <= 3; ++other)
    if (other != player)
      platform().tweens.to(fadeTo(playerButton(other), 0.2, 0, Ease::CubicInOut));
  ShowKeyboard();
}

void GameRoot::ShowKeyboard() {
  for (const auto& step : kSlideIn) {
    std::function<void()> done;
    if (step.endsOpening) done = [this] { Activatekeyboard(); };
    platform().tweens.to(
        tweenTo(slidingClip(*this, step.clip), step.seconds, step.to, step.ease, done, step.delay));
  }
  playEffect(MyTwinkleSound);
}

void GameRoot::Activatekeyboard() {
  // The symbol is captured by value, because the handler is called long after this loop has ended.
  for (const auto& symbol : symbolKeys())
    arm(key(*this, "Key" + symbol), symbolHandler(symbol),
        [this, symbol](const PressEvent& e) { KeyPress(symbol, e); });
  arm(key(*this, "KeyCLEAR"), "KeyCLEARPress", [this](const PressEvent& e) { KeyCLEARPress(e); });
  arm(key(*this, "KeyEnter"), "EnterButton", [this](const PressEvent& e) { EnterButton(e); });
}

void GameRoot::KeyPress(const std::string& symbol, const PressEvent&) {
  MyNextLetter = symbol;
  KeyLetterPress();
}

void GameRoot::KeyLetterPress() {
  playEffect(MyChirpSound);
  int player = editedPlayer();
  if (player == 0) return;
  int slot = 0;
  // Stops at the first blank slot: with B and O stored in slots 1 and 2, slot becomes 3. It stays
  // 0 when all ten are taken.
  for (int k = 1; k <= 10 && slot == 0; ++k)
    if (getValFN(nameKey(player, k)) == "LetterBLANK") slot = k;
  if (slot == 0) {
    playEffect(MyBeepWrongSound);  // the name is full
    return;
  }
  std::string label = "Letter" + MyNextLetter;
  // The two "Letter" names differ in meaning: for an A in slot 3, the tile "Letter3" is the
  // position and "LetterA" the frame it shows.
  if (auto button = playerButton(player))
    if (auto tile = button->child("Letter" + std::to_string(slot))) tile->gotoAndStop(label);
  // A name never starts with a space; the tile shows it until the next letter.
  if (slot == 1 && MyNextLetter == "SPACE") {
    // Leaving before setValFN() keeps slot 1 blank in the store, so the next letter goes there and
    // replaces the tile.
    playEffect(MyBeepWrongSound);
    return;
  }
  setValFN(nameKey(player, slot), label);
}

void GameRoot::KeyCLEARPress(const PressEvent&) {
  playEffect(MyChirpSound);
  int player = editedPlayer();
  if (player == 0) return;
  // Blanks all ten slots, since KeyLetterPress() looks for the first blank and would otherwise
  // stop at leftover letters.
  for (int slot = 1; slot <= 10; ++slot) setValFN(nameKey(player, slot), "LetterBLANK");
  showName(playerButton(player), blankName());
}

void GameRoot::EnterButton(const PressEvent&) {
  // Every player left without a name, not only the edited one, is called PLAYER again.
  for (int player = 1; player <= 3; ++player) {
    // Slot 1 alone tells whether a name is empty, as letters fill from the front and a space is
    // refused there.
    if (getValFN(nameKey(player, 1)) != "LetterBLANK") continue;
    restoreDefaultName(player);
  }
  for (const auto& symbol : symbolKeys()) disarm(key(*this, "Key" + symbol), symbolHandler(symbol));
  disarm(key(*this, "KeyCLEAR"), "KeyCLEARPress");
  disarm(key(*this, "KeyEnter"), "EnterButton");
  // An Enter pressed before PressEnter has finished fading in is covered: the new Alpha tween
  // takes the property from the older one.
  for (const auto& step : kSlideOut)
    platform().tweens.to(
        tweenTo(slidingClip(*this, step.clip), step.seconds, step.to, step.ease, {}, step.delay));
  // The menu answers again at once, while the slide out is still running.
  armMenuControls();
  if (auto caption = menuPart("LabelAgentFile")) caption->visible = true;
  playEffect(MyTwinkleSound);
}

// Turns the stored name back into a number, "Player2" into 2; anything else gives 0, on which the
// key handlers change no name.
int GameRoot::editedPlayer() const {
  for (int player = 1; player <= 3; ++player)
    if (MyPlayerNumber == playerName(player)) return player;
  return 0;
}

// Updates the tiles on screen and the stored slots together, so that both hold the same name.
void GameRoot::restoreDefaultName(int player) {
  showName(playerButton(player), defaultName());
  for (int slot = 1; slot <= 10; ++slot)
    setValFN(nameKey(player, slot), defaultNameTiles()[slot - 1]);
}

}  // namespace game
