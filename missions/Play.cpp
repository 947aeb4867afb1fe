// Mission play (frame 12): two problem banks stand one behind the other as doors,
// the arm brings the keypad watch, each right answer opens a lock and the front
// door, and the screen ends with the last lock, the time-out or the back button.

#include "missions/Countdown.h"
#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

using missions::Point;
using platform::Ease;

namespace {

constexpr Point kDoorPlace{791, 384};
constexpr Point kArmIn{577, 383};
constexpr Point kArmOut{336, 835};  // below the stage
// The halves slide to these places inside their bank.
constexpr double kLeftHalfOpenX = -772;
constexpr double kRightHalfOpenX = 742;
constexpr double kSlideSeconds = 0.7;
// Child positions on the root: the back door, the shadow, the front door.
constexpr std::size_t kBackDoor = 1, kShadow = 2, kFrontDoor = 3;

ClipPtr makeDoor(platform::Platform& platform, const std::string& className,
                 const std::string& name) {
  auto door = platform.create(className, name);
  door->x = kDoorPlace.x;
  door->y = kDoorPlace.y;
  return door;
}

// Back to the place and opacity that its bank's author gave a half.
void closeHalf(platform::Platform& platform, const ClipPtr& bank, const std::string& name) {
  auto half = bank->child(name);
  if (!half) return;
  platform.tweens.killTweensOf(half);
  const auto* def = platform.scenes.find(bank->className());
  if (!def) return;
  for (const auto& placement : def->children)
    if (placement.name == name) {
      half->x = placement.x;
      half->y = placement.y;
      half->alpha = placement.alpha;
      return;
    }
}

// The worn watch (whose frame wires the keypad) and the worn sleeve.
void dressArm(GameRoot& root) {
  if (!root.MyArm) return;
  if (auto watch = root.MyArm->child("WatchSelector"))
    watch->gotoAndStop(gearNumber(root.getVal(root.MyPlayerNumber + "MyWatch")));
  if (auto sleeve = root.MyArm->child("ArmUniform"))
    sleeve->gotoAndStop(gearNumber(root.getVal(root.MyPlayerNumber + "MyUniform")));
}

void setUpLockPanel(GameRoot& root) {
  const auto& layout = missions::lockLayoutOf(root.MyMissionNumber);
  if (root.MissionMap) root.MissionMap->gotoAndStop(layout.panelFrame);
  root.MyLocks = static_cast<Whole>(layout.locks.size());
  for (std::size_t i = 0; i < layout.locks.size(); ++i)
    if (auto& lock = root.Lock(static_cast<int>(i) + 1)) {
      lock->x = layout.locks[i].x;
      lock->y = layout.locks[i].y;
    }
  if (root.Pulse) {
    root.Pulse->x = layout.locks.front().x;
    root.Pulse->y = layout.locks.front().y;
  }
}

// The B bank behind, the shadow, the A bank in front; each bank draws its first
// problem as it is made.
void placeDoors(GameRoot& root) {
  std::string difficulty = missions::difficultyOf(root.MyMissionNumber);
  root.MyDifficultyB = root.MyMissionOperator + difficulty + "B";
  root.MyDifficultyA = root.MyMissionOperator + difficulty + "A";
  auto& platform = root.platform();
  root.DoorB = makeDoor(platform, root.MyDifficultyB, "DoorB");
  root.addChildAt(root.DoorB, kBackDoor);
  root.DoorShadowFade = makeDoor(platform, "DoorShadow", "DoorShadowFade");
  root.addChildAt(root.DoorShadowFade, kShadow);
  root.DoorA = makeDoor(platform, root.MyDifficultyA, "DoorA");
  root.addChildAt(root.DoorA, kFrontDoor);
}

}  // namespace

PlacedClip& GameRoot::Lock(int number) {
  return *Locks.at(static_cast<std::size_t>(number - 1));
}

std::vector<std::unique_ptr<PlacedClip>> GameRoot::placedFamily(const std::string& prefix,
                                                                int count) {
  std::vector<std::unique_ptr<PlacedClip>> family;
  for (int n = 1; n <= count; ++n)
    family.push_back(std::make_unique<PlacedClip>(placed_, prefix + std::to_string(n)));
  return family;
}

