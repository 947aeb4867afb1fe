// One journey per screen pressed as a pointer presses: at the middle of each
// control as drawn, through the hit test, so that a control covered by another clip
// or drawn away from where it takes presses fails here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/helpers/TrainingSteps.h"

using namespace testing_support;

namespace {

// One press of a journey. The scenario clock first runs on by waitBefore seconds, so a page can
// finish coming in; 0 means the press follows the one before at once, as keypad digits do.
struct Tap {
  double waitBefore;
  const char* path;
};

// A row is run in the order of its fields: reach brings a fresh scenario to the starting screen,
// the taps are pressed in sequence, and ends is then asked repeatedly until it holds, so it must
// be a question that can be put many times without changing the game.
struct PointerJourney {
  const char* name;
  std::function<void(Scenario&)> reach;
  std::vector<Tap> taps;
  std::function<bool(Scenario&)> ends;
};

void toMenu(Scenario& s) { s.toFileSelection(); }
void toDossier(Scenario& s) { s.toFileSelection().toDossier(1); }
// No key is pressed during the 62 seconds, so the mission is lost by time alone. The journeys that
// start here wait 3 seconds more before their press.
void toFailScreen(Scenario& s) {
  testing_support::loadPlayer(s);
  toCountdown(s);
  s.advance(62);
}
// The wait for the win screen is spent here, which is why the win journeys press with a wait of 0.
void toWinScreen(Scenario& s) {
  testing_support::loadPlayer(s);
  toCountdown(s);
  openLocksUntil(s, 0);
  s.advance(5);
}
// The steps build on each other: the room leads to the skill page and that to the run. The last
// 1.6 seconds pass before the first keypad press.
void toTrainingRun(Scenario& s) {
  toTrainingRoom(s);
  toSkillPage(s);
  toRun(s);
  s.advance(1.6);
}

bool onFrame(Scenario& s, int frame) { return s.frame() == frame; }

// Paths shared by several dossier journeys. Tap keeps the bare pointer, so what it points to must
// outlive the table, as these literals do.
const char* const kNewMission = "DossierRightColumn.PrimaryNewMissionButton";
const char* const kTraining = "DossierRightColumn.PrimaryTrainingButton";

const PointerJourney kJourneys[] = {
    {"settings page opens and closes", toMenu,
     {{0, "MainBackground.MainSettingsButton.Settings"}, {1.5, "SettingsPage.CloseButton"}},
     [](Scenario& s) { return armedAt(s, "MainBackground.Player1Button", "Player1ButtonDown"); }},
    {"settings page, a reset asked and called off", toMenu,
     {{0, "MainBackground.MainSettingsButton.Settings"},
      {1.5, "SettingsPage.ResetPlayer2"},
      {0.2, "SettingsPage.ResetNo"}},
     [](Scenario& s) { return s.root().MyEraseTarget == 0 && s.storeFile("FileNames2").is_object(); }},
    {"portal page and back", toMenu,
     {{0, "MainBackground.MainSettingsButton.Ambervane"}, {0.5, "AmbervanePortal"}},
     [](Scenario& s) { return !s.root().AmbervanePortal && s.frame() == 5; }},
    {"name keyboard spells and closes", toMenu,
     {{0, "MainBackground.Player3Edit"}, {1.2, "MyKeyboard.KeyCLEAR"}, {0, "MyKeyboard.KeyQ"},
      {0, "MyKeyboard.KeyEnter"}},
     [](Scenario& s) {
       // CLEAR comes before Q, so Q lands in the first letter place. The stored letter shows the
       // key was taken, and the edit button being armed again shows the keyboard has closed.
       return s.storeFile("FileNames2")["values"]["Player3Letter1"] == "LetterQ" &&
              armedAt(s, "MainBackground.Player3Edit", "EditName3");
     }},
    {"dossier gear and records views", toDossier,
     {{0, "DossierTypeofGear.MyWatches"},
      {0.6, "DossierGearSheet.WatchButton1"},
      {0, "DossierAchievmentsNav.MyRecords"},
      {1.0, "MyFileRecordsSelector.RecordsSubtract"},
      {0.2, "DossierAchievmentsNav.MyGear"},
      {1.0, "DossierUniformSheet.UniformButton1"}},
     [](Scenario& s) {
       // The journey ends on the gear view, yet the operator chosen on the records view must still
       // be there. The two traces show that the watch and uniform presses reached the store.
       return s.root().MyHighScoreOperator == "Subtract" && s.traced("Player1MyWatch set to 1") &&
              s.traced("Player1MyUniform set to 1");
     }},
    {"dossier name plate back to the files", toDossier, {{0, "DossierMyFile"}},
     [](Scenario& s) { return s.location() == "FileSelection"; }},
    {"operation choice back to the dossier", toDossier, {{0, kNewMission}, {2.0, "PreviousBase10"}},
     [](Scenario& s) { return s.location() == "MyFile"; }},
    {"mission map back to the operations", toDossier,
     {{0, kNewMission}, {2.0, "OperatorAdd"}, {1.5, "PreviousNewMission"}},
     [](Scenario& s) { return s.location() == "ChooseOperation"; }},
    {"mission map back to the dossier", toDossier,
     {{0, kNewMission}, {2.0, "OperatorSubtract"}, {1.5, "PreviousBase10B"}},
     [](Scenario& s) { return s.location() == "MyFile"; }},
    {"mission map, a mission chosen and started", toDossier,
     {{0, kNewMission}, {2.0, "OperatorDivide"}, {1.5, "MissionSelector.Level6"}, {1.0, "StartMissionButton"}},
     [](Scenario& s) {
       // Both choices have to survive until the start: the operator from the page before the map,
       // the number from the Level6 press.
       return s.frame() == 11 && s.root().MyMissionOperator == "Divide" && s.root().MyMissionNumber == 6;
     }},
    {"mission play keypad and back",
     [](Scenario& s) {
       // The digits 4 and 0 are cleared before Enter, so 7 alone is judged. It may happen to be
       // the right answer, hence at most one "wrong" rather than exactly one.
       testing_support::loadPlayer(s);
       toCountdown(s);
     },
     {{0, "MyArm.WatchSelector.Button4"},
      {0, "MyArm.WatchSelector.Button0"},
      {0, "MyArm.WatchSelector.ButtonClear"},
      {0, "MyArm.WatchSelector.Button7"},
      {0, "MyArm.WatchSelector.ButtonEnter"},
      {0.2, "BackButton"}},
     [](Scenario& s) { return s.location() == "ChooseOperation" && s.traceCount("wrong") <= 1; }},
    {"fail screen restart", toFailScreen, {{3, "ReStartMissionButton"}}, [](Scenario& s) { return onFrame(s, 11); }},
    {"fail screen new mission", toFailScreen, {{3, "FailPreviousNewMission"}},
     [](Scenario& s) { return onFrame(s, 8); }},
    {"fail screen training", toFailScreen, {{3, "FailPreviousTraining"}}, [](Scenario& s) { return onFrame(s, 16); }},
    {"fail screen dossier", toFailScreen, {{3, "FailPreviousBase10"}}, [](Scenario& s) { return onFrame(s, 7); }},
    {"win screen dossier", toWinScreen, {{0, "WinPreviousBase10"}}, [](Scenario& s) { return onFrame(s, 7); }},
    {"win screen another mission", toWinScreen, {{0, "WinNewMissionButton"}},
     [](Scenario& s) { return onFrame(s, 9); }},
    {"training room back to the dossier", toDossier,
     {{0, kTraining}, {1.7, "TrainingPreviousNav.TrainingPreviousMyFile"}},
     [](Scenario& s) { return s.location() == "MyFile"; }},
    {"training skill page, a skill, the operation page again", toDossier,
     {{0, kTraining}, {1.7, "OperatorSubtractTrain"}, {1.2, "SkillSelector.Hard"}, {0, "TrainingOperation"}},
     [](Scenario& s) { return s.location() == "TrainingRoom"; }},
    {"training skill page back to the dossier", toDossier,
     {{0, kTraining}, {1.7, "OperatorAllTrain"}, {1.2, "TrainingPreviousNavSkill.TrainingPreviousMyFile"}},
     [](Scenario& s) { return s.location() == "MyFile"; }},
    {"training skill page start", toDossier,
     {{0, kTraining}, {1.7, "OperatorMultiplyTrain"}, {1.2, "SkillSelector.Medium"}, {0, "StartTrainingButton"}},
     [](Scenario& s) {
       // The name joins two presses made on different pages: Multiply from the operation page and
       // Medium from the skill page.
       return s.frame() == 18 && s.root().MyDifficultyTrainingA == "TrainingMultiplyMediumA";
     }},
    {"reference tables", toDossier,
     {{0, kTraining},
      {0.2, "ReferenceNav.ButtonNav.NavMultiply"},
      {1.0, "ReferenceTables.CloseButton"},
      {1.0, "ReferenceNav.ButtonNav.NavPlus"},
      {1.0, "ReferenceTables.CloseButton"}},
     [](Scenario& s) { return armedAt(s, "ReferenceNav.ButtonNav.NavPlus", "RefPlusDown"); }},
    {"training run keypad, show answer and exit", toTrainingRun,
     {{0, "MyTrainingArm.WatchSelector.Button9"},
      {0, "MyTrainingArm.WatchSelector.ButtonClear"},
      {0, "MyTrainingArm.WatchSelector.ButtonEnter"},
      {0, "TrainingSideBar.ShowAnswerButton"},
      {0.6, "TrainingSideBar.ExitTraining"}},
     [](Scenario& s) { return s.frame() == 16; }},
};

TEST(PointerJourneys, EveryScreensControlsTakeAPressWhereTheyAreDrawn) {
  for (const auto& j : kJourneys) {
    SCOPED_TRACE(j.name);
    Scenario s;
    j.reach(s);
    for (const auto& tap : j.taps) {
      // The wait comes before the box is looked up, because a control that is still coming in may
      // have no box yet or be drawn elsewhere.
      s.advance(tap.waitBefore);
      // Without a box there is no point to press, so this stops the whole test and the journeys
      // after this one are not run. A press that nothing takes is recorded and the journey goes
      // on.
      ASSERT_TRUE(s.stagePointOf(tap.path)) << "no box for " << tap.path;
      EXPECT_TRUE(s.tap(tap.path)) << "nothing took the press on " << tap.path;
    }
    // Screens change over several ticks, so the end may take up to 5 seconds. Some ends also hold
    // at the start, such as the armed Player1Button of the first journey; there it is the press on
    // CloseButton that shows the settings page did open.
    EXPECT_TRUE(s.advanceUntil([&] { return j.ends(s); }, 5));
  }
}

}  // namespace
