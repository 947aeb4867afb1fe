/*
 * Gives the choice, map and mission screens bare entries: each records its screen's name in
 * MyLocation, then calls stop() and does nothing else, and initMissions has no setup to do.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initMissions() {}
void GameRoot::enterOperationChoice() {
  MyLocation = "ChooseOperation";
  stop();
}
void GameRoot::enterMissionMap() {
  MyLocation = "ChooseMission";
  stop();
}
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
