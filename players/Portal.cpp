// The portal page (frame 19): reached from the menu's Ambervane button; a press
// anywhere on it goes back to the file selection through frame 4.

#include "shell/GameRoot.h"

namespace game {

void GameRoot::ActivateAmbervanePortal(const PressEvent&) {
  freezeAnimations();
  closeFileMenu();
  playEffect(MyChirpSound);
  // Started after the freeze, so it runs to its end and stops the voice.
  fadeAndStopVoice();
  gotoAndStop("AmbervanePortal");
}

void GameRoot::enterPortal() {
  arm(AmbervanePortal, "ExitAmbervanePortal",
      [this](const PressEvent& e) { ExitAmbervanePortal(e); });
  stop();
}

void GameRoot::ExitAmbervanePortal(const PressEvent&) {
  freezeAnimations();
  disarm(AmbervanePortal, "ExitAmbervanePortal");
  playEffect(MyTwinkleSound);
  // The page leaves with frame 19; frame 4 opens the name store again for the menu.
  gotoAndPlay("ChooseFile");
}

}  // namespace game
