// What the training room registers when the game is built: the run's keys on the
// keypad watch, the tab pair of the reference tables, and the focus rows of the
// three training screens.

#include "shell/GameRoot.h"
#include "training/TrainingCommon.h"

namespace game {

namespace {

// Where digit1..digit3 of the run's answer display stand, by the digits shown.
const GameRoot::EntryPlaces kTrainingPlaces{{{
    {{{-15, -35}, {0, 0}, {0, 0}}},
    {{{-42, -33}, {12, -36}, {0, 0}}},
    {{{-69, -32}, {-15, -35}, {39, -38}}},
}}};

// The frames of NavPlus and NavMultiply on each frame of ButtonNav: neither tab
// current while the tables are closed, then the tab of the open sheet.
struct TabLooks {
  int navPlus, navMultiply;
};
constexpr TabLooks kTabLooks[] = {{2, 1}, {1, 1}, {2, 2}};

void registerTabPair(platform::Platform& platform) {
  platform.setBehaviour("ReferenceTableNavButtons_202", [](platform::Clip& tabs) {
    for (int frame = 1; frame <= 3; ++frame)
      tabs.setFrameScript(frame, [&tabs, looks = kTabLooks[frame - 1]] {
        if (auto tab = tabs.child("NavPlus")) tab->gotoAndStop(looks.navPlus);
        if (auto tab = tabs.child("NavMultiply")) tab->gotoAndStop(looks.navMultiply);
        tabs.stop();
      });
  });
}

}  // namespace

void GameRoot::initTraining() {
  registerTabPair(platform());
  std::vector<WatchKey> keys;
  for (int digit = 0; digit <= 9; ++digit) {
    std::string name = "Button" + std::to_string(digit);
    keys.push_back({name, "Training" + name + "Down",
                    [this, digit](const PressEvent& e) { TrainingButtonDigitDown(digit, e); }});
  }
  keys.push_back({"ButtonClear", "TrainingButtonClearDown",
                  [this](const PressEvent& e) { TrainingButtonClearDown(e); }});
  keys.push_back({"ButtonEnter", "TrainingButtonEnterDown",
                  [this](const PressEvent& e) { TrainingButtonEnterDown(e); }});
  setWatchKeys("Training", std::move(keys));
  addTrainingFocusRows();
}

void GameRoot::TrainingButtonDigitDown(int digit, const PressEvent&) {
  typeDigit(digit, EnterScreen.get(), kTrainingPlaces, {DoorTrainingA, DoorTrainingB});
}

void GameRoot::TrainingButtonClearDown(const PressEvent&) {
  clearEntry(EnterScreen.get(), {DoorTrainingA, DoorTrainingB});
}

void GameRoot::addTrainingFocusRows() {
  FocusRow room;
  room.onDeactivate = [this] {
    if (myTrainingOperatorTimeline) myTrainingOperatorTimeline->pause();
    if (myPreviousTrainingTimeline) myPreviousTrainingTimeline->pause();
  };
  room.onActivate = [this] {
    resumeMenuMusic(MyMenuTrackSound);
    // A sequence that already ran to its end stays there: nothing is armed twice.
    if (myTrainingOperatorTimeline) myTrainingOperatorTimeline->resume();
    if (myPreviousTrainingTimeline) myPreviousTrainingTimeline->resume();
  };
  addFocusRow("TrainingRoom", std::move(room));

  FocusRow skill;
  skill.onDeactivate = [this] {
    if (auto flasher = childOf(StartTrainingButton.get(), "Flasher")) flasher->stop();
    if (myTrainingSkillTimeline) myTrainingSkillTimeline->pause();
  };
  skill.onActivate = [this] {
    resumeMenuMusic(MyMenuTrackSound);
    if (auto flasher = childOf(StartTrainingButton.get(), "Flasher")) flasher->gotoAndPlay(1);
    if (myTrainingSkillTimeline) myTrainingSkillTimeline->resume();
  };
  addFocusRow("TrainingDifficulty", std::move(skill));

  FocusRow run;
  run.onDeactivate = [this] {
    if (myTrainingArmTween) myTrainingArmTween->pause();
  };
  run.onActivate = [this] {
    resumeMenuMusic(MyTrainingTrackSound);
    // A slide that has ended is not replayed: StartTraining runs once.
    if (myTrainingArmTween) myTrainingArmTween->resume();
  };
  addFocusRow("TrainingRun", std::move(run));
}

}  // namespace game
