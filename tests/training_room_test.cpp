// The training room's operation page and skill page: every way in, the two
// entrances and what they arm, the operation and skill choices with their voices
// and the personal best shown, Start's music fade, the ways out, and the focus rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/helpers/TrainingSteps.h"

using namespace testing_support;
using platform::ClipPtr;

namespace {

// Clips that belong to the operation page alone. Every way off that page has to remove them, and
// the tests look them up by name to see that they are gone.
const char* const kOperationPageClips[] = {
    "OperatorAddTrain",    "OperatorSubtractTrain",   "OperatorMultiplyTrain",
    "OperatorDivideTrain", "OperatorAddSubractTrain", "OperatorMultiplyDivideTrain",
    "OperatorAllTrain",    "LabelOperationTrain",     "TrainingPreviousNav"};
const char* const kSkillPageClips[] = {"SkillSelector",      "TrainingBrief",
                                       "TrainingLabelSkill", "StartTrainingButton",
                                       "TrainingOperation",  "TrainingPreviousNavSkill"};
// Shared by both pages: the same clips go on from the operation page to the skill page, and they
// are removed on the way to the dossier or the run.
const char* const kTableClips[] = {"TrainingBackground", "ReferenceNav", "ReferenceTables"};

bool tabsArmed(Scenario& s) {
  return armedAt(s, "ReferenceNav.ButtonNav.NavPlus", "RefPlusDown") &&
         armedAt(s, "ReferenceNav.ButtonNav.NavMultiply", "RefMultiplyDown");
}

// A count and not a yes or no, so that a test can tell none armed (0) from all armed (7) and
// notice a state in between.
int operationButtonsArmed(Scenario& s) {
  int armed = 0;
  for (const auto& op : kTrainingOperations) armed += armedAt(s, op.button, op.handler);
  return armed;
}

bool backArmed(Scenario& s) {
  // The skill page has a back button with the same inner name under TrainingPreviousNavSkill and
  // with another handler, so the full path matters here.
  return armedAt(s, "TrainingPreviousNav.TrainingPreviousMyFile", "TrainingPreviousMyFileDown");
}

struct SkillControl {
  const char* path;
  const char* handler;
};
// These six are armed together at the end of the skill page's entrance, so skillControlsArmed is
// expected to give 0 or 6.
const SkillControl kSkillControls[] = {
    {"TrainingOperation", "TrainingOperationDown"},
    {"SkillSelector.Easy", "TrainingEasyDown"},
    {"SkillSelector.Medium", "TrainingMediumDown"},
    {"SkillSelector.Hard", "TrainingHardDown"},
    {"StartTrainingButton", "StartTrainingButtonDown"},
    {"TrainingPreviousNavSkill.TrainingPreviousMyFile", "TrainingPreviousNavSkillDown"},
};

int skillControlsArmed(Scenario& s) {
  int armed = 0;
  for (const auto& c : kSkillControls) armed += armedAt(s, c.path, c.handler);
  return armed;
}

// The visit's training fields moved away from what the operation page sets.
void scramble(game::GameRoot& r) {
  // Each value differs from what the page must set (Addition, Easy, 0 and Training), so a field
  // the page forgot cannot pass by luck.
  r.MyTrainingOperator = "Divide";
  r.MyTrainingSkill = "Hard";
  r.MyCurrentTrainingScore = 9;
  r.MyGameMode = "Mission";
}

// ---- every way in ----

struct WayIn {
  const char* name;
  // Has to stop as soon as the operation page is reached. The test first checks that its buttons
  // are not armed yet, and a step that waited longer would spoil that.
  std::function<void(Scenario&)> go;
};

void failAMission(Scenario& s) {
  loadPlayer(s);
  toCountdown(s);
  // A failed ASSERT returns from this helper only, not from the test that called it; the test
  // looks for that itself after running the step.
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 13; }, 61));
  s.advance(2.5);
  // Done last before the press, so that nothing in the mission can set the fields again in
  // between.
  scramble(s.root());
  ASSERT_TRUE(s.press("FailPreviousTraining"));
}

