// The training run (frame 18, "RunTraining"): two banks of the chosen operation
// and skill take turns as the front door; right answers in a row make the streak,
// and a streak that passes the stored personal best raises it at once. There is
// no timer: only Exit ends a run.

#include <algorithm>

#include "shell/GameRoot.h"
#include "training/TrainingCommon.h"

namespace game {

using platform::Ease;
using platform::Prop;
using training::padToThree;

namespace {

constexpr double kDoorX = 791, kDoorY = 384;
constexpr double kBackgroundX = 795, kBackgroundY = 384;
constexpr double kArmX = 577, kArmY = 383;
constexpr double kArmSeconds = 1.0, kArmDelay = 0.5;
constexpr double kDoorFadeSeconds = 0.5;
constexpr double kShowAnswerFadeSeconds = 0.5;
// Child positions on the root: the back door, the background, the front door.
constexpr std::size_t kBackDoor = 0, kBackground = 1, kFrontDoor = 2;
// MyTrainingBackground after a right and after a wrong answer.
constexpr int kRightBackdrop = 1, kWrongBackdrop = 2;
// BestChip unlit and lit.
constexpr int kChipUnlit = 1, kChipLit = 2;

ClipPtr makeAt(platform::Platform& platform, const std::string& className, const std::string& name,
               double x, double y) {
  auto clip = platform.create(className, name);
  clip->x = x;
  clip->y = y;
  return clip;
}

// The worn watch (whose frame wires the keypad) and the worn sleeve.
void dressTrainingArm(GameRoot& root) {
  const ClipPtr& arm = root.MyTrainingArm.get();
  goTo(childOf(arm, "WatchSelector"), gearNumber(root.getVal(root.MyPlayerNumber + "MyWatch")));
  goTo(childOf(arm, "ArmUniform"), gearNumber(root.getVal(root.MyPlayerNumber + "MyUniform")));
}

void placeTrainingDoors(GameRoot& root) {
  root.MyDifficultyTrainingB.clear();
  root.MyDifficultyTrainingA.clear();
  for (auto skill : kSkills)
    if (root.MyTrainingSkill == skill) {
      std::string bank = "Training" + root.MyTrainingOperator + std::string(skill);
      root.MyDifficultyTrainingB = bank + "B";
      root.MyDifficultyTrainingA = bank + "A";
    }
  auto& platform = root.platform();
  root.DoorTrainingB =
      makeAt(platform, root.MyDifficultyTrainingB, "DoorTrainingB", kDoorX, kDoorY);
  root.addChildAt(root.DoorTrainingB, kBackDoor);
  root.DoorTrainingBackground = makeAt(platform, "MyTrainingBackground", "DoorTrainingBackground",
                                       kBackgroundX, kBackgroundY);
  root.addChildAt(root.DoorTrainingBackground, kBackground);
  root.DoorTrainingA =
      makeAt(platform, root.MyDifficultyTrainingA, "DoorTrainingA", kDoorX, kDoorY);
  root.addChildAt(root.DoorTrainingA, kFrontDoor);
}

}  // namespace

void GameRoot::enterTrainingRun() {
  MyLocation = "TrainingRun";
  startMusicInto(MyMenuMusic, MyTrainingTrackSound);
  goTo(sideBarPart("Operator"), "Operator" + MyTrainingOperator);
  goTo(sideBarPart("SkillLevel"), "SkillLevel" + MyTrainingSkill);
  dressTrainingArm(*this);
  myTrainingArmTween = platform().tweens.to(moveTo(
      MyTrainingArm.get(), kArmSeconds, kArmX, kArmY, Ease::ExpoInOut, [this] { StartTraining(); },
      kArmDelay));
  placeTrainingDoors(*this);
  LookUpPersonalBestRecord();
  // Its first frames show 000, which a child reads as "the answer is 0": nothing is
  // shown there until an answer is.
  if (auto answer = sideBarPart("TrainingCurrentSolution")) answer->visible = false;
  stop();
}

ClipPtr GameRoot::sideBarPart(const std::string& name) const {
  return childOf(TrainingSideBar.get(), name);
}

void GameRoot::StartTraining() {
  arm(sideBarPart("ExitTraining"), "ExitTrainingDown",
      [this](const PressEvent& e) { ExitTrainingDown(e); });
  arm(sideBarPart("ShowAnswerButton"), "ShowAnswerButtonDown",
      [this](const PressEvent& e) { ShowAnswerButtonDown(e); });
}

bool GameRoot::trainingDoorAInFront() const {
  return getChildIndex(DoorTrainingA) > getChildIndex(DoorTrainingB);
}

void GameRoot::TrainingButtonEnterDown(const PressEvent&) {
  bool doorAInFront = trainingDoorAInFront();
  bool right = doorAInFront ? MySolution == MyProblemA : MySolution == MyProblemB;
  if (!right) {
    ClearTrainingScore();
    playEffect(MyBeepWrongSound);
    blankEntry(EnterScreen.get());
    setAnswerLight(DoorTrainingA, "Wrong");
    setAnswerLight(DoorTrainingB, "Wrong");
    goTo(DoorTrainingBackground, kWrongBackdrop);
    return;
  }
  const ClipPtr& front = doorAInFront ? DoorTrainingA : DoorTrainingB;
  goTo(DoorTrainingBackground, kRightBackdrop);
  MySolution.clear();
  blankEntry(EnterScreen.get());
  playEffect(MyBeepCorrectSound);
  setAnswerLight(front, "Correct");
  if (auto showAnswer = sideBarPart("ShowAnswerButton")) {
    // At once means for good: a Show-answer fade still running would take it away again.
    platform().tweens.killTweensOf(showAnswer);
    showAnswer->alpha = 1;
  }
  IncreaseTrainingScore();
  if (doorAInFront)
    fadeTrainingDoor(front, [this] { onFinishTrainingTweenA(); });
  else
    fadeTrainingDoor(front, [this] { onFinishTrainingTweenB(); });
}

void GameRoot::fadeTrainingDoor(const ClipPtr& bank, std::function<void()> onLeftHalfGone) {
  if (!bank) return;
  auto& tweens = platform().tweens;
  if (auto right = bank->child("RightDoor"))
    tweens.to(fadeTo(right, kDoorFadeSeconds, 0, Ease::CubicInOut));
  // The right half first: on the tick both fades end, it is done before the left
  // half's end swaps the doors and the bank closes its halves again.
  if (auto left = bank->child("LeftDoor"))
    tweens.to(fadeTo(left, kDoorFadeSeconds, 0, Ease::CubicInOut, std::move(onLeftHalfGone)));
}

void GameRoot::onFinishTrainingTweenA() {
  swapTrainingDoors(DoorTrainingA, DoorTrainingB);
}

void GameRoot::onFinishTrainingTweenB() {
  swapTrainingDoors(DoorTrainingB, DoorTrainingA);
}

void GameRoot::swapTrainingDoors(ClipPtr& answered, ClipPtr& other) {
  if (answered) setChildIndex(answered, kBackDoor);
  if (other) setChildIndex(other, kFrontDoor);
  if (!answered) return;
  // The right half's fade ends on the same tick: end it before the bank closes
  // both halves again, or it would leave the new problem half faded.
  for (const char* half : {"LeftDoor", "RightDoor"})
    if (auto clip = answered->child(half)) platform().tweens.killTweensOf(clip);
  answered->gotoAndPlay(1);
}

void GameRoot::IncreaseTrainingScore() {
  MyCurrentTrainingScore = wrapAdd(MyCurrentTrainingScore, 1);
  MyCurrentTrainingScoreDisplay = paddedNumber(MyCurrentTrainingScore, 3);
  if (storedBest() < MyCurrentTrainingScore) {
    raisePersonalBest();
    LookUpPersonalBestRecord();
    auto chip = sideBarPart("BestChip");
    if (chip && chip->currentFrame() == kChipUnlit) {
      chip->gotoAndStop(kChipLit);
      playRandomVoice("Congrats", 4);
    }
  }
  MyCurrentTrainingScoreDisplay = padToThree(MyCurrentTrainingScoreDisplay);
  showDigits(sideBarPart("TrainingInRow"), MyCurrentTrainingScoreDisplay);
}

Whole GameRoot::storedBest() const {
  // A damaged or hand-edited store may hold a best below 0: it counts as 0, as shown.
  return std::max<Whole>(0, getVal(personalBestKey()).value_or(0));
}

void GameRoot::raisePersonalBest() {
  if (getVal(personalBestKey()).value_or(0) < 0)
    setVal(personalBestKey(), 1);
  else
    addVal(personalBestKey());
}

void GameRoot::ClearTrainingScore() {
  MyCurrentTrainingScore = 0;
  goTo(sideBarPart("BestChip"), kChipUnlit);
  MyCurrentTrainingScoreDisplay = padToThree("0");
  showDigits(sideBarPart("TrainingInRow"), MyCurrentTrainingScoreDisplay);
}

void GameRoot::LookUpPersonalBestRecord() {
  // Never longer than the display's three places: a larger best shows as 999.
  MyPersonalBestRecord =
      std::to_string(std::clamp<long long>(getVal(personalBestKey()).value_or(0), 0, 999));
  SetPersonalBestRecord();
}

void GameRoot::SetPersonalBestRecord() {
  while (MyPersonalBestRecord.size() < 3) {
    MyPersonalBestRecord.insert(0, "0");
    platform().trace.line("setA");
  }
  auto display = sideBarPart("TrainingBestRecord");
  for (int place = 1; place <= 3; ++place) {
    training::showPlace(display, place, MyPersonalBestRecord[static_cast<std::size_t>(place - 1)]);
    platform().trace.line("setB");
  }
}

void GameRoot::ShowAnswerButtonDown(const PressEvent&) {
  ClearTrainingScore();
  playEffect(MyBeepWrongSound);
  // It stays armed: a press on the faded button reveals again.
  platform().tweens.to(
      fadeTo(sideBarPart("ShowAnswerButton"), kShowAnswerFadeSeconds, 0, Ease::ExpoInOut));
  SetCurrentSolution();
}

void GameRoot::SetCurrentSolution() {
  MyCurrentTrainingSolution = padToThree(trainingDoorAInFront() ? MyProblemA : MyProblemB);
  auto answer = sideBarPart("TrainingCurrentSolution");
  if (answer) answer->visible = true;
  showDigits(answer, MyCurrentTrainingSolution);
}

void GameRoot::ExitTrainingDown(const PressEvent&) {
  playEffect(MyTwinkleSound);
  // Nothing is disarmed: a focus loss drops this fade, and the run must stay usable.
  fadeOut(MyMenuMusic, 1.0, [this] { stopTrainingMusic(); });
}

void GameRoot::stopTrainingMusic() {
  freezeAnimations();
  resumeMenuMusic(MyMenuTrackSound);
  disarm(sideBarPart("ExitTraining"), "ExitTrainingDown");
  disarm(sideBarPart("ShowAnswerButton"), "ShowAnswerButtonDown");
  removeMade(DoorTrainingA);
  removeMade(DoorTrainingBackground);
  removeMade(DoorTrainingB);
  removePlaced(TrainingSideBar);
  removePlaced(MyTrainingArm);
  removePlaced(EnterScreen);
  collectGarbage();
  gotoAndPlay("TrainingRoom");
}

}  // namespace game
