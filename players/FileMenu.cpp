// The file-selection menu (frame 5): the three player files, their saved names,
// and the buttons that lead to the settings page, the name keyboard and the portal.

#include "players/PlayersLayout.h"
#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"
#include "store/Keys.h"

namespace game {

using platform::Ease;
using platform::Prop;

void GameRoot::initPlayers() {
  initPlayerClasses(platform());
}

void GameRoot::enterFileSelection() {
  MyLocation = "FileSelection";
  // The settings page is new, so no Reset button is selected on it.
  MyEraseTarget = 0;
  startInto(MyVoice, MyWelcomeAgentSound);
  // The sequence is already running when it is returned; its steps are all added within this call,
  // before a tick can find it empty and finish it.
  myMainMenuTimeline = platform().tweens.sequence();
  for (int player = 1; player <= 3; ++player) {
    const auto& rest = kPlayerButtonRest[player - 1];
    myMainMenuTimeline->then(slideIn(playerButton(player), rest.x, rest.y));
  }
  // These two keep their authored height.
  myMainMenuTimeline->then(tweenTo(menuPart("LabelAgentFile"), 0.2,
                                   {{Prop::X, kAgentFileCaptionX}, {Prop::Alpha, 1}},
                                   Ease::CubicInOut));
  myMainMenuTimeline->then(tweenTo(menuPart("MainSettingsButton"), 0.2,
                                   {{Prop::X, kSettingsGroupX}, {Prop::Alpha, 1}},
                                   Ease::CubicInOut));
  // Arming waits for the last slide to end, so a sequence frozen before that leaves the buttons
  // unarmed.
  myMainMenuTimeline->onComplete([this] { ActivatemyMainMenus(); });
  stop();
}

void GameRoot::ActivatemyMainMenus() {
  armMenuButtons();
  SetSavedNames();
}

// Shows the three stored names, then brings in the edit buttons. Slots count from 1 and the array
// from 0, so slot 10 lands in labels[9].
void GameRoot::SetSavedNames() {
  for (int player = 1; player <= 3; ++player) {
    std::array<std::string, 10> labels;
    for (int slot = 1; slot <= 10; ++slot) labels[slot - 1] = storedTile(player, slot);
    showName(playerButton(player), labels);
  }
  for (int player = 1; player <= 3; ++player)
    platform().tweens.to(
        fadeTo(menuPart(editButtonName(player)), 0.25, 1, Ease::CubicInOut, {}, 0.25));
  // Runs at once, without waiting for the fades started above.
  armEditButtons();
}

// Makes the pressed player the current one and copies the ten stored tiles into MyLetter. The copy
// comes before closeFileMenu(), which resets myLocalSOFN and removes the menu.
void GameRoot::PlayerButtonDown(int player, const PressEvent&) {
  fadeOut(MyVoice, 0.5);
  MyPlayerNumber = playerName(player);
  for (int slot = 1; slot <= 10; ++slot) MyLetter[slot - 1] = storedTile(player, slot);
  closeFileMenu();
  collectGarbage();
  play();
}

// ---- the eight controls of the menu ----

void GameRoot::armMenuButtons() {
  // The handler names must match those in disarmMenuButtons(), which builds them from the same
  // helpers; change both together.
  for (int player = 1; player <= 3; ++player)
    arm(playerButton(player), playerButtonHandler(player),
        [this, player](const PressEvent& e) { PlayerButtonDown(player, e); });
  arm(menuPart("MainSettingsButton.Settings"), "ActivateSettings",
      [this](const PressEvent& e) { ActivateSettings(e); });
  arm(menuPart("MainSettingsButton.Ambervane"), "ActivateAmbervanePortal",
      [this](const PressEvent& e) { ActivateAmbervanePortal(e); });
}

void GameRoot::armEditButtons() {
  for (int player = 1; player <= 3; ++player)
    arm(menuPart(editButtonName(player)), editHandler(player),
        [this, player](const PressEvent& e) { EditName(player, e); });
}

// For coming back to a menu that is already in place, from the settings page or the keyboard. On
// first entry the two halves are armed separately, with the names shown in between.
void GameRoot::armMenuControls() {
  armMenuButtons();
  armEditButtons();
}

void GameRoot::disarmMenuButtons() {
  for (int player = 1; player <= 3; ++player)
    disarm(playerButton(player), playerButtonHandler(player));
  disarm(menuPart("MainSettingsButton.Settings"), "ActivateSettings");
  disarm(menuPart("MainSettingsButton.Ambervane"), "ActivateAmbervanePortal");
}

void GameRoot::disarmMenuControls() {
  disarmMenuButtons();
  for (int player = 1; player <= 3; ++player)
    disarm(menuPart(editButtonName(player)), editHandler(player));
}

void GameRoot::closeFileMenu() {
  // Has to come first: the buttons are found through MainBackground, which is removed below.
  disarmMenuButtons();
  // The edit buttons' registrations go with MainBackground.
  removePlaced(SettingsPage);
  removePlaced(MainBackground);
  removePlaced(MyKeyboard);
  myLocalSOFN.reset();
}

// Resolves the path from MainBackground on each call, so no pointer to a part is kept after the
// menu is replaced.
ClipPtr GameRoot::menuPart(const std::string& path) const {
  return partAt(MainBackground, path);
}

ClipPtr GameRoot::playerButton(int player) const {
  return menuPart(playerButtonName(player));
}

}  // namespace game
