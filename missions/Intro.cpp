// The mission intro (frame 11, "RunMyMission"): the game music starts, a mask fades,
// the door sounds, a face and two eyes fade in and look, then play begins.

#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

using platform::Ease;

void GameRoot::enterMissionIntro() {
  MyLocation = "MissionIntro";
  startInto(MyMusicSound, MyGameTrackSound, 0, 1);
  if (auto caption = childOf(IntroComputer, "IntroOperator"))
    caption->gotoAndStop("Intro" + MyMissionOperator);
  if (auto uniform = childOf(IntroComputer, "IntroUniform"))
    uniform->gotoAndStop(gearNumber(getVal(MyPlayerNumber + "MyUniform")));
  myIntroTimeline = platform().tweens.sequence();
  auto& intro = *myIntroTimeline;
  intro.then(fadeTo(BlackBoxMask.get(), 1.0, 0, Ease::CubicInOut, [this] { MyGamePlayDoor(); }));
  intro.then(fadeTo(IntroFace.get(), 0.2, 1, Ease::CubicInOut), 0.75);
  intro.together(fadeTo(IntroEye2.get(), 0.2, 1, Ease::CubicInOut));
  intro.together(fadeTo(IntroEye1.get(), 0.2, 1, Ease::CubicInOut));
  intro.then(moveTo(IntroEye2.get(), 0.5, 943, 250, Ease::CubicInOut));
  intro.together(moveTo(IntroEye1.get(), 0.5, 529, 280, Ease::CubicInOut));
  intro.onComplete([this] { GameIsOn(); });
  stop();
}

void GameRoot::MyGamePlayDoor() {
  if (IntroComputer) IntroComputer->play();
  playEffect(MyDoorSound);
}

void GameRoot::GameIsOn() {
  freezeAnimations();
  removePlaced(BlackBox);
  removePlaced(IntroComputer);
  removePlaced(IntroEye2);
  removePlaced(IntroEye1);
  removePlaced(IntroFace);
  removePlaced(MyGrid);
  collectGarbage();
  // The game music plays on into mission play. Mission play is entered now, not
  // at the next tick: a paint in between would show the bare stage, the intro's
  // clips gone and play's not yet placed.
  gotoAndPlay(currentFrame() + 1);
}

void GameRoot::initIntroScreen() {
  FocusRow row;
  row.onDeactivate = [this] {
    if (myIntroTimeline) myIntroTimeline->pause();
    holdGameMusic();
  };
  row.onActivate = [this] {
    if (myIntroTimeline) myIntroTimeline->resume();
    resumeGameMusic();
  };
  addFocusRow("MissionIntro", std::move(row));
}

}  // namespace game
