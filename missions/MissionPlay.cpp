// The class behaviours and focus rows of the intro, play, fail and win screens.

#include "shell/GameRoot.h"

namespace game {

void GameRoot::initMissionPlay() {
  initIntroScreen();
  initKeypadWatch();
  initPlayScreen();
  initCountdown();
  initFailScreen();
  initWinScreen();
}

}  // namespace game
