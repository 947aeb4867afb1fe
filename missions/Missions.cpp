/*
 * Sets up the mission menus first, then the mission play screens.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initMissions() {
  initMissionMenus();
  initMissionPlay();
}

}  // namespace game