const WayIn kWaysIn[] = {
    {"DossierTrainingButton",
     [](Scenario& s) {
       s.toFileSelection().toDossier(1);
       scramble(s.root());
       ASSERT_TRUE(s.press(kTrainingButton));
     }},
    {"FailScreenTrainingButton", failAMission},
    {"SkillPageOperationButton",
     [](Scenario& s) {
       // No scramble is needed here: choosing Multiply and then Hard already moves operator and
       // skill away from Addition and Easy.
       toTrainingRoom(s);
       toSkillPage(s, "Multiply");
       s.advance(1.2);
       ASSERT_TRUE(s.press("SkillSelector.Hard"));
       ASSERT_TRUE(s.press("TrainingOperation"));
     }},
    {"RunExit",
     [](Scenario& s) {
       toAnswering(s, "Subtract", "Medium");
       answerTrainingRight(s);
       ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
       // Waits only until frame 16 shows, which leaves the entrance at its start for the checks
       // that follow.
       ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 16; }, 1.1));
     }},
};

class TrainingWayIn : public ::testing::TestWithParam<WayIn> {};

TEST_P(TrainingWayIn, StartsTheOperationPageAfreshUnderTheMenuMusic) {
  Scenario s;
  GetParam().go(s);
  // Without this the checks below would run on whatever page a failed step stopped at and bury the
  // first failure under others.
  if (HasFatalFailure()) return;
  auto& r = s.root();
  EXPECT_EQ(s.frame(), 16);
  EXPECT_EQ(s.location(), "TrainingRoom");
  EXPECT_EQ(r.MyGameMode, "Training");
  EXPECT_EQ(r.MyTrainingOperator, "Addition");
  EXPECT_EQ(r.MyTrainingSkill, "Easy");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice), "TrainingRoom");
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r.MyMenuMusic->playing());
  // The tables begin closed, their tabs armed during the entrance already.
  EXPECT_DOUBLE_EQ(r.ReferenceTables->x, 1310);
  EXPECT_EQ(r.ReferenceTables->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(r.ReferenceNav->y, 38);
  EXPECT_EQ(r.ReferenceNav->child("ButtonNav")->currentFrame(), 1);
  EXPECT_TRUE(tabsArmed(s));
  EXPECT_EQ(operationButtonsArmed(s), 0);
  EXPECT_FALSE(backArmed(s));
  // The ways in come from different pages, so what the skill page and the run put on the stage is
  // looked for after each of them.
  for (const char* clip : kSkillPageClips) EXPECT_FALSE(r.child(clip)) << clip;
  EXPECT_FALSE(r.child("TrainingSideBar"));
  EXPECT_FALSE(r.DoorTrainingA);
  s.advance(1.7);
  EXPECT_EQ(operationButtonsArmed(s), 7);
  EXPECT_TRUE(backArmed(s));
}