void GameRoot::enterMissionPlay() {
  MyLocation = "PlayingMission";
  myGameArmTimeline = platform().tweens.sequence();
  myGameArmTimeline->then(moveTo(
      MyArm.get(), 1.0, kArmIn.x, kArmIn.y, Ease::ExpoInOut, [this] { StartMissionTimer(); }, 0.5));
  dressArm(*this);
  arm(BackButton, "ButtonBackDown", [this](const PressEvent& e) { ButtonBackDown(e); });
  setUpLockPanel(*this);
  placeDoors(*this);
  myGameArmWinTimeline = platform().tweens.sequence(true);
  myGameArmWinTimeline->then(moveTo(MyArm.get(), 0.75, kArmOut.x, kArmOut.y, Ease::ExpoInOut));
  myGameArmWinTimeline->onComplete([this] { StopAndWin(); });
  myExitPic = platform().create("ExitScene" + std::to_string(MyMissionNumber), "myExitPic");
  stop();
}

void GameRoot::StartMissionTimer() {
  if (auto* clock = countdown()) clock->myTimer.start();
}

void GameRoot::ButtonEnterDown(const PressEvent&) {
  // From the last right answer on the doors are going away.
  if (MyLocks <= 0) return;
  bool doorAInFront = getChildIndex(DoorA) > getChildIndex(DoorB);
  const std::string& answer = doorAInFront ? MyProblemA : MyProblemB;
  if (MySolution == answer)
    judgeRight(doorAInFront);
  else
    judgeWrong();
}

void GameRoot::judgeRight(bool doorAInFront) {
  ClipPtr front = doorAInFront ? DoorA : DoorB;
  --MyLocks;
  MySolution.clear();
  blankEntry(EnterScreen.get());
  playEffect(MyBeepCorrectSound);
  setAnswerLight(front, "Correct");
  auto fadeShadow = [this] {
    platform().tweens.to(fadeTo(DoorShadowFade, 0.6, 0, Ease::CubicInOut));
  };
  if (MyLocks > 0) {
    fadeShadow();
    std::function<void()> swap = [this] { onFinishTweenB(); };
    if (doorAInFront) swap = [this] { onFinishTweenA(); };
    slideOpen(front, std::move(swap));
    playEffect(MyDoorSound);
    RunMap();
    return;
  }
  stopMissionTimer();
  fadeShadow();
  if (const ClipPtr& behind = doorAInFront ? DoorB : DoorA) behind->removeFromParent();
  slideOpen(front, [this] { RunMap(); });
  playEffect(MyDoorSound);
}

void GameRoot::judgeWrong() {
  playEffect(MyBeepWrongSound);
  blankEntry(EnterScreen.get());
  setAnswerLight(DoorA, "Wrong");
  setAnswerLight(DoorB, "Wrong");
  platform().trace.line("wrong");
}

void GameRoot::slideOpen(const ClipPtr& bank, std::function<void()> onLeftHalfOpen) {
  if (!bank) return;
  auto& tweens = platform().tweens;
  if (auto right = bank->child("RightDoor"))
    tweens.to(missions::moveXTo(right, kSlideSeconds, kRightHalfOpenX, Ease::CubicInOut));
  // A bank without halves still takes the time of a slide, so that play goes on.
  if (auto left = bank->child("LeftDoor"))
    tweens.to(missions::moveXTo(left, kSlideSeconds, kLeftHalfOpenX, Ease::CubicInOut,
                                std::move(onLeftHalfOpen)));
  else
    tweens.to(missions::waitOn(bank, kSlideSeconds, std::move(onLeftHalfOpen)));
}

void GameRoot::onFinishTweenA() {
  swapDoors(DoorA, DoorB);
}

void GameRoot::onFinishTweenB() {
  swapDoors(DoorB, DoorA);
}

void GameRoot::swapDoors(ClipPtr& opened, ClipPtr& other) {
  platform().tweens.to(fadeTo(DoorShadowFade, 0.1, 1, Ease::QuintIn));
  if (opened) setChildIndex(opened, kBackDoor);
  if (other) setChildIndex(other, kFrontDoor);
  restartBank(opened);
}

void GameRoot::restartBank(const ClipPtr& bank) {
  if (!bank) return;
  // A half still sliding (the right one ends on the same tick as the left one)
  // would carry the old slide over the new problem: end it and close the half.
  closeHalf(platform(), bank, "LeftDoor");
  closeHalf(platform(), bank, "RightDoor");
  bank->gotoAndPlay(1);
}

