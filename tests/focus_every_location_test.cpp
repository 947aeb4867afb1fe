// One focus loss, then two returns, on every screen of the game: the music that
// belongs to the screen plays exactly once (or not at all where nothing belongs),
// and the screen then goes on with what the loss held.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/helpers/TrainingSteps.h"

using namespace testing_support;

namespace {

// A symbol that a case expects must be listed here too: the test walks this list and looks each
// entry up in the case, so one named only in a case would go unchecked.
const char* const kMusics[] = {"MenuTrack", "TrainingTrack", "GameTrack", "YouWin"};

// Counts copies instead of asking whether the symbol plays at all, so a second start of the same
// music shows as 2.
int playingCopiesOf(Scenario& s, const std::string& symbol) {
  int n = 0;
  for (const auto& p : s.platform().sounds.playing()) n += Scenario::symbolOf(p) == symbol;
  return n;
}

// A clip that is not on the screen yet counts as not playing, which lets advanceUntil poll this
// before the clip exists.
bool playingAt(Scenario& s, const std::string& path) {
  auto clip = s.root().find(path);
  return clip && clip->isPlaying();
}

// A failed ASSERT_TRUE returns only from this helper, so the caller's next steps still run; the
// location check in the test then stops a case that did not arrive.
void tapAfter(Scenario& s, double seconds, const std::string& path) {
  s.advance(seconds);
  ASSERT_TRUE(s.tap(path)) << path;
}

void toMissionPlayer(Scenario& s) { testing_support::loadPlayer(s); }

void openAllLocks(Scenario& s) {
  // MyLocks is read again after each answer, so the number of locks need not be known here. The
  // 0.75 seconds also follow the last answer.
  while (s.root().MyLocks > 0) {
    answerRight(s);
    s.advance(0.75);
  }
}

// One row of the table: reach drives a fresh Scenario to the moment of the loss, location proves
// it got there, and resumed is polled after the returns until it holds.
struct LocationCase {
  const char* name;
  const char* location;
  std::function<void(Scenario&)> reach;
  std::map<std::string, int> music;  // copies playing after the returns; others none
  std::function<bool(Scenario&)> resumed;
};

// The waits inside reach are part of each case, since they set the moment at which the loss comes.
// An empty music map asks for silence from all of kMusics.
const LocationCase kCases[] = {
    {"splash", "StartUp", [](Scenario& s) { s.launch().frames(5); }, {},
     [](Scenario& s) { return s.location() == "FileSelection"; }},
    {"file menu entrance", "FileSelection",
     [](Scenario& s) {
       s.launch();
       s.advanceUntil([&] { return s.location() == "FileSelection"; }, 5);
       s.advance(0.3);
     },
     {},
     [](Scenario& s) { return armedAt(s, "MainBackground.Player1Button", "Player1ButtonDown"); }},
    {"settings page", "FileSelection",
     [](Scenario& s) {
       s.toFileSelection();
       ASSERT_TRUE(s.tap("MainBackground.MainSettingsButton.Settings"));
     },
     {},
     [](Scenario& s) { return armedAt(s, "SettingsPage.CloseButton", "SettingsClose"); }},
    {"name keyboard", "FileSelection",
     [](Scenario& s) {
       s.toFileSelection();
       ASSERT_TRUE(s.tap("MainBackground.Player1Edit"));
       s.advance(0.3);
     },
     {},
     [](Scenario& s) { return armedAt(s, "MyKeyboard.KeyA", "KeyAPress"); }},
    {"portal page", "FileSelection",
     [](Scenario& s) {
       s.toFileSelection();
       ASSERT_TRUE(s.tap("MainBackground.MainSettingsButton.Ambervane"));
     },
     {},
     [](Scenario& s) { return armedAt(s, "AmbervanePortal", "ExitAmbervanePortal"); }},
    {"file loading", "FileLoading",
     [](Scenario& s) {
       s.toFileSelection();
       ASSERT_TRUE(s.tap("MainBackground.Player1Button"));
       // A longer wait could run on into MyFile, which is what resumed looks for after the
       // returns.
       s.frames(1);
     },
     {},  // the dossier it plays on into has no music then
     [](Scenario& s) { return s.location() == "MyFile"; }},
    {"dossier", "MyFile", [](Scenario& s) { s.toFileSelection().toDossier(1); }, {{"MenuTrack", 1}},
     [](Scenario& s) { return playingAt(s, "DossierRightColumn.Flasher"); }},
    {"operation choice entrance", "ChooseOperation",
     [](Scenario& s) {
       s.toFileSelection().toDossier(1);
       ASSERT_TRUE(s.tap("DossierRightColumn.PrimaryNewMissionButton"));
       s.advance(0.5);
     },
     {{"MenuTrack", 1}}, [](Scenario& s) { return armedAt(s, "OperatorAdd", "OperatorAddDown"); }},
    {"mission map entrance", "ChooseMission",
     [](Scenario& s) {
       s.toFileSelection().toDossier(1);
       ASSERT_TRUE(s.tap("DossierRightColumn.PrimaryNewMissionButton"));
       tapAfter(s, 2.0, "OperatorAdd");
       s.advance(0.3);
     },
     {{"MenuTrack", 1}},
     [](Scenario& s) { return armedAt(s, "StartMissionButton", "MissionButtDown"); }},
    {"mission intro", "MissionIntro",
     [](Scenario& s) {
       toMissionPlayer(s);
       startMission(s, "Addition", 1);
       s.advance(0.5);
     },
     {{"GameTrack", 1}}, [](Scenario& s) { return s.frame() == 12; }},
    {"mission play", "PlayingMission",
     [](Scenario& s) {
       toMissionPlayer(s);
       toCountdown(s);
       s.advance(2.2);
     },
     {{"GameTrack", 1}}, [](Scenario& s) { return countdownOf(s)->secondsLeft() < 58; }},
    {"arm leaving after the last lock", "MissionWin",
     [](Scenario& s) {
       toMissionPlayer(s);
       toCountdown(s);
       // Only the pause at the end of openAllLocks follows the last answer, so the location is
       // still MissionWin. Frame 14, awaited after the returns, is where the win screen case
       // starts its own wait.
       openAllLocks(s);
     },
     {{"GameTrack", 1}}, [](Scenario& s) { return s.frame() == 14; }},
    {"fail screen", "MissionFailed",
     [](Scenario& s) {
       toMissionPlayer(s);
       toCountdown(s);
       // No answer is given, so 62 seconds take the countdown past its end.
       s.advance(62);
     },
     {}, [](Scenario& s) { return playingAt(s, "ReStartMissionButton.Flasher"); }},
    {"win screen", "MissionSuccess",
     [](Scenario& s) {
       toMissionPlayer(s);
       toCountdown(s);
       openAllLocks(s);
       // Waiting for the frame itself keeps the half second after it independent of how long the
       // arm takes to leave.
       s.advanceUntil([&] { return s.frame() == 14; }, 2);
       s.advance(0.5);
     },
     {{"YouWin", 1}},
     [](Scenario& s) { return armedAt(s, "WinNewMissionButton", "WinNewMissionButtonDown"); }},
    {"training room entrance", "TrainingRoom",
     [](Scenario& s) {
       toTrainingRoom(s);
       s.advance(0.5);
     },
     {{"MenuTrack", 1}},
     [](Scenario& s) { return armedAt(s, "OperatorAddTrain", "OperatorAddTrainDown"); }},
    {"training skill page entrance", "TrainingDifficulty",
     [](Scenario& s) {
       toTrainingRoom(s);
       tapAfter(s, 1.7, "OperatorAddTrain");
       s.advance(0.3);
     },
     {{"MenuTrack", 1}},
     [](Scenario& s) { return armedAt(s, "StartTrainingButton", "StartTrainingButtonDown"); }},
    {"training run, arm arriving", "TrainingRun",
     [](Scenario& s) {
       toTrainingRoom(s);
       toSkillPage(s);
       toRun(s);
       s.advance(0.7);
     },
     {{"TrainingTrack", 1}},
     [](Scenario& s) { return armedAt(s, "TrainingSideBar.ExitTraining", "ExitTrainingDown"); }},
};

TEST(FocusEveryLocation, ALossAndTwoReturnsLeaveOneCopyOfTheScreensMusicAndTheScreenGoesOn) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.reach(s);
    // A failure here leaves the whole test, so later rows do not run; a failed EXPECT below lets
    // them go on.
    ASSERT_EQ(s.location(), c.location);
    s.loseFocus();
    // Checked before any time passes, so the loss itself has to silence the music.
    for (const char* music : kMusics) EXPECT_EQ(playingCopiesOf(s, music), 0) << music;
    // What the loss holds stays held while the window is away.
    if (c.location != std::string("StartUp") && c.location != std::string("FileLoading")) {
      // StartUp and FileLoading go straight from the loss to the returns.
      s.advance(0.3);
    }
    // No time passes between the two returns. Where MenuTrack is expected once, a second return
    // that started it again would give 2 below.
    s.regainFocus().regainFocus();
    for (const char* music : kMusics) {
      // A symbol the row does not name must have 0 copies: on the win screen YouWin must be 1 and
      // GameTrack 0.
      auto it = c.music.find(music);
      EXPECT_EQ(playingCopiesOf(s, music), it == c.music.end() ? 0 : it->second) << music;
    }
    EXPECT_TRUE(s.advanceUntil([&] { return c.resumed(s); }, 6)) << "the screen goes on";
  }
}

}  // namespace
