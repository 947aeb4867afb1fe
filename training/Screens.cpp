#include "shell/GameRoot.h"

namespace game {

// The training room's screens are not built yet: each frame only says where the
// player is and waits.
void GameRoot::initTraining() {}
void GameRoot::enterTrainingRoom() {
  MyLocation = "TrainingRoom";
  stop();
}
void GameRoot::enterTrainingSkill() {
  MyLocation = "TrainingDifficulty";
  stop();
}
void GameRoot::enterTrainingRun() {
  MyLocation = "TrainingRun";
  stop();
}

}  // namespace game
