/*
 * Records which menu screen is showing and stops there, without arming buttons or adding focus
 * rows.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initMissionMenus() {}
void GameRoot::enterOperationChoice() {
  MyLocation = "ChooseOperation";
  stop();
}
void GameRoot::enterMissionMap() {
  MyLocation = "ChooseMission";
  stop();
}

}  // namespace game
