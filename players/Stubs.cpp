/*
 * Stops the timeline on both screens; the first also sets MyLocation.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initPlayers() {}
void GameRoot::enterFileSelection() {
  MyLocation = "FileSelection";
  stop();
}
void GameRoot::enterPortal() { stop(); }

}  // namespace game