void GameRoot::RunMap() {
  const auto& layout = missions::lockLayoutOf(MyMissionNumber);
  int count = static_cast<int>(layout.locks.size());
  int opened = count - MyLocks;
  if (opened < 1 || opened > count) return;
  if (auto& lock = Lock(opened)) platform().tweens.to(fadeTo(lock.get(), 0.2, 1, Ease::QuintIn));
  if (opened == count) {
    MissionWin();
    return;
  }
  if (Pulse) {
    const Point& next = layout.locks[static_cast<std::size_t>(opened)];
    platform().tweens.to(moveTo(Pulse.get(), 0.5, next.x, next.y, Ease::QuintIn));
  }
  if (opened == count - 2 && ExitMovieLoader && myExitPic) ExitMovieLoader->addChild(myExitPic);
}

void GameRoot::MissionWin() {
  MyLocation = "MissionWin";
  stopMissionTimer();
  fadeOut(MyMusicSound, 1.25);
  disarm(BackButton, "ButtonBackDown");
  removePlaced(BackButton);
  removePlaced(TimerCodeRed);
  removePlaced(Pulse);
  removePlaced(EnterScreen);
  removeDoors(true);
  if (myGameArmWinTimeline) myGameArmWinTimeline->resume();
  platform().trace.line("MISSION SUCCESSFUL");
}

void GameRoot::StopAndWin() {
  freezeAnimations();
  removePlaced(MyArm);
  removeMissionTimer();
  removePlaced(MissionMap);
  collectGarbage();
  gotoAndStop("MissionWin");
}

void GameRoot::TimerFail() {
  // Once every lock is open the mission is won, whatever the countdown shows.
  if (MyLocks <= 0) return;
  stopMissionTimer();
  if (MyMusicSound) MyMusicSound->stop();
  freezeAnimations();
  clearPlayScreen();
  collectGarbage();
  gotoAndStop("MissionFail");
}

void GameRoot::ButtonBackDown(const PressEvent&) {
  stopMissionTimer();
  freezeAnimations();
  fadeOut(MyMusicSound, 1.0, [this] { stopSound(); });
  clearPlayScreen();
  collectGarbage();
  gotoAndPlay("ChooseOperation");
}

void GameRoot::stopSound() {
  // Nothing but a focus loss stops the game music during this fade. After one, the
  // operation choice starts the menu music itself when the focus returns (or has
  // already done so); a second playback here would run alongside it.
  bool lostFocus = MyMusicSound && !MyMusicSound->playing() && !MyMusicSound->ended();
  if (MyMusicSound) MyMusicSound->stop();
  if (!lostFocus) startMusicInto(MyMenuMusic, MyMenuTrackSound);
}

void GameRoot::clearPlayScreen() {
  disarm(BackButton, "ButtonBackDown");
  removePlaced(BackButton);
  removePlaced(TimerCodeRed);
  removePlaced(Pulse);
  removePlaced(MyArm);
  removePlaced(EnterScreen);
  removeMissionTimer();
  removePlaced(MissionMap);
  removeDoors(false);
}

void GameRoot::removeDoors(bool collectAfterEach) {
  for (ClipPtr* door : {&DoorA, &DoorShadowFade, &DoorB}) {
    bool shown = *door && (*door)->parent();
    removeMade(*door);
    if (shown && collectAfterEach) collectGarbage();
  }
}

void GameRoot::holdGameMusic() {
  if (!MyMusicSound) return;
  pausePosition = MyMusicSound->position();
  MyMusicSound->stop();
}

void GameRoot::resumeGameMusic() {
  // An activation that comes twice must not leave two copies of the track.
  if (MyMusicSound) MyMusicSound->stop();
  startInto(MyMusicSound, MyGameTrackSound, pausePosition, 1);
}

void GameRoot::initPlayScreen() {
  FocusRow playing;
  playing.onDeactivate = [this] {
    holdGameMusic();
    if (Pulse) Pulse->stop();
    stopMissionTimer();
    if (myGameArmTimeline) myGameArmTimeline->pause();
  };
  playing.onActivate = [this] {
    resumeGameMusic();
    if (Pulse) Pulse->play();
    // The seconds left stay; the next one is counted a full second after the return.
    if (auto* clock = countdown()) {
      clock->myTimer.reset();
      clock->myTimer.start();
    }
    if (myGameArmTimeline) myGameArmTimeline->resume();
  };
  addFocusRow("PlayingMission", std::move(playing));

  FocusRow armLeaving;
  armLeaving.onDeactivate = [this] {
    holdGameMusic();
    if (myGameArmWinTimeline) myGameArmWinTimeline->pause();
  };
  armLeaving.onActivate = [this] {
    resumeGameMusic();
    if (myGameArmWinTimeline) myGameArmWinTimeline->resume();
  };
  addFocusRow("MissionWin", std::move(armLeaving));
}

}  // namespace game