INSTANTIATE_TEST_SUITE_P(Ways, TrainingWayIn, ::testing::ValuesIn(kWaysIn),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the operation page ----

TEST(TrainingOperationPage, ArmsTheBackButtonAtOnePointFiveAndTheOperationsAtOnePointSix) {
  Scenario s;
  toTrainingRoom(s);
  auto& r = s.root();
  // Just short of the 1.5 s at which the back button arms. The two steps of 0.1 s below then stop
  // at 1.55 s, between the two armings, and at 1.65 s, after both.
  s.advance(1.45);
  EXPECT_FALSE(backArmed(s));
  EXPECT_EQ(operationButtonsArmed(s), 0);
  EXPECT_FALSE(s.press("OperatorAddTrain"));
  s.advance(0.1);
  EXPECT_TRUE(backArmed(s));
  EXPECT_EQ(operationButtonsArmed(s), 0);
  EXPECT_DOUBLE_EQ(r.TrainingPreviousNav->x, 21);
  s.advance(0.1);
  EXPECT_EQ(operationButtonsArmed(s), 7);
  // In the order of kTrainingOperations: four buttons in the top row, two in the middle one and
  // one at the bottom.
  const double rows[] = {264, 264, 264, 264, 426, 426, 588};
  for (int i = 0; i < 7; ++i) {
    auto button = r.child(kTrainingOperations[i].button);
    EXPECT_DOUBLE_EQ(button->y, rows[i]) << kTrainingOperations[i].button;
    EXPECT_DOUBLE_EQ(button->alpha, 1) << kTrainingOperations[i].button;
  }
  EXPECT_DOUBLE_EQ(r.LabelOperationTrain->x, 354);
  EXPECT_DOUBLE_EQ(r.LabelOperationTrain->alpha, 1);
  // Arming plays no voice: the room's own voice is still the one held.
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice), "TrainingRoom");
}

TEST(TrainingOperationPage, TheBackButtonDuringTheFlyInLeavesForTheDossierWithTheMusicOn) {
  Scenario s;
  toTrainingRoom(s);
  auto& r = s.root();
  auto music = r.MyMenuMusic;
  auto voice = r.MyVoice;
  // The back button is armed from 1.5 s and the operations only from 1.6 s, so this press comes
  // while the entrance timeline still has work to do.
  s.advance(1.55);
  int gc = s.platform().gcRequests();
  ASSERT_TRUE(s.press("TrainingPreviousNav.TrainingPreviousMyFile"));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
  EXPECT_GT(s.platform().gcRequests(), gc);
  // The page leaves before its entrance is over, so the timeline must be stopped here; otherwise
  // it would go on working for a page that is gone.
  EXPECT_TRUE(r.myTrainingOperatorTimeline->frozen());
  for (const char* clip : kOperationPageClips) EXPECT_FALSE(r.child(clip)) << clip;
  for (const char* clip : kTableClips) EXPECT_FALSE(r.child(clip)) << clip;
  // The root's own fields are checked besides the lookup by name, as a clip could leave the stage
  // and still be held by its field.
  EXPECT_FALSE(r.OperatorAllTrain);
  EXPECT_FALSE(r.ReferenceTables);
  s.advance(0.6);
  EXPECT_EQ(s.location(), "MyFile");
  // The very same music, so the dossier takes it over without starting it again.
  EXPECT_EQ(r.MyMenuMusic, music);
  EXPECT_TRUE(music->playing());
  // The voice fade started after the freeze, so it ran to its end.
  EXPECT_DOUBLE_EQ(voice->volume(), 0);
}

class TrainingOperationChoice : public ::testing::TestWithParam<TrainingOperation> {};

