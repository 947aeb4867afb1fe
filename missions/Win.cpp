// The win screen (frame 14, "MissionWin"): the win is counted and saved at once,
// the win tune plays, the mission's report, scene, dressed agent and unlock are
// shown, the count goes up by one, and two ways on are offered.

#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

using platform::Ease;
using platform::Prop;

namespace {

constexpr int kNewMissionCaption = 3;
constexpr int kRecordPlaces = 2;
// The explosion's own frames: its sound, its rest, and the return to its rest.
constexpr int kExplosionSoundFrame = 15;
constexpr int kExplosionRestFrame = 35;
constexpr int kExplosionLastFrame = 39;

// Both exits remove these, in this order.
constexpr PlacedClip GameRoot::*kWinClips[] = {
    &GameRoot::ExlplodeIt,          &GameRoot::MyAgent,
    &GameRoot::WinSceneLoader,      &GameRoot::BlackBox,
    &GameRoot::LabelMissionSuccess, &GameRoot::WinNewMissionButton,
    &GameRoot::MyWinReport,         &GameRoot::WinPreviousBase10,
    &GameRoot::WinLabelPrevious,    &GameRoot::LabelCompletingThis,
    &GameRoot::WinUnlocks,          &GameRoot::WinMissionChip,
    &GameRoot::MissionResults,      &GameRoot::Plus1,
};

void addInto(const PlacedClip& holder, const ClipPtr& clip) {
  if (holder && clip) holder->addChild(clip);
}

void initExplosion(platform::Clip& explosion) {
  explosion.setFrameScript(kExplosionSoundFrame, [&explosion] {
    GameRoot& root = GameRoot::of(explosion);
    root.startInto(root.MyMusicSound, root.MyExplodeWinSound);
  });
  explosion.setFrameScript(kExplosionRestFrame, [&explosion] { explosion.stop(); });
  explosion.setFrameScript(kExplosionLastFrame,
                           [&explosion] { explosion.gotoAndStop(kExplosionRestFrame); });
}

// The report, the chip, the mission's win scene and the agent in the worn uniform.
void showWonMission(GameRoot& root) {
  int mission = root.MyMissionNumber;
  if (auto operation = childOf(root.MyWinReport, "ReportOperation"))
    operation->gotoAndStop("Operator" + root.MyMissionOperator);
  if (auto number = childOf(root.MyWinReport, "ReportMission")) number->gotoAndStop(mission);
  if (root.WinMissionChip) root.WinMissionChip->gotoAndStop(mission);
  root.myWin1 = root.platform().create("Win" + std::to_string(mission), "myWin1");
  addInto(root.WinSceneLoader, root.myWin1);
  int uniform = gearNumber(root.getVal(root.MyPlayerNumber + "MyUniform"));
  root.myWinUniform =
      root.platform().create("WinUniform" + std::to_string(uniform), "myWinUniform");
  addInto(root.MyAgent, root.myWinUniform);
}

}  // namespace

std::string GameRoot::winCountKey() const {
  return MyPlayerNumber + MyMissionOperator + std::to_string(MyMissionNumber);
}

void GameRoot::enterMissionWin() {
  MyLocation = "MissionSuccess";
  readWinRecord();
  SetWinMissionRecord();
  // The screen's only store write, before anything moves: every way off keeps it.
  addVal(winCountKey());
  platform().sounds.stopAll();
  // Reached while the window is away, the screen waits at its start, tune and all.
  if (applicationInactive)
    pausePosition = 0;
  else
    startInto(MyMusicSoundB, MyYouWinSound, 0, 1);
  if (auto caption = childOf(WinNewMissionButton, "DisplayText"))
    caption->gotoAndStop(kNewMissionCaption);
  showWonMission(*this);
  if (WinUnlocks)
    WinUnlocks->gotoAndStop(missions::unlockLabelOf(MyMissionNumber, MyMissionOperator));
  myWinPlusTimeline = platform().tweens.sequence();
  auto& plusOne = *myWinPlusTimeline;
  plusOne.then({Plus1.get(), 0.75, {{Prop::X, 1259}, {Prop::Alpha, 1}}, 1.0, Ease::QuartIn, [this] {
                  TriggerSmile();
                }});
  plusOne.then(fadeTo(Plus1.get(), 0.75, 0, Ease::QuartIn, [this] { IncreaseScore(); }));
  plusOne.then(moveTo(WinNewMissionButton.get(), 1.0, 166, 583, Ease::QuartIn));
  plusOne.onComplete([this] { CongratsMan(); });
  if (applicationInactive) holdWinScreen();
  stop();
}

