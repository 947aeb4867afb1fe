/*
 * Marks the dossier screen in MyLocation and stops the playhead there.
 */
#include "shell/GameRoot.h"

namespace game {

void GameRoot::initDossier() {}
void GameRoot::enterDossier() {
  MyLocation = "MyFile";
  stop();
}

}  // namespace game