TEST_P(TrainingOperationChoice, LeadsToTheSkillPageWithItsOperationAndEasysBest) {
  const auto& op = GetParam();
  Scenario s;
  toTrainingRoom(s);
  auto& r = s.root();
  // The key is player, operation and skill joined, as in Player1MultiplyDivideEasy. Medium gets
  // another number so that a page reading the wrong skill would show 007 and not 042.
  r.setVal("Player1" + std::string(op.operation) + "Easy", 42);
  r.setVal("Player1" + std::string(op.operation) + "Medium", 7);
  auto tables = r.ReferenceTables.get();
  auto nav = r.ReferenceNav.get();
  auto backdrop = r.TrainingBackground.get();
  // Held here because the press puts a new voice into MyVoice, and the fade to check at the end is
  // that of the old one.
  auto roomVoice = r.MyVoice;
  s.advance(1.7);
  ASSERT_TRUE(s.press(op.button));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
  // No time has passed since the press: the page changes within it, without a fade such as Start
  // has.
  EXPECT_EQ(s.frame(), 17);
  EXPECT_EQ(s.location(), "TrainingDifficulty");
  EXPECT_EQ(r.MyTrainingOperator, op.operation);
  EXPECT_EQ(r.MyTrainingSkill, "Easy");
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice), "SelectDifficulty");
  for (const char* clip : kOperationPageClips) EXPECT_FALSE(r.child(clip)) << clip;
  // The backdrop and the tables go on as the same clips, their tabs still armed.
  EXPECT_EQ(r.ReferenceTables.get(), tables);
  EXPECT_EQ(r.ReferenceNav.get(), nav);
  EXPECT_EQ(r.TrainingBackground.get(), backdrop);
  EXPECT_TRUE(tabsArmed(s));
  auto brief = r.TrainingBrief.get();
  EXPECT_EQ(brief->child("TrainingOperatorBlack")->currentLabel(),
            "Operator" + std::string(op.operation));
  EXPECT_EQ(brief->child("TrainingOperatorWhite")->currentLabel(),
            "IntelBar" + std::string(op.operation));
  EXPECT_EQ(brief->child("TrainingBriefCopy")->currentLabel(), "BriefEasy");
  EXPECT_EQ(r.StartTrainingButton->child("DisplayText")->currentFrame(), 4);
  EXPECT_EQ(threeDigits(brief->child("TrainingRecord")), "042");
  EXPECT_EQ(r.MyTrainingRecord, "042");
  for (const char* skill : {"Easy", "Medium", "Hard"})
    EXPECT_EQ(r.SkillSelector->child(skill)->currentFrame(), 1) << skill;
  s.advance(0.6);
  EXPECT_DOUBLE_EQ(roomVoice->volume(), 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, TrainingOperationChoice,
                         ::testing::ValuesIn(kTrainingOperations),
                         [](const auto& info) { return std::string(info.param.operation); });

// ---- the skill page ----

TEST(TrainingSkillPage, ArmsItsControlsWhenItsEntranceEndsAtOnePointOne) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  auto& r = s.root();
  EXPECT_TRUE(r.StartTrainingButton->child("Flasher")->isPlaying());
  // Just before the entrance ends at 1.1 s; the next 0.1 s takes it to 1.15 s, just past it.
  s.advance(1.05);
  EXPECT_EQ(skillControlsArmed(s), 0);
  EXPECT_FALSE(s.press("StartTrainingButton"));
  EXPECT_TRUE(tabsArmed(s));
  s.advance(0.1);
  EXPECT_EQ(skillControlsArmed(s), 6);
  struct Arrival {
    const game::PlacedClip* clip;
    double x, y;
  };
  // Where a clip is given its own present x or y, that axis is not tested: SkillSelector is only
  // held to y = 192, and TrainingLabelSkill only to x = 383.
  for (const auto& [clip, x, y] : {Arrival{&r.SkillSelector, r.SkillSelector->x, 192},
                                   Arrival{&r.TrainingBrief, r.TrainingBrief->x, 155},
                                   Arrival{&r.TrainingLabelSkill, 383, r.TrainingLabelSkill->y},
                                   Arrival{&r.StartTrainingButton, 166, 583},
                                   Arrival{&r.TrainingOperation, 248, r.TrainingOperation->y}}) {
    EXPECT_DOUBLE_EQ((*clip)->x, x) << clip->name();
    EXPECT_DOUBLE_EQ((*clip)->y, y) << clip->name();
    EXPECT_DOUBLE_EQ((*clip)->alpha, 1) << clip->name();
  }
}

struct SkillCase {
  const char* button;
  const char* skill;
  const char* voice;
  // Easy shows its choice the other way round from the others: its frame is 1 when chosen and 2
  // when not, while Medium and Hard are on 2 when chosen. With Easy chosen all three are therefore
  // on 1.
  int frames[3];  // Easy, Medium, Hard
  // The display has three digits: 7 is padded to 007 and 1000 is held at 999.
  int storedBest;
  const char* shown;
};

