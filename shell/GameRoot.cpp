#include "shell/GameRoot.h"

#include <utility>

#include "banks/ProblemBank.h"

namespace game {

GameRoot::GameRoot(platform::Platform& platform)
    : platform::Clip(platform, platform.scenes.find("GameRoot"), "root") {
  registerFrameScripts();
  setPlacementObserver([this](const std::string& name, const ClipPtr& clip) { bindPlaced(name, clip); });
  addStartUpFocusRows();
  registerProblemBanks(platform);
  initPlayers();
  initDossier();
  initMissions();
  initTraining();
}

GameRoot& GameRoot::of(const platform::Clip& clip) { return static_cast<GameRoot&>(*clip.platform().root()); }

void GameRoot::registerFrameScripts() {
  // Frames 3, 10 and 15 have no script.
  static const std::pair<int, void (GameRoot::*)()> kScripts[] = {
      {1, &GameRoot::enterStartUp},          {2, &GameRoot::enterSplash},
      {4, &GameRoot::enterChooseFile},       {5, &GameRoot::enterFileSelection},
      {6, &GameRoot::enterFileLoading},      {7, &GameRoot::enterDossier},
      {8, &GameRoot::enterOperationChoice},  {9, &GameRoot::enterMissionMap},
      {11, &GameRoot::enterMissionIntro},    {12, &GameRoot::enterMissionPlay},
      {13, &GameRoot::enterMissionFail},     {14, &GameRoot::enterMissionWin},
      {16, &GameRoot::enterTrainingRoom},    {17, &GameRoot::enterTrainingSkill},
      {18, &GameRoot::enterTrainingRun},     {19, &GameRoot::enterPortal},
  };
  for (const auto& [frame, script] : kScripts) setFrameScript(frame, [this, script] { (this->*script)(); });
}

void GameRoot::bindPlaced(const std::string& name, const ClipPtr& clip) {
  auto it = placed_.find(name);
  if (it == placed_.end()) return;
  if (clip)
    it->second->bind(clip);
  else
    it->second->reset();
}

GameRootPtr launchGame(platform::Platform& platform) {
  auto root = std::make_shared<GameRoot>(platform);
  platform.stores.onSaveFailure([game = std::weak_ptr<GameRoot>(root)](platform::SaveFailure why) {
    if (auto live = game.lock()) live->tellSaveFailed(why);
  });
  platform.setRoot(root);
  root->play();
  platform.start();
  return root;
}

}  // namespace game
