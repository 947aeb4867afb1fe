// The operation choice (frame 8): seven operation buttons fly in one after
// another, the back button slides in beside them; a choice leads to the map.

#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

using platform::Ease;
using platform::Prop;

struct OperationButton {
  PlacedClip GameRoot::*clip;
  const char* handler;
  const char* operation;
  double y;  // the row it flies into; each keeps its authored x
};

// In the order of the fly-in.
const OperationButton kOperationButtons[] = {
    {&GameRoot::OperatorAdd, "OperatorAddDown", "Addition", 124},
    {&GameRoot::OperatorSubtract, "OperatorSubtractDown", "Subtract", 124},
    {&GameRoot::OperatorMultiply, "OperatorMultiplyDown", "Multiply", 124},
    {&GameRoot::OperatorDivide, "OperatorDivideDown", "Divide", 124},
    {&GameRoot::OperatorAddSubract, "OperatorAddSubtractDown", "AddSubtract", 286},
    {&GameRoot::OperatorMultiplyDivide, "OperatorMultiplyDivideDown", "MultiplyDivide", 286},
    {&GameRoot::OperatorAll, "OperatorAllDown", "All", 448},
};

constexpr double kFlyInSeconds = 0.2;
constexpr double kCaptionX = 532;
constexpr double kBackSlideSeconds = 1.5;
constexpr missions::Point kLabelPrevious{98, 38};
constexpr missions::Point kPreviousBase10{171, 116};

platform::TweenSpec flyInTo(const ClipPtr& clip, Prop axis, double value) {
  return {clip, kFlyInSeconds, {{axis, value}, {Prop::Alpha, 1}}, 0, Ease::CubicInOut, {}};
}

// Everything an exit of this screen does before its own steps and its jump.
void leaveOperationChoice(GameRoot& root) {
  root.playEffect(root.MyTwinkleSound);
  root.freezeAnimations();
  for (const auto& button : kOperationButtons) root.disarm(root.*button.clip, button.handler);
  root.disarm(root.PreviousBase10, "PreviousBase10ADown");
}

void removeOperationButtons(GameRoot& root) {
  for (const auto& button : kOperationButtons) root.removePlaced(root.*button.clip);
}

}  // namespace

void GameRoot::initMissionMenus() {
  addFocusRow("ChooseOperation",
              {[this] { holdOperationChoice(); }, [this] { resumeOperationChoice(); }});
  addFocusRow("ChooseMission", {[this] { holdMissionMap(); }, [this] { resumeMissionMap(); }});
}

void GameRoot::enterOperationChoice() {
  MyLocation = "ChooseOperation";
  MyMissionNumber = 1;
  MyGameMode = "Mission";

  myOperatorTimeline = platform().tweens.sequence();
  for (const auto& button : kOperationButtons)
    myOperatorTimeline->then(flyInTo((this->*button.clip).get(), Prop::Y, button.y));
  myOperatorTimeline->then(flyInTo(LabelOperation.get(), Prop::X, kCaptionX));
  myOperatorTimeline->onComplete([this] { ActivateMenus(); });

  myPreviousTimeline = platform().tweens.sequence();
  myPreviousTimeline
      ->then(moveTo(LabelPrevious.get(), kBackSlideSeconds, kLabelPrevious.x, kLabelPrevious.y,
                    Ease::CubicInOut))
      .together(moveTo(PreviousBase10.get(), kBackSlideSeconds, kPreviousBase10.x,
                       kPreviousBase10.y, Ease::CubicInOut));
  myPreviousTimeline->onComplete([this] { ActivatePreviousMenus(); });

  stop();
}

void GameRoot::ActivatePreviousMenus() {
  arm(PreviousBase10, "PreviousBase10ADown",
      [this](const PressEvent& e) { PreviousBase10ADown(e); });
}

void GameRoot::ActivateMenus() {
  voiceChange(MySelectOperationSound);
  for (const auto& button : kOperationButtons) {
    std::string operation = button.operation;
    arm(this->*button.clip, button.handler,
        [this, operation](const PressEvent&) { OperatorDown(operation); });
  }
}

void GameRoot::OperatorDown(const std::string& operation) {
  // The voice is left alone: a selection prompt still speaking goes on into the map.
  leaveOperationChoice(*this);
  MyMissionOperator = operation;
  removeOperationButtons(*this);
  collectGarbage();
  gotoAndPlay("ChooseLevel");
}

void GameRoot::PreviousBase10ADown(const PressEvent&) {
  leaveOperationChoice(*this);
  removeOperationButtons(*this);
  collectGarbage();
  gotoAndPlay("Base10");
}

void GameRoot::holdOperationChoice() {
  if (myOperatorTimeline) myOperatorTimeline->pause();
  if (myPreviousTimeline) myPreviousTimeline->pause();
}

void GameRoot::resumeOperationChoice() {
  resumeMenuMusic(MyMenuTrackSound);
  // A sequence that already ran to its end stays there: nothing is armed twice.
  if (myOperatorTimeline) myOperatorTimeline->resume();
  if (myPreviousTimeline) myPreviousTimeline->resume();
}

}  // namespace game
