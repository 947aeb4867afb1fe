// The training room's two pages: the operation page (frame 16, "TrainingRoom")
// and the skill page (frame 17, "ChooseDifficulty"), which shows the personal best
// of the chosen operation and skill and starts a run.

#include "shell/GameRoot.h"
#include "training/TrainingCommon.h"

namespace game {

using platform::Ease;
using platform::Prop;

namespace {

// Each row ties a placed clip to its handler name and to the operation string. That string is more
// than a label: it becomes part of the brief's frame labels, the personal best key and the class
// names of the run's door banks, so a changed spelling here must be matched in all of them.
struct OperationButton {
  PlacedClip GameRoot::*clip;
  const char* handler;
  const char* operation;
  double y;  // the row it flies into; each keeps its authored x
};

// In the order of the fly-in.
const OperationButton kOperationButtons[] = {
    {&GameRoot::OperatorAddTrain, "OperatorAddTrainDown", "Addition", 264},
    {&GameRoot::OperatorSubtractTrain, "OperatorSubtractTrainDown", "Subtract", 264},
    {&GameRoot::OperatorMultiplyTrain, "OperatorMultiplyTrainDown", "Multiply", 264},
    {&GameRoot::OperatorDivideTrain, "OperatorDivideTrainDown", "Divide", 264},
    {&GameRoot::OperatorAddSubractTrain, "OperatorAddSubtractTrainDown", "AddSubtract", 426},
    {&GameRoot::OperatorMultiplyDivideTrain, "OperatorMultiplyDivideTrainDown", "MultiplyDivide",
     426},
    {&GameRoot::OperatorAllTrain, "OperatorAllTrainDown", "All", 588},
};

constexpr double kFlyInSeconds = 0.2;
constexpr double kCaptionX = 354;
constexpr double kBackSlideSeconds = 1.5;
constexpr double kBackX = 21;

// The frames entries follow the order of kSkillButtons, so reordering that table means permuting
// them too. The numbers do not mean the same for each button: Easy shows 1 when chosen and 2
// otherwise, while Medium and Hard show 2 when chosen and 1 otherwise. Choosing Hard therefore
// gives 2, 1, 2.
struct SkillButton {
  const char* name;  // the button in SkillSelector
  const char* handler;
  const char* skill;
  platform::SoundPtr GameRoot::*voice;
  int frames[3];  // what Easy, Medium and Hard show once it is chosen
};

const SkillButton kSkillButtons[] = {
    {"Easy", "TrainingEasyDown", "Easy", &GameRoot::MyMinimumSound, {1, 1, 1}},
    {"Medium", "TrainingMediumDown", "Medium", &GameRoot::MyHighSound, {2, 2, 1}},
    {"Hard", "TrainingHardDown", "Hard", &GameRoot::MyMaximumSound, {2, 1, 2}},
};

// The Start-training caption of the Start button.
constexpr int kStartCaptionFrame = 4;

// Each way off the skill page removes these, in this order.
constexpr PlacedClip GameRoot::*kSkillPageClips[] = {
    &GameRoot::TrainingPreviousNavSkill,
    &GameRoot::TrainingOperation,
    &GameRoot::ReferenceNav,
    &GameRoot::ReferenceTables,
    &GameRoot::TrainingLabelSkill,
    &GameRoot::SkillSelector,
    &GameRoot::TrainingBrief,
    &GameRoot::StartTrainingButton,
    &GameRoot::TrainingBackground,
};

// Adds full alpha to the caller's target position, so a clip fades in during the same tween that
// moves it. The list is taken by value and can be extended here.
platform::TweenSpec flyInTo(const ClipPtr& clip, double seconds,
                            std::vector<platform::PropValue> to) {
  to.push_back({Prop::Alpha, 1});
  return tweenTo(clip, seconds, std::move(to), Ease::CubicInOut);
}

// The armed part is a child of the back group, not the group itself. Both pages' groups name that
// child alike, so one lookup serves both.
ClipPtr backButtonOf(const PlacedClip& group) {
  return childOf(group.get(), "TrainingPreviousMyFile");
}

ClipPtr skillButton(const GameRoot& root, const SkillButton& button) {
  return childOf(root.SkillSelector.get(), button.name);
}

}  // namespace

// ---- the operation page ----

void GameRoot::enterTrainingRoom() {
  // Also the name of this page's focus row in addTrainingFocusRows. The skill page uses
  // "TrainingDifficulty" there, which differs from its frame label "ChooseDifficulty".
  MyLocation = "TrainingRoom";
  startInto(MyVoice, MyTrainingRoomSound);
  MyGameMode = "Training";
  // Entering this page resets both choices, so a skill picked earlier falls back to Easy after a
  // return from the skill page.
  MyTrainingOperator = "Addition";
  MyTrainingSkill = "Easy";
  MyCurrentTrainingScore = 0;

  myTrainingOperatorTimeline = platform().tweens.sequence();
  for (const auto& button : kOperationButtons)
    myTrainingOperatorTimeline->then(
        flyInTo((this->*button.clip).get(), kFlyInSeconds, {{Prop::Y, button.y}}));
  myTrainingOperatorTimeline->then(
      flyInTo(LabelOperationTrain.get(), kFlyInSeconds, {{Prop::X, kCaptionX}}));
  // The operation buttons take presses once the fly-in has ended. The timeline is kept in a member
  // because the focus row pauses and resumes it; while it is paused, this arming waits too.
  myTrainingOperatorTimeline->onComplete([this] { ActivateTrainingMenus(); });

  // The back button has a timeline of its own, so its arming does not depend on the operation
  // buttons' sequence.
  myPreviousTrainingTimeline = platform().tweens.sequence();
  myPreviousTrainingTimeline->then(
      tweenTo(TrainingPreviousNav.get(), kBackSlideSeconds, {{Prop::X, kBackX}}, Ease::CubicInOut));
  myPreviousTrainingTimeline->onComplete([this] { ActivatePreviousTrainingMenus(); });

  stop();
  // The skill page relies on this call, since enterTrainingSkill does not arm the tabs itself.
  armReferenceTabs();
}

void GameRoot::ActivatePreviousTrainingMenus() {
  arm(backButtonOf(TrainingPreviousNav), "TrainingPreviousMyFileDown",
      [this](const PressEvent& e) { TrainingPreviousMyFileDown(e); });
}

void GameRoot::ActivateTrainingMenus() {
  for (const auto& button : kOperationButtons) {
    std::string operation = button.operation;
    arm(this->*button.clip, button.handler,
        [this, operation](const PressEvent&) { OperatorTrainDown(operation); });
  }
}

void GameRoot::disarmOperationPage() {
  disarm(backButtonOf(TrainingPreviousNav), "TrainingPreviousMyFileDown");
  for (const auto& button : kOperationButtons) disarm(this->*button.clip, button.handler);
}

// Leaves the background, ReferenceNav and ReferenceTables in place because the skill page goes on
// using them. A caller that leaves the training room must remove those three itself.
void GameRoot::removeOperationPage() {
  removePlaced(TrainingPreviousNav);
  for (const auto& button : kOperationButtons) removePlaced(this->*button.clip);
  removePlaced(LabelOperationTrain);
}

void GameRoot::OperatorTrainDown(const std::string& operation) {
  freezeAnimations();
  // After the freeze, so this fade runs to its end.
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  // The parameter refers to the string captured in the pressed button's handler, so it is copied
  // before disarmOperationPage lets go of that handler.
  MyTrainingOperator = operation;
  // The reference-table tabs stay armed: the tables go on to the skill page.
  disarmOperationPage();
  removeOperationPage();
  collectGarbage();
  gotoAndPlay("ChooseDifficulty");
}

void GameRoot::TrainingPreviousMyFileDown(const PressEvent&) {
  freezeAnimations();
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  disarmReferenceTabs();
  disarmOperationPage();
  removePlaced(TrainingBackground);
  removePlaced(ReferenceNav);
  removeOperationPage();
  removePlaced(ReferenceTables);
  collectGarbage();
  gotoAndPlay("Base10");
}

// ---- the skill page ----

void GameRoot::enterTrainingSkill() {
  MyLocation = "TrainingDifficulty";
  startInto(MyVoice, MySelectDifficultySound);
  // Fills the brief before it flies in, from the operation chosen on the page before.
  UpdateBrief();
  if (auto caption = childOf(StartTrainingButton.get(), "DisplayText"))
    caption->gotoAndStop(kStartCaptionFrame);

  myTrainingSkillTimeline = platform().tweens.sequence();
  auto& entrance = *myTrainingSkillTimeline;
  entrance.then(flyInTo(SkillSelector.get(), 0.2, {{Prop::Y, 192}}));
  entrance.then(flyInTo(TrainingBrief.get(), 0.2, {{Prop::Y, 155}}));
  entrance.then(flyInTo(TrainingLabelSkill.get(), 0.2, {{Prop::X, 383}}));
  entrance.then(flyInTo(StartTrainingButton.get(), 0.25, {{Prop::X, 166}, {Prop::Y, 583}}));
  entrance.then(flyInTo(TrainingOperation.get(), 0.25, {{Prop::X, 248}}));
  // All the page's own controls, the back button included, wait for the whole entrance: three
  // steps of 0.2 and two of 0.25 seconds, 1.1 seconds in all.
  entrance.onComplete([this] { ActivateTrainingSkillMenus(); });

  LookUpTheTrainingRecords();
  stop();
}

void GameRoot::ActivateTrainingSkillMenus() {
  arm(TrainingOperation, "TrainingOperationDown",
      [this](const PressEvent& e) { TrainingOperationDown(e); });
  for (int skill = 0; skill < 3; ++skill)
    arm(skillButton(*this, kSkillButtons[skill]), kSkillButtons[skill].handler,
        [this, skill](const PressEvent&) { TrainingSkillDown(skill); });
  arm(StartTrainingButton, "StartTrainingButtonDown",
      [this](const PressEvent& e) { StartTrainingButtonDown(e); });
  arm(backButtonOf(TrainingPreviousNavSkill), "TrainingPreviousNavSkillDown",
      [this](const PressEvent& e) { TrainingPreviousNavSkillDown(e); });
}

void GameRoot::TrainingSkillDown(int skill) {
  const SkillButton& chosen = kSkillButtons[skill];
  voiceChange(this->*chosen.voice);
  // Must be set before the next two calls, because both build their strings from it: after Hard,
  // the brief goes to "BriefHard" and the record key ends in "Hard".
  MyTrainingSkill = chosen.skill;
  UpdateBrief();
  LookUpTheTrainingRecords();
  for (int i = 0; i < 3; ++i)
    if (auto button = skillButton(*this, kSkillButtons[i])) button->gotoAndStop(chosen.frames[i]);
}

void GameRoot::UpdateBrief() {
  const ClipPtr& brief = TrainingBrief.get();
  goTo(childOf(brief, "TrainingOperatorBlack"), "Operator" + MyTrainingOperator);
  goTo(childOf(brief, "TrainingOperatorWhite"), "IntelBar" + MyTrainingOperator);
  goTo(childOf(brief, "TrainingBriefCopy"), "Brief" + MyTrainingSkill);
}

// The run reads and raises its best through this same key, so both screens agree. For player
// number 1, Addition and Easy it is "1AdditionEasy"; another format would no longer find the bests
// already stored.
std::string GameRoot::personalBestKey() const {
  return MyPlayerNumber + MyTrainingOperator + MyTrainingSkill;
}

void GameRoot::LookUpTheTrainingRecords() {
  // A key that a damaged store lost, or holds as text, counts as no best yet.
  MyTrainingRecord = paddedNumber(getVal(personalBestKey()), 3);
  SetTrainingRecord();
}

void GameRoot::SetTrainingRecord() {
  MyTrainingRecord = training::padToThree(MyTrainingRecord);
  showDigits(childOf(TrainingBrief.get(), "TrainingRecord"), MyTrainingRecord);
}

void GameRoot::StartTrainingButtonDown(const PressEvent&) {
  // Nothing is disarmed: a focus loss drops this fade, and the page must stay usable.
  fadeOut(MyVoice, 0.5);
  // The page change hangs on the end of this one-second fade, not on the press itself.
  fadeOut(MyMenuMusic, 1.0, [this] { stopMenuSoundForTraining(); });
  playEffect(MyTwinkleSound);
}

void GameRoot::stopMenuSoundForTraining() {
  freezeAnimations();
  // The run's entry starts its own track into this same member.
  if (MyMenuMusic) MyMenuMusic->stop();
  leaveSkillPage();
  collectGarbage();
  gotoAndStop("RunTraining");
}

void GameRoot::TrainingOperationDown(const PressEvent&) {
  freezeAnimations();
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  leaveSkillPage();
  collectGarbage();
  gotoAndStop("TrainingRoom");
}

void GameRoot::TrainingPreviousNavSkillDown(const PressEvent&) {
  freezeAnimations();
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  leaveSkillPage();
  collectGarbage();
  gotoAndPlay("Base10");
}

// Shared by the three ways off the page. Disarming comes first because it finds its targets
// through the clips that the last loop removes.
void GameRoot::leaveSkillPage() {
  disarmReferenceTabs();
  disarm(childOf(ReferenceTables.get(), "CloseButton"), "RefCloseButtonDown");
  disarm(TrainingOperation, "TrainingOperationDown");
  for (const auto& button : kSkillButtons) disarm(skillButton(*this, button), button.handler);
  disarm(StartTrainingButton, "StartTrainingButtonDown");
  disarm(backButtonOf(TrainingPreviousNavSkill), "TrainingPreviousNavSkillDown");
  for (auto clip : kSkillPageClips) removePlaced(this->*clip);
}

}  // namespace game
