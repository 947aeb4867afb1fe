/*
 * Gives the four mission screens bare entries that record the screen's name in MyLocation and then
 * stop; initMissionPlay sets up nothing.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initMissionPlay() {}
void GameRoot::enterMissionIntro() {
  MyLocation = "MissionIntro";
  stop();
}
void GameRoot::enterMissionPlay() {
  MyLocation = "PlayingMission";
  stop();
}
void GameRoot::enterMissionFail() {
  MyLocation = "MissionFailed";
  stop();
}
void GameRoot::enterMissionWin() {
  MyLocation = "MissionSuccess";
  stop();
}

}  // namespace game
