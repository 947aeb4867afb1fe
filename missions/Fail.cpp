// The fail screen (frame 13, "MissionFail"): an explosion, the report of the failed
// mission, and four ways on once its captions and buttons have flown in.

#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

using platform::Ease;

namespace {

constexpr int kRestartCaption = 2;
constexpr int kReportFrame = 11;

// Every exit removes these, in this order.
constexpr PlacedClip GameRoot::*kFailClips[] = {
    &GameRoot::Exlode,
    &GameRoot::ReStartMissionButton,
    &GameRoot::MissionFailed,
    &GameRoot::FailLabelPrevious,
    &GameRoot::FailLabelPreviousB,
    &GameRoot::FailPreviousBase10,
    &GameRoot::FailPreviousNewMission,
    &GameRoot::FailPreviousTraining,
    &GameRoot::FailLabelIncreaseSkill,
};

// One row ties a button to its handler name and method. Arming and disarming both read these rows,
// so the names cannot drift apart.
struct FailExit {
  PlacedClip GameRoot::*button;
  const char* handler;
  void (GameRoot::*fn)(const PressEvent&);
};

// In the order ActivateFailMenus arms them.
const FailExit kFailExits[] = {
    {&GameRoot::FailPreviousBase10, "FailPreviousBase10Down", &GameRoot::FailPreviousBase10Down},
    {&GameRoot::FailPreviousNewMission, "FailPreviousNewMissionDown",
     &GameRoot::FailPreviousNewMissionDown},
    {&GameRoot::FailPreviousTraining, "FailPreviousTrainingDown",
     &GameRoot::FailPreviousTrainingDown},
    {&GameRoot::ReStartMissionButton, "ReStartMissionButtonDown",
     &GameRoot::ReStartMissionButtonDown},
};

// The script of the report's 11th frame: what failed, and how many locks were left.
void showFailReport(platform::Clip& report) {
  // The mission's operator, number and lock count still hold their values from play, because
  // TimerFail leaves them alone.
  const GameRoot& root = GameRoot::of(report);
  if (auto body = report.child("MyReport")) {
    // The frame label is built from the operator: "Addition" gives "OperatorAddition".
    if (auto operation = body->child("ReportOperation"))
      operation->gotoAndStop("Operator" + root.MyMissionOperator);
    if (auto mission = body->child("ReportMission")) mission->gotoAndStop(root.MyMissionNumber);
    // The lock count is used directly as a frame number. TimerFail leads here only while MyLocks
    // is above 0, so the frame is at least 1.
    if (auto doors = body->child("ReportDoors")) doors->gotoAndStop(root.MyLocks);
  }
  report.stop();
}

}  // namespace

// Builds the whole entrance as one sequence and returns while it runs. The buttons take no press
// until its completion calls ActivateFailMenus.
void GameRoot::enterMissionFail() {
  MyLocation = "MissionFailed";
  if (auto caption = childOf(ReStartMissionButton, "DisplayText"))
    caption->gotoAndStop(kRestartCaption);
  // The explosion takes over MyMusicSound, which TimerFail stopped before the jump here.
  startInto(MyMusicSound, MyExplodeWinSound, 0, 1);
  myMissionFailTimeline = platform().tweens.sequence();
  auto& entrance = *myMissionFailTimeline;
  // The first three clips come in together, then the other four follow one after another.
  entrance.then(slideIn(FailLabelPrevious.get(), 367, 42), 1.0);
  entrance.together(slideIn(FailLabelPreviousB.get(), 515, 49.75));
  entrance.together(slideIn(FailPreviousBase10.get(), 434, 121));
  entrance.then(slideIn(FailPreviousNewMission.get(), 575, 121));
  entrance.then(moveTo(ReStartMissionButton.get(), 0.5, 166, 583, Ease::CubicInOut));
  entrance.then(slideIn(FailPreviousTraining.get(), 1207, 678));
  entrance.then(slideIn(FailLabelIncreaseSkill.get(), 967, 683));
  entrance.onComplete([this] { ActivateFailMenus(); });
  stop();
}

void GameRoot::ActivateFailMenus() {
  for (const auto& exit : kFailExits)
    arm(this->*exit.button, exit.handler,
        [this, fn = exit.fn](const PressEvent& e) { (this->*fn)(e); });
}

void GameRoot::ReStartMissionButtonDown(const PressEvent&) {
  // Mission number and operator are left as they are, so the same mission runs again;
  // setUpLockPanel refills MyLocks when play begins.
  leaveFailScreen("RunMyMission", true);
}

void GameRoot::FailPreviousNewMissionDown(const PressEvent&) {
  leaveFailScreen("ChooseOperation", false);
}

void GameRoot::FailPreviousTrainingDown(const PressEvent&) {
  leaveFailScreen("TrainingRoom", false);
}

void GameRoot::FailPreviousBase10Down(const PressEvent&) {
  leaveFailScreen("Base10", false);
}

// The shared way out for all four buttons. Animations are frozen first, handlers and clips go
// next, and the jump comes last, once nothing of this screen is left to remove.
void GameRoot::leaveFailScreen(const std::string& label, bool restart) {
  freezeAnimations();
  // The intro of a restart starts the game music itself.
  if (restart) playEffect(MyTwinkleSound);
  // Disarm while the buttons are still placed, under the same names that ActivateFailMenus used.
  for (const auto& exit : kFailExits) disarm(this->*exit.button, exit.handler);
  // The other three exits lead to screens with menu music, so it starts here.
  if (!restart) startMusicInto(MyMenuMusic, MyMenuTrackSound);
  for (auto clip : kFailClips) removePlaced(this->*clip);
  collectGarbage();
  gotoAndPlay(label);
}

void GameRoot::initFailScreen() {
  // The script is registered once for the class, and each report clip runs it on reaching its own
  // frame 11.
  platform().setBehaviour("FailReport", [](platform::Clip& report) {
    report.setFrameScript(kReportFrame, [&report] { showFailReport(report); });
  });
  FocusRow row;
  row.onDeactivate = [this] {
    if (auto flasher = childOf(ReStartMissionButton, "Flasher")) flasher->stop();
  };
  row.onActivate = [this] {
    if (auto flasher = childOf(ReStartMissionButton, "Flasher")) flasher->gotoAndPlay(1);
  };
  // The key is the value enterMissionFail puts in MyLocation, not the frame label "MissionFail".
  addFocusRow("MissionFailed", std::move(row));
}

}  // namespace game
