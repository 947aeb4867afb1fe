/*
 * Builds the root object, ties it to its timeline and sets it running. The constructor attaches
 * the frame scripts and an observer that fills and empties the PlacedClip fields as clips come and
 * go, then lets each group of screens set itself up. makeGame only constructs; startGame has to
 * follow, and it sets the display root before playing, because GameRoot::of finds the game through
 * that root.
 */
#include "shell/GameRoot.h"

#include <set>
#include <utility>

#include "banks/ProblemBank.h"

namespace game {

GameRoot::GameRoot(platform::Platform& platform)
    : platform::Clip(platform, platform.scenes.find("GameRoot"), "root") {
  registerFrameScripts();
  // The PlacedClip members have registered in placed_ before this body runs, so names can be
  // looked up from the first placement on.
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
  // A clip whose name has no registered field needs no binding.
  if (it == placed_.end()) return;
  if (clip)
    it->second->bind(clip);
  else
    it->second->reset();
}

std::vector<std::string> GameRoot::missingFromScenes() const {
  const auto& scenes = platform().scenes;
  std::vector<std::string> missing;
  std::set<std::string> seen{"GameRoot"}, placedHere;
  std::vector<std::string> toVisit{"GameRoot"};
  while (!toVisit.empty()) {
    std::string name = std::move(toVisit.back());
    toVisit.pop_back();
    const platform::ClassDef* def = scenes.find(name);
    if (!def) {
      missing.push_back("the class " + name);
      continue;
    }
    for (const auto& child : def->children) {
      if (name == "GameRoot") placedHere.insert(child.name);
      // The insert succeeds once per class name, so a class used in several places is visited once
      // and classes that contain each other cannot loop forever.
      if (!child.className.empty() && seen.insert(child.className).second)
        toVisit.push_back(child.className);
    }
  }
  // Without the root class no child was recorded, and the loop below would report every registered
  // clip on top of the real cause.
  if (!scenes.find("GameRoot")) return missing;
  for (const auto& [name, field] : placed_)
    if (!placedHere.count(name)) missing.push_back("the clip " + name);
  return missing;
}

GameRootPtr makeGame(platform::Platform& platform) {
  auto root = std::make_shared<GameRoot>(platform);
  // The weak pointer keeps the callback from holding the game alive or calling into one that is
  // gone.
  platform.stores.onSaveFailure([game = std::weak_ptr<GameRoot>(root)](platform::SaveFailure why) {
    if (auto live = game.lock()) live->tellSaveFailed(why);
  });
  return root;
}

void startGame(platform::Platform& platform, const GameRootPtr& root) {
  platform.setRoot(root);
  root->play();
  platform.start();
}

GameRootPtr launchGame(platform::Platform& platform) {
  auto root = makeGame(platform);
  startGame(platform, root);
  return root;
}

}  // namespace game