void GameRoot::readWinRecord() {
  // Two places: a count past 99 shows as 99.
  MyLevelWinRecord = paddedNumber(getVal(winCountKey()), kRecordPlaces);
}

void GameRoot::SetWinMissionRecord() {
  if (MyLevelWinRecord.size() < kRecordPlaces)
    MyLevelWinRecord.insert(0, kRecordPlaces - MyLevelWinRecord.size(), '0');
  showDigits(MissionResults.get(), MyLevelWinRecord.substr(0, kRecordPlaces));
}

void GameRoot::TriggerSmile() {
  if (auto smile = childOf(MyAgent, "WinSmile")) smile->play();
}

void GameRoot::IncreaseScore() {
  readWinRecord();
  SetWinMissionRecord();
}

void GameRoot::CongratsMan() {
  // No fade first: the entry stopped every sound.
  playRandomVoice("Congrats", 4);
  arm(WinPreviousBase10, "WinPreviousBase10Down",
      [this](const PressEvent& e) { WinPreviousBase10Down(e); });
  arm(WinNewMissionButton, "WinNewMissionButtonDown",
      [this](const PressEvent& e) { WinNewMissionButtonDown(e); });
}

void GameRoot::WinNewMissionButtonDown(const PressEvent&) {
  leaveWinScreen("ChooseLevel");
}

void GameRoot::WinPreviousBase10Down(const PressEvent&) {
  leaveWinScreen("Base10");
}

void GameRoot::leaveWinScreen(const std::string& label) {
  freezeAnimations();
  // Started after the freeze, so this fade runs. The win tune plays on to its end.
  fadeOut(MyVoice, 0.5);
  disarm(WinPreviousBase10, "WinPreviousBase10Down");
  disarm(WinNewMissionButton, "WinNewMissionButtonDown");
  startMusicInto(MyMenuMusic, MyMenuTrackSound);
  for (auto clip : kWinClips) removePlaced(this->*clip);
  myWin1.reset();
  myWinUniform.reset();
  collectGarbage();
  gotoAndPlay(label);
}

void GameRoot::holdWinScreen() {
  if (auto flasher = childOf(WinNewMissionButton, "Flasher")) flasher->stop();
  if (myWinPlusTimeline) myWinPlusTimeline->pause();
  if (ExlplodeIt) ExlplodeIt->stop();
}

void GameRoot::initWinScreen() {
  platform().setBehaviour("WinExplosionAnimate_167", initExplosion);
  FocusRow row;
  row.onDeactivate = [this] {
    if (MyMusicSoundB) {
      pausePosition = MyMusicSoundB->position();
      MyMusicSoundB->stop();
    }
    holdWinScreen();
  };
  row.onActivate = [this] {
    if (MyMusicSoundB) MyMusicSoundB->stop();
    startInto(MyMusicSoundB, MyYouWinSound, pausePosition, 1);
    if (auto flasher = childOf(WinNewMissionButton, "Flasher")) flasher->gotoAndPlay(1);
    if (myWinPlusTimeline) myWinPlusTimeline->resume();
    if (ExlplodeIt) ExlplodeIt->play();
  };
  addFocusRow("MissionSuccess", std::move(row));
}

}  // namespace game