TEST(TrainingSkillPage, EachSkillSpeaksShowsItselfChosenAndShowsItsBest) {
  // The rows run on in one scenario, so the voice that must fade in each row is the one started by
  // the row before, and in the first row the one that was there on entering.
  const SkillCase cases[] = {
      {"Medium", "Medium", "High", {2, 2, 1}, 7, "007"},
      {"Hard", "Hard", "Maximum", {2, 1, 2}, 1000, "999"},
      {"Easy", "Easy", "Minimum", {1, 1, 1}, 0, "000"},
      {"Hard", "Hard", "Maximum", {2, 1, 2}, 1000, "999"},
      {"Hard", "Hard", "Maximum", {2, 1, 2}, 1000, "999"},  // the chosen skill again
      {"Medium", "Medium", "High", {2, 2, 1}, 25, "025"},
  };
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s, "MultiplyDivide");
  s.advance(1.2);
  auto& r = s.root();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Stored after the page was entered, so the number can only be right if the press itself reads
    // the store.
    r.setVal("Player1MultiplyDivide" + std::string(c.skill), c.storedBest);
    auto before = r.MyVoice;
    ASSERT_TRUE(s.press(std::string("SkillSelector.") + c.button));
    EXPECT_EQ(r.MyTrainingSkill, c.skill);
    EXPECT_EQ(Scenario::symbolOf(r.MyVoice), c.voice);
    // Pressing the chosen skill again must also start a new voice, so the second Hard row expects
    // a different clip with the same symbol.
    EXPECT_NE(r.MyVoice, before);
    EXPECT_EQ(r.TrainingBrief->child("TrainingBriefCopy")->currentLabel(),
              "Brief" + std::string(c.skill));
    EXPECT_EQ(r.TrainingBrief->child("TrainingOperatorBlack")->currentLabel(),
              "OperatorMultiplyDivide");
    EXPECT_EQ(threeDigits(r.TrainingBrief->child("TrainingRecord")), c.shown);
    int i = 0;
    for (const char* skill : {"Easy", "Medium", "Hard"})
      EXPECT_EQ(r.SkillSelector->child(skill)->currentFrame(), c.frames[i++]) << skill;
    // Long enough for the old voice to fade out. The new one has to stay at full volume, which
    // shows that the fade works on the old clip and not on whatever MyVoice holds.
    s.advance(0.55);
    EXPECT_DOUBLE_EQ(before->volume(), 0);  // the voice before faded out
    EXPECT_DOUBLE_EQ(r.MyVoice->volume(), 1);
  }
}

TEST(TrainingSkillPage, AHandEditedBestThatIsNoNumberShowsAsNone) {
  Scenario s;
  toTrainingRoom(s);
  // Written straight into the store, past setVal, to plant text where a number belongs. It has to
  // come before the skill page opens, since the record for Easy is read on entering.
  s.root().myLocalSO->set("Player1AdditionEasy", std::string("lots"));
  toSkillPage(s);
  EXPECT_EQ(threeDigits(s.root().TrainingBrief->child("TrainingRecord")), "000");
}

TEST(TrainingSkillPage, StartLeavesOnceWhenTheLastMusicFadeEnds) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s, "Divide");
  s.advance(1.2);
  auto& r = s.root();
  auto music = r.MyMenuMusic;
  ASSERT_TRUE(s.press("StartTrainingButton"));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
  // Halfway through the one-second fade, so the volume below must lie strictly between 0 and 1.
  s.advance(0.5);
  // Everything stays armed during the fade; a second Start begins a new one.
  EXPECT_EQ(skillControlsArmed(s), 6);
  EXPECT_TRUE(tabsArmed(s));
  double reached = music->volume();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 1);
  ASSERT_TRUE(s.press("StartTrainingButton"));
  // 1.4 s after the first Start but only 0.9 s after the second: the first fade would have left by
  // now, so staying on frame 17 shows that the second replaced it.
  s.advance(0.9);
  EXPECT_EQ(s.frame(), 17);
  EXPECT_TRUE(music->playing());
  // This allows up to 1.1 s from the second press, just over the length of its fade.
  EXPECT_TRUE(s.advanceUntil([&] { return s.frame() == 18; }, 0.2));
  EXPECT_FALSE(music->playing());
  EXPECT_EQ(s.location(), "TrainingRun");
  EXPECT_EQ(r.MyTrainingOperator, "Divide");
  for (const char* clip : kSkillPageClips) EXPECT_FALSE(r.child(clip)) << clip;
  for (const char* clip : kTableClips) EXPECT_FALSE(r.child(clip)) << clip;
  EXPECT_FALSE(r.SkillSelector);
  EXPECT_FALSE(r.ReferenceNav);
}

