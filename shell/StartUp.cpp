// Start-up (frames 1, 2 and 4) and loading a player file (frame 6).

#include "shell/GameRoot.h"

namespace game {

void GameRoot::enterStartUp() {
  // The stage itself is stretched to the window by the desktop app: the game only
  // ever sees stage coordinates.
  platform().addFocusListener("GameRoot", [this] { handleActivate(); }, [this] { handleDeactivate(); });
  MyLocation = "StartUp";
  pausePosition = 0;
  createSounds();
  MyPlayerNumber = "Player1";
  MyNextLetter = "A";
  MyLetter.fill("");
  PauseTimeline = std::make_shared<platform::Group>();
  playEffect(MyTwinkleSound);
}

void GameRoot::enterSplash() {
  // Only the newest splash may end the wait: a start-up restarted by a focus
  // change leaves no older wait behind to play on through the file menu.
  if (splashWait) splashWait->cancel();
  if (SplashScreen)
    splashWait = platform().tweens.to(
        {SplashScreen.get(), 2.0, {{platform::Prop::X, SplashScreen->x}}, 0, platform::Ease::CubicInOut,
         [this] { LoadThenPlay(); }});
  stop();
}

void GameRoot::LoadThenPlay() {
  splashWait.reset();
  play();
}

void GameRoot::enterChooseFile() { openNameStore(); }

void GameRoot::enterFileLoading() {
  MyLocation = "FileLoading";
  startMusicInto(MyMenuMusic, MyMenuTrackSound);
  MyMissionNumber = 1;
  MyMissionOperator = "";
  MyHighScoreOperator = "Addition";
  MyTrainingOperator = "Addition";
  MyTrainingSkill = "Easy";
  MyCurrentTrainingSolution = "";
  MyCurrentTrainingScore = 0;
  MyCurrentTrainingScoreDisplay = "";
  MyGameMode = "Mission";
  MySolution = "";
  MyProblemA = "";
  MyProblemB = "";
  MyLocks = 0;
  openPlayerStore();
  startInto(MyVoice, MyDossierWelcomeSound);
}

}  // namespace game