TEST(TrainingSkillPage, ASkillChosenDuringStartsFadeIsTheSkillOfTheRun) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  s.advance(1.2);
  auto& r = s.root();
  r.setVal("Player1AdditionHard", 12);
  ASSERT_TRUE(s.press("StartTrainingButton"));
  s.advance(0.4);
  ASSERT_TRUE(s.press("SkillSelector.Hard"));
  EXPECT_EQ(threeDigits(r.TrainingBrief->child("TrainingRecord")), "012");
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 18; }, 1));
  // The name joins operation, skill and door letter. Hard in it shows that the run reads the skill
  // when it begins, not when Start was pressed on Easy.
  EXPECT_EQ(r.MyDifficultyTrainingA, "TrainingAdditionHardA");
  EXPECT_EQ(r.MyDifficultyTrainingB, "TrainingAdditionHardB");
}

struct FadeInterruption {
  const char* control;
  int frame;
  const char* location;
};

class TrainingStartInterrupted : public ::testing::TestWithParam<FadeInterruption> {};

TEST_P(TrainingStartInterrupted, FreezesTheFadeAndTheRunNeverStarts) {
  const auto& c = GetParam();
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  s.advance(1.2);
  auto& r = s.root();
  auto music = r.MyMenuMusic;
  // Held for comparison after the exit. On the dossier the lookup then finds nothing, on the
  // operation page it finds new clips, and both differ from the ones kept here.
  std::vector<ClipPtr> tables;
  for (const char* clip : kTableClips) tables.push_back(r.child(clip));
  ASSERT_TRUE(s.press("StartTrainingButton"));
  s.advance(0.5);
  ASSERT_TRUE(s.press(c.control));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
  for (const char* clip : kSkillPageClips) EXPECT_FALSE(r.child(clip)) << clip;
  // Gone with the page; the operation page places its own anew.
  for (std::size_t i = 0; i < tables.size(); ++i)
    EXPECT_NE(r.child(kTableClips[i]), tables[i]) << kTableClips[i];
  // Read after the press, when the fade should already be frozen. The 2 s that follow are twice
  // the fade's length, so a fade still running would change the volume and open the run.
  double reached = music->volume();
  s.advance(2);
  EXPECT_EQ(s.frame(), c.frame);
  EXPECT_EQ(s.location(), c.location);
  EXPECT_EQ(r.MyMenuMusic, music);
  EXPECT_TRUE(music->playing());
  EXPECT_DOUBLE_EQ(music->volume(), reached);
}

// The test names come from the frame each exit leads to: 7 gives Back, anything else Operation.
INSTANTIATE_TEST_SUITE_P(
    Exits, TrainingStartInterrupted,
    ::testing::Values(FadeInterruption{"TrainingOperation", 16, "TrainingRoom"},
                      FadeInterruption{"TrainingPreviousNavSkill.TrainingPreviousMyFile", 7,
                                       "MyFile"}),
    [](const auto& info) { return std::string(info.param.frame == 7 ? "Back" : "Operation"); });

// ---- focus ----

TEST(TrainingRoomFocus, HoldsBothEntrancesAndStartsTheMenuMusicAgainOnReturn) {
  Scenario s;
  toTrainingRoom(s);
  auto& r = s.root();
  // In the middle of both fly-ins, before anything but the tabs is armed.
  s.advance(0.7);
  double y = r.OperatorDivideTrain->y;
  double x = r.TrainingPreviousNav->x;
  s.loseFocus();
  EXPECT_TRUE(s.platform().sounds.playing().empty());
  // Far longer than the whole entrance, so a timeline that ran on without focus would have moved
  // the clips and armed the buttons.
  s.advance(5);
  EXPECT_DOUBLE_EQ(r.OperatorDivideTrain->y, y);
  EXPECT_DOUBLE_EQ(r.TrainingPreviousNav->x, x);
  EXPECT_EQ(operationButtonsArmed(s), 0);
  EXPECT_FALSE(backArmed(s));
  EXPECT_TRUE(tabsArmed(s));
  s.regainFocus();
  s.regainFocus();  // a second activation leaves one copy of the music
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "MenuTrack");
  int menuTracks = 0;
  // Counts over everything playing, because MyMenuMusic holds only one clip and would not show a
  // second copy left running beside it.
  for (const auto& p : s.platform().sounds.playing())
    menuTracks += Scenario::symbolOf(p) == "MenuTrack";
  EXPECT_EQ(menuTracks, 1);
  EXPECT_DOUBLE_EQ(r.MyMenuMusic->position(), 0);
  // 0.7 s before the loss and 0.95 s now make 1.65 s, past the last arming at 1.6 s. The entrance
  // goes on from where it was held; one begun afresh would still be short of it.
  s.advance(0.95);
  EXPECT_TRUE(backArmed(s));
  EXPECT_EQ(operationButtonsArmed(s), 7);
}

TEST(TrainingSkillPageFocus, HoldsTheEntranceAndTheFlasherAndRestartsThem) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  auto& r = s.root();
  s.advance(0.3);
  auto flasher = r.StartTrainingButton->child("Flasher");
  s.loseFocus();
  // Read after the loss, as this is the frame it must keep while the focus is away.
  int held = flasher->currentFrame();
  EXPECT_FALSE(flasher->isPlaying());
  s.advance(3);
  EXPECT_EQ(flasher->currentFrame(), held);
  EXPECT_EQ(skillControlsArmed(s), 0);
  s.regainFocus();
  // The flasher begins again at its first frame, while the entrance only goes on: 0.3 s and the
  // 0.85 s below make 1.15 s, past its end at 1.1 s.
  EXPECT_EQ(flasher->currentFrame(), 1);
  EXPECT_TRUE(flasher->isPlaying());
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r.MyMenuMusic->playing());
  s.advance(0.85);
  EXPECT_EQ(skillControlsArmed(s), 6);
}

TEST(TrainingSkillPageFocus, AFocusLossDuringStartsFadeKeepsThePageUsable) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  s.advance(1.2);
  auto& r = s.root();
  ASSERT_TRUE(s.press("StartTrainingButton"));
  s.advance(0.5);
  s.loseFocus();
  s.advance(2);
  EXPECT_EQ(s.frame(), 17);
  s.regainFocus();
  // Longer than a whole fade, so a fade that resumed with the focus would have opened the run by
  // now. The player has to press Start again.
  s.advance(2);
  EXPECT_EQ(s.frame(), 17);
  EXPECT_EQ(skillControlsArmed(s), 6);
  // Looked up only now, because the return of focus starts the menu music again, and that copy
  // must play at full volume in spite of the fade cut short.
  auto music = r.MyMenuMusic;
  EXPECT_TRUE(music->playing());
  EXPECT_DOUBLE_EQ(music->volume(), 1);
  ASSERT_TRUE(s.press("StartTrainingButton"));
  EXPECT_TRUE(s.advanceUntil([&] { return s.frame() == 18; }, 1.1));
  EXPECT_FALSE(music->playing());
}

}  // namespace
