// The training run: its entry (music, captions, the dressed arm, the doors), the
// keypad's answer entry, judging with the streak and the saved personal best, the
// doors taking turns, Show answer, Exit with its music fade, and the focus row.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "tests/helpers/TrainingSteps.h"

using namespace testing_support;

namespace {

// Start of the trace line written when the saved best of Addition Easy goes up. It fits only tests
// that train that pair, and counting it counts the writes.
const char* const kIncreased = "Player1AdditionEasy increased ";

// Each match adds 1, so a track started twice without stopping the first gives 2. Looking at
// MyMenuMusic alone would miss that, because it holds a single sound.
int playingCount(Scenario& s, const std::string& symbol) {
  int n = 0;
  for (const auto& p : s.platform().sounds.playing()) n += Scenario::symbolOf(p) == symbol;
  return n;
}

// True only when both buttons are armed. A failed expectation of false therefore means that both
// are live, while a pass may mean that just one of them is not.
bool runButtonsArmed(Scenario& s) {
  return armedAt(s, "TrainingSideBar.ExitTraining", "ExitTrainingDown") &&
         armedAt(s, "TrainingSideBar.ShowAnswerButton", "ShowAnswerButtonDown");
}

// The frame comes back as text, so compare it with "1" or "2". The chip stands on 2 once the
// streak has passed the best that was stored, and goes back to 1 when the streak ends or a new run
// starts.
std::string chipFrame(Scenario& s) {
  return std::to_string(s.root().TrainingSideBar->child("BestChip")->currentFrame());
}

// ---- entry ----

TEST(TrainingRun, EntryPlaysTheTrainingMusicDressesTheArmAndStacksTheDoors) {
  Scenario s;
  toTrainingRoom(s);
  auto& r = s.root();
  // The saved values are set before the skill page and the run are entered, since entry is what
  // dresses the arm and reads the best. Three different numbers (7, 3, 12) make a mix-up between
  // them show.
  r.setVal("Player1MyWatch", 7);
  r.setVal("Player1MyUniform", 3);
  r.setVal("Player1AdditionMedium", 12);
  toSkillPage(s);
  // Drops the trace of the way here, so that the setA and setB counts below cover the entry to the
  // run alone.
  s.clearTrace();
  toRun(s, "Medium");
  EXPECT_EQ(s.location(), "TrainingRun");
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "TrainingTrack");
  EXPECT_EQ(r.MyMenuMusic->plays(), 99);
  EXPECT_EQ(playingCount(s, "MenuTrack"), 0);
  EXPECT_EQ(r.TrainingSideBar->child("Operator")->currentLabel(), "OperatorAddition");
  EXPECT_EQ(r.TrainingSideBar->child("SkillLevel")->currentLabel(), "SkillLevelMedium");
  EXPECT_EQ(r.MyTrainingArm->child("WatchSelector")->currentFrame(), 7);
  EXPECT_EQ(r.MyTrainingArm->child("ArmUniform")->currentFrame(), 3);
  EXPECT_EQ(r.MyDifficultyTrainingB, "TrainingAdditionMediumB");
  EXPECT_EQ(r.MyDifficultyTrainingA, "TrainingAdditionMediumA");
  ASSERT_TRUE(r.DoorTrainingA && r.DoorTrainingB && r.DoorTrainingBackground);
  EXPECT_EQ(r.DoorTrainingA->className(), "TrainingAdditionMediumA");
  EXPECT_EQ(r.DoorTrainingB->className(), "TrainingAdditionMediumB");
  EXPECT_EQ(r.DoorTrainingBackground->className(), "MyTrainingBackground");
  // A higher index lies further in front: B at 0, the background at 1, A at 2. A run therefore
  // starts with door A as the one to answer and the background hiding B.
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingB), 0);
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingBackground), 1);
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingA), 2);
  EXPECT_DOUBLE_EQ(r.DoorTrainingA->x, 791);
  EXPECT_DOUBLE_EQ(r.DoorTrainingB->y, 384);
  EXPECT_DOUBLE_EQ(r.DoorTrainingBackground->x, 795);
  // Each bank drew a problem of its own list and published its answer.
  EXPECT_FALSE(r.MyProblemA.empty());
  EXPECT_FALSE(r.MyProblemB.empty());
  EXPECT_GE(r.DoorTrainingA->currentFrame(), 2);
  EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), "012");
  EXPECT_EQ(r.MyPersonalBestRecord, "012");
  EXPECT_EQ(s.traceCount("setA"), 1);
  EXPECT_EQ(s.traceCount("setB"), 3);
  // The keypad is live at once; Exit and Show answer wait for the arm.
  EXPECT_TRUE(armedAt(s, "MyTrainingArm.WatchSelector.Button5", "TrainingButton5Down"));
  EXPECT_TRUE(armedAt(s, "MyTrainingArm.WatchSelector.ButtonEnter", "TrainingButtonEnterDown"));
  // The same clip could also carry the handler Button5Down. Only the run's own handler may be
  // armed here, or one press could be handled in two ways.
  EXPECT_FALSE(armedAt(s, "MyTrainingArm.WatchSelector.Button5", "Button5Down"));
  // The two steps bracket the arm's arrival: the buttons are not both armed at 1.45 seconds and
  // are at 1.55. Tests that need them wait 1.6 seconds after entry.
  s.advance(1.45);
  EXPECT_FALSE(runButtonsArmed(s));
  s.advance(0.1);
  EXPECT_TRUE(runButtonsArmed(s));
  EXPECT_DOUBLE_EQ(r.MyTrainingArm->x, 577);
  EXPECT_DOUBLE_EQ(r.MyTrainingArm->y, 383);
}

struct BankCase {
  std::string operation, skill;
};

// Builds the cases from the game's own lists, so an operation or skill added there is tested
// without a change here. The loop in the test below also uses it to visit the other banks.
std::vector<BankCase> everyOperationAndSkill() {
  std::vector<BankCase> cases;
  for (auto op : game::kOperations)
    for (auto skill : game::kSkills) cases.push_back({std::string(op), std::string(skill)});
  return cases;
}

class TrainingRunBanks : public ::testing::TestWithParam<BankCase> {};

TEST_P(TrainingRunBanks, TrainsTheBanksOfItsOperationAndSkillAndSavesTheirBest) {
  const auto& c = GetParam();
  Scenario s;
  toAnswering(s, c.operation, c.skill);
  auto& r = s.root();
  std::string prefix = "Training" + c.operation + c.skill;
  EXPECT_EQ(r.DoorTrainingA->className(), prefix + "A");
  EXPECT_EQ(r.DoorTrainingB->className(), prefix + "B");
  EXPECT_EQ(r.TrainingSideBar->child("Operator")->currentLabel(), "Operator" + c.operation);
  EXPECT_EQ(r.TrainingSideBar->child("SkillLevel")->currentLabel(), "SkillLevel" + c.skill);
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  EXPECT_EQ(savedBest(s, c.operation + c.skill), 1);
  // No best was set in this scenario, so each other pair must still read 0. A best saved under the
  // wrong key would show up here.
  for (const auto& other : everyOperationAndSkill()) {
    if (other.operation == c.operation && other.skill == c.skill) continue;
    EXPECT_EQ(savedBest(s, other.operation + other.skill), 0) << other.operation << other.skill;
  }
}

// GoogleTest needs parameter names that are unique and made of letters, digits or underscores.
// Operation followed by skill meets this as long as the game's lists hold plain words without
// spaces.
INSTANTIATE_TEST_SUITE_P(All, TrainingRunBanks, ::testing::ValuesIn(everyOperationAndSkill()),
                         [](const auto& info) { return info.param.operation + info.param.skill; });

// ---- answer entry ----

struct Place {
  double x, y;
};
// Digit places for entries of one, two and three digits. Neighbours are 54 apart in x and each
// next digit sits 3 higher, so the row is tilted. All three rows centre on x = -15: for two
// digits, (-42 + 12) / 2 = -15.
const std::vector<Place> kOne = {{-15, -35}};
const std::vector<Place> kTwo = {{-42, -33}, {12, -36}};
const std::vector<Place> kThree = {{-69, -32}, {-15, -35}, {39, -38}};

// The expected solution and the expected display are separate fields because the two can differ in
// the run: after a wrong answer the entry is kept while the display is blank. An empty list of
// places skips the position check.
struct EntryCase {
  const char* keys;  // digits, C for Clear
  const char* solution;
  const char* shown;
  std::vector<Place> at;
};

class TrainingEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TrainingEntry, FollowsTheEntryRulesWithTheRunsOwnLayout) {
  const auto& c = GetParam();
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  toRun(s);
  // The log starts after the run has been entered, so the exact counts below are those of the keys
  // alone.
  SoundLog sounds(s.platform());
  trainingKeys(s, c.keys);
  EXPECT_EQ(s.root().MySolution, c.solution);
  EXPECT_EQ(entryShown(s), c.shown);
  for (std::size_t i = 0; i < c.at.size(); ++i) {
    auto place = s.root().EnterScreen->child("digit" + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(place->x, c.at[i].x) << "digit" << i + 1;
    EXPECT_DOUBLE_EQ(place->y, c.at[i].y) << "digit" << i + 1;
  }
  // Every digit key chirps, even one that is not taken: "1234" gives four chirps although the
  // entry stops at 123. In "87C3" three chirps and one clear beep are expected.
  std::string pressed = c.keys;
  auto clears = static_cast<int>(std::count(pressed.begin(), pressed.end(), 'C'));
  EXPECT_EQ(sounds.count("Chirp"), static_cast<int>(pressed.size()) - clears);
  EXPECT_EQ(sounds.count("BeepClear"), clears);
}

// A leading zero is replaced ("05" gives 5) and does not pile up ("00" gives 0), but zeros after
// another digit stay ("500"). A fourth digit is dropped. "12C" still expects the two-digit places
// because Clear empties the digits without moving them, and "87C3" shows that the next entry is
// laid out as one digit again.
INSTANTIATE_TEST_SUITE_P(
    Table, TrainingEntry,
    ::testing::Values(EntryCase{"05", "5", "5", kOne}, EntryCase{"00", "0", "0", kOne},
                      EntryCase{"500", "500", "500", kThree},
                      EntryCase{"1234", "123", "123", kThree}, EntryCase{"42", "42", "42", kTwo},
                      EntryCase{"9", "9", "9", kOne}, EntryCase{"12C", "", "", kTwo},
                      EntryCase{"C", "", "", {}}, EntryCase{"87C3", "3", "3", kOne}));

TEST(TrainingLights, OnlyANewEntryAndClearTurnTheLightsOfBothDoorsOff) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  trainingKeys(s, trainingWrongAnswer(s) + "E");
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Wrong");
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Wrong");
  // The wrong answer left the display blank, so this key begins a new entry and turns the lights
  // off. The 2 that follows only extends that entry.
  trainingKeys(s, "1");
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Off");
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Off");
  // The light is set by hand because the first key has just turned it off. Without this, the test
  // could not tell whether the second key leaves the lights alone.
  r.DoorTrainingB->find("LeftDoor.AccessGranted")->gotoAndStop("Wrong");
  trainingKeys(s, "2");  // added to the entry: the lights stay
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Wrong");
  r.DoorTrainingA->find("LeftDoor.AccessGranted")->gotoAndStop("Correct");
  SoundLog sounds(s.platform());
  // The second C meets an entry that is already empty, and it still beeps.
  trainingKeys(s, "CC");
  EXPECT_EQ(sounds.count("BeepClear"), 2);
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Off");
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Off");
}

// ---- judging, streak and personal best ----

TEST(TrainingRun, RightAnswersRaiseTheStreakAndTheSavedBestWithOneCongratulation) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  SoundLog sounds(s.platform());
  // Fixes the draw that picks the congratulation. There are four of them, and 0.6 lies in the
  // third quarter of the range from 0 to 1, hence Congrats3 below.
  s.platform().random.script({0.6});
  auto frontAnswer = r.MyProblemA;
  trainingKeys(s, frontAnswer);
  trainingKeys(s, "E");
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "BeepCorrect");
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  EXPECT_EQ(r.MyCurrentTrainingScoreDisplay, "001");
  EXPECT_EQ(sideBarShows(s, "TrainingInRow"), "001");
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 1);
  EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), "001");
  EXPECT_EQ(chipFrame(s), "2");
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice), "Congrats3");
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Correct");
  EXPECT_EQ(r.DoorTrainingBackground->currentFrame(), 1);
  EXPECT_EQ(r.MySolution, "");
  EXPECT_EQ(entryShown(s), "");
  // The answered door fades and then goes behind, drawing anew.
  s.advance(0.3);
  EXPECT_GT(r.DoorTrainingA->child("LeftDoor")->alpha, 0);
  EXPECT_LT(r.DoorTrainingA->child("RightDoor")->alpha, 1);
  EXPECT_TRUE(trainingDoorAInFront(s));
  // This makes 0.55 seconds since the answer. The doors had not yet swapped at 0.3, so the fade
  // ends between the two, and tests that want the next door in front wait 0.6.
  s.advance(0.25);
  EXPECT_FALSE(trainingDoorAInFront(s));
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingA), 0);
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingBackground), 1);
  EXPECT_EQ(r.getChildIndex(r.DoorTrainingB), 2);
  for (const char* half : {"LeftDoor", "RightDoor"})
    EXPECT_DOUBLE_EQ(r.DoorTrainingA->child(half)->alpha, 1) << half;
  // Door B is judged now; the streak goes on and the best with it, silently.
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 2);
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 2);
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Correct");
  EXPECT_EQ(chipFrame(s), "2");
  // The log has run over both right answers, so a total of 1 means the second one added no voice.
  // All four are summed because only the first draw was scripted for this test's congratulation.
  EXPECT_EQ(sounds.count("Congrats1") + sounds.count("Congrats2") + sounds.count("Congrats3") +
                sounds.count("Congrats4"),
            1);
  EXPECT_EQ(s.traceCount(kIncreased), 2);
  s.advance(0.55);
  EXPECT_TRUE(trainingDoorAInFront(s));
}

TEST(TrainingRun, AStreakOnlyWritesOnceItPassesTheStoredBest) {
  Scenario s;
  toTrainingRoom(s);
  // The best must be stored before the run is entered, because the run reads it on entry.
  s.root().setVal("Player1AdditionEasy", 3);
  toSkillPage(s);
  toRun(s);
  s.advance(1.6);
  auto& r = s.root();
  s.clearTrace();
  // With 3 stored, streaks of 1, 2 and 3 write nothing, so drawing level with the best is not
  // enough. The fourth right answer is the first to write.
  for (int streak = 1; streak <= 3; ++streak) {
    answerTrainingRight(s);
    s.advance(0.6);
    EXPECT_EQ(sideBarShows(s, "TrainingInRow"), "00" + std::to_string(streak));
  }
  EXPECT_EQ(s.traceCount(kIncreased), 0);
  EXPECT_EQ(chipFrame(s), "1");
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 3);
  // Kept for comparison: a new voice must replace this one when the best is passed, otherwise an
  // older sound could satisfy the name check. The congratulation is not scripted here, so only the
  // start of its name is compared.
  auto voice = r.MyVoice;
  answerTrainingRight(s);
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 4);
  EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), "004");
  EXPECT_EQ(chipFrame(s), "2");
  EXPECT_NE(r.MyVoice, voice);
  EXPECT_EQ(Scenario::symbolOf(r.MyVoice).rfind("Congrats", 0), 0u);
}

TEST(TrainingRun, AStoredBestBelowZeroCountsAsZero) {
  struct Case {
    game::Whole stored;
    std::vector<int> savedAfterEachRightAnswer;
    int writes;
  };
  // A stored -5 must give 1 after the first right answer, not -4, and the smallest value of the
  // type must behave the same. With 3 stored, the first three answers leave it alone and the
  // fourth makes the single write.
  const Case cases[] = {
      {-5, {1, 2, 3, 4}, 4},
      {-1, {1, 2, 3, 4}, 4},
      {std::numeric_limits<game::Whole>::min(), {1, 2, 3, 4}, 4},
      {0, {1, 2, 3, 4}, 4},
      {3, {3, 3, 3, 4}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Scenario s;
    toTrainingRoom(s);
    s.root().setVal("Player1AdditionEasy", c.stored);
    toSkillPage(s);
    toRun(s);
    s.advance(1.6);
    EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), game::paddedNumber(std::max<game::Whole>(c.stored, 0), 3));
    s.clearTrace();
    for (int saved : c.savedAfterEachRightAnswer) {
      answerTrainingRight(s);
      s.advance(0.6);
      EXPECT_EQ(savedBest(s, "AdditionEasy"), saved);
      EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), game::paddedNumber(saved, 3));
    }
    // Counts each trace line that starts with the key, not just those saying "increased". A
    // separate write that first brought a negative value up to zero would therefore be counted
    // too.
    int writes = 0;
    for (const auto& line : s.platform().trace.lines()) writes += line.rfind("Player1AdditionEasy", 0) == 0;
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(chipFrame(s), "2") << "the streak passed the best";
  }
}

TEST(TrainingRun, AWrongAnswerEndsTheStreakAndKeepsTheEntryForTheNextEnter) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  answerTrainingRight(s);
  s.advance(0.6);
  answerTrainingRight(s);
  s.advance(0.6);
  ASSERT_EQ(r.MyCurrentTrainingScore, 2);
  // The wrong entry is remembered because Enter leaves it in MySolution while the display goes
  // blank. After a right answer MySolution is emptied instead.
  std::string wrong = trainingWrongAnswer(s);
  trainingKeys(s, wrong + "E");
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "BeepWrong");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  EXPECT_EQ(sideBarShows(s, "TrainingInRow"), "000");
  EXPECT_EQ(chipFrame(s), "1");
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Wrong");
  EXPECT_EQ(lightOf(r.DoorTrainingB), "Wrong");
  EXPECT_EQ(r.DoorTrainingBackground->currentFrame(), 2);
  EXPECT_EQ(r.MySolution, wrong);
  EXPECT_EQ(entryShown(s), "");
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 2);
  // Enter on the blank display judges the kept entry again.
  trainingKeys(s, "E");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  EXPECT_EQ(r.MySolution, wrong);
  // A right answer starts a new streak below the best: nothing is written.
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  EXPECT_EQ(r.DoorTrainingBackground->currentFrame(), 1);
  EXPECT_EQ(chipFrame(s), "1");
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 2);
  // Enter with nothing typed is wrong.
  trainingKeys(s, "E");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
}

TEST(TrainingRun, OnlyTheFrontDoorsAnswerCountsNeverTheBackDoors) {
  // Two rounds: door A in front, then door B in front.
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Banks may give the two doors problems with the same answer; move on until not.
    for (int tries = 0; tries < 20 && r.MyProblemA == r.MyProblemB; ++tries) {
      answerTrainingRight(s);
      answerTrainingRight(s);
      s.advance(0.6);
    }
    ASSERT_NE(r.MyProblemA, r.MyProblemB);
    // Remembered so that the swap after the right answer can be checked: the other door must then
    // be the one in front.
    bool aInFront = trainingDoorAInFront(s);
    answerTrainingRight(s);
    ASSERT_EQ(r.MyCurrentTrainingScore, 1);
    s.advance(0.6);
    ASSERT_NE(trainingDoorAInFront(s), aInFront);
    // Takes the answer of whichever door is behind now. It is right for that door, so judging
    // against either door, instead of the front one alone, would wrongly accept it.
    std::string back = trainingDoorAInFront(s) ? r.MyProblemB : r.MyProblemA;
    if (back == trainingFrontAnswer(s)) continue;
    trainingKeys(s, back + "E");
    EXPECT_EQ(r.MyCurrentTrainingScore, 0) << "the back door's answer " << back;
    EXPECT_EQ(lightOf(r.DoorTrainingA), "Wrong");
    EXPECT_EQ(lightOf(r.DoorTrainingB), "Wrong");
    EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "BeepWrong");
  }
}

TEST(TrainingRun, ANewRunJudgesTheEntryKeptFromAnEarlierWrongAnswer) {
  // The same seed gives the same problems; the first pass learns the answer of the
  // second run's front door, the second types it as a wrong answer of the first run.
  auto secondRunFront = [](std::uint64_t seed, const std::string& typed, bool enterAtOnce) {
    Scenario s(seed);
    toAnswering(s);
    auto& r = s.root();
    std::string firstFront = trainingFrontAnswer(s);
    trainingKeys(s, typed + "E");
    EXPECT_EQ(r.MyCurrentTrainingScore, 0);
    EXPECT_TRUE(s.tap("TrainingSideBar.ExitTraining"));
    EXPECT_TRUE(s.advanceUntil([&] { return s.frame() == 16; }, 2));
    toSkillPage(s);
    toRun(s);
    EXPECT_EQ(r.MySolution, typed) << "kept across the runs";
    EXPECT_EQ(entryShown(s), "");
    if (enterAtOnce) {
      trainingKeys(s, "E");
      EXPECT_EQ(r.MyCurrentTrainingScore, 1) << "the kept entry was the right answer";
      EXPECT_EQ(savedBest(s, "AdditionEasy"), 1);
    }
    // MyProblemA is the second run's front answer because a run always starts with door A in
    // front.
    return std::make_pair(firstFront, r.MyProblemA);
  };
  for (std::uint64_t seed = 1; seed < 20; ++seed) {
    auto [firstFront, secondFront] = secondRunFront(seed, "999", false);
    // With equal answers the second pass would type a right answer in the first run, which empties
    // the entry and leaves nothing to carry over. Such a seed is passed over.
    if (secondFront == firstFront) continue;
    secondRunFront(seed, secondFront, true);
    return;
  }
  FAIL() << "no seed gave the two runs different front answers";
}

TEST(TrainingRunFocus, TheDoorAndShowAnswerFadesRunOnWhileTheWindowIsAway) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  auto left = r.DoorTrainingA->child("LeftDoor");
  answerTrainingRight(s);
  s.advance(0.1);
  s.loseFocus();
  // With the 0.1 before the focus loss this makes 0.6 seconds, longer than the fade. The arm's
  // slide behaves differently: it is held while the window is away.
  s.advance(0.5);
  EXPECT_FALSE(trainingDoorAInFront(s)) << "the fade ended and the doors swapped while away";
  EXPECT_DOUBLE_EQ(left->alpha, 1) << "the answered door stands closed again behind";
  ASSERT_TRUE(s.press("TrainingSideBar.ShowAnswerButton"));
  s.advance(0.6);
  EXPECT_DOUBLE_EQ(r.TrainingSideBar->child("ShowAnswerButton")->alpha, 0);
  s.regainFocus();
  EXPECT_TRUE(runButtonsArmed(s));
}

TEST(TrainingRun, TheSameAnswerDuringTheFadeCountsAgainAndTheDoorsSwapOnce) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  std::string answer = r.MyProblemA;
  trainingKeys(s, answer + "E");
  s.advance(0.3);
  // The second Enter must carry on from this alpha. If the new fade first made the door solid
  // again, the check below would fail.
  double reached = r.DoorTrainingA->child("LeftDoor")->alpha;
  trainingKeys(s, answer);
  EXPECT_EQ(lightOf(r.DoorTrainingA), "Off");  // a new entry turned the fading light off
  trainingKeys(s, "E");
  EXPECT_EQ(r.MyCurrentTrainingScore, 2);
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 2);
  EXPECT_LE(r.DoorTrainingA->child("LeftDoor")->alpha, reached);
  // Now 0.7 seconds after the first Enter but 0.4 after the second. The first fade would be over
  // by now, so door A still being in front shows that the second fade took its place. It ends
  // within the next 0.15.
  s.advance(0.4);
  EXPECT_TRUE(trainingDoorAInFront(s));  // the first fade never completes
  s.advance(0.15);
  EXPECT_FALSE(trainingDoorAInFront(s));
  // A further second gives a leftover fade the chance to swap the doors back, which must not
  // happen.
  s.advance(1);
  EXPECT_FALSE(trainingDoorAInFront(s));
}

TEST(TrainingRun, ARightAnswerBeforeTheArmHasArrivedCounts) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  toRun(s);
  // The arm needs about 1.5 seconds to arrive, so at 0.2 it is still on its way.
  s.advance(0.2);
  answerTrainingRight(s);
  EXPECT_EQ(s.root().MyCurrentTrainingScore, 1);
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 1);
}

TEST(TrainingRun, ANewRunStartsItsStreakAtZeroAndReadsTheBestAgain) {
  Scenario s;
  toAnswering(s);
  for (int i = 0; i < 3; ++i) {
    answerTrainingRight(s);
    s.advance(0.6);
  }
  ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 16; }, 1.1));
  toSkillPage(s);
  toRun(s);
  auto& r = s.root();
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  EXPECT_EQ(sideBarShows(s, "TrainingBestRecord"), "003");
  EXPECT_EQ(chipFrame(s), "1");
  s.advance(1.6);
  // The streak starts again at 1, below the saved 3, so the best must stay as it is.
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 3);
}

// ---- show answer ----

TEST(TrainingRun, ShowAnswerRevealsTheFrontDoorAndEndsTheStreak) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  answerTrainingRight(s);
  s.advance(0.2);
  // While A still fades it is the front door, and its answer is the one revealed.
  std::string fading = r.MyProblemA;
  ASSERT_TRUE(s.press("TrainingSideBar.ShowAnswerButton"));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "BeepWrong");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  EXPECT_EQ(chipFrame(s), "1");
  // The display pads the answer to three digits, so an answer of 7 is shown as 007. The same text
  // is kept in MyCurrentTrainingSolution.
  EXPECT_EQ(r.MyCurrentTrainingSolution, game::paddedNumber(std::stoi(fading), 3));
  EXPECT_EQ(sideBarShows(s, "TrainingCurrentSolution"), r.MyCurrentTrainingSolution);
  s.advance(0.55);
  auto button = r.TrainingSideBar->child("ShowAnswerButton");
  EXPECT_DOUBLE_EQ(button->alpha, 0);
  // B is in front now; the faded button still reveals.
  ASSERT_TRUE(s.press("TrainingSideBar.ShowAnswerButton"));
  EXPECT_EQ(r.MyCurrentTrainingSolution, game::paddedNumber(std::stoi(r.MyProblemB), 3));
  // Typing the revealed answer counts and starts a new streak; the button is back
  // at once and stays, although its fade was still running.
  s.advance(0.1);
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  EXPECT_DOUBLE_EQ(button->alpha, 1);
  // Longer than the button's fade, so a fade that was not stopped would have lowered the alpha
  // again by now.
  s.advance(0.6);
  EXPECT_DOUBLE_EQ(button->alpha, 1);
  EXPECT_EQ(sideBarShows(s, "TrainingCurrentSolution"), r.MyCurrentTrainingSolution);
}

TEST(TrainingRun, TheAnswerDisplayStaysBlankUntilAnAnswerIsShown) {
  Scenario s;
  // The steps are written out so that the display can be checked straight after entry, before any
  // time has passed.
  toTrainingRoom(s);
  toSkillPage(s);
  toRun(s);
  auto& r = s.root();
  auto display = r.TrainingSideBar->child("TrainingCurrentSolution");
  auto hidden = [&] { return !display->shown(); };
  EXPECT_TRUE(hidden()) << "on entry";
  s.advance(1.6);
  answerTrainingRight(s);
  s.advance(0.6);
  EXPECT_TRUE(hidden()) << "after a right answer";
  trainingKeys(s, trainingWrongAnswer(s) + "E");
  EXPECT_TRUE(hidden()) << "after a wrong answer";
  ASSERT_TRUE(s.tap("TrainingSideBar.ShowAnswerButton"));
  EXPECT_FALSE(hidden());
  // One right answer has brought door B to the front, so its problem is the one revealed. The
  // wrong answer in between did not move the doors.
  EXPECT_EQ(sideBarShows(s, "TrainingCurrentSolution"), game::paddedNumber(std::stoi(r.MyProblemB), 3));
  s.advance(0.6);
  answerTrainingRight(s);
  s.advance(0.6);
  EXPECT_FALSE(hidden()) << "it stays drawn until the next Show answer";
}

// ---- exit ----

TEST(TrainingRun, ExitFadesTheTrainingMusicAndReturnsToTheOperationPageOnce) {
  Scenario s;
  toAnswering(s);
  auto& r = s.root();
  // Held separately because MyMenuMusic is given the menu track on leaving, and this sound must
  // then be checked to have stopped.
  auto training = r.MyMenuMusic;
  ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
  EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
  s.advance(0.5);
  EXPECT_TRUE(runButtonsArmed(s));
  ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
  // A second press starts the exit's wait again. The fade takes about 1 second, so the first press
  // alone would have left by now, at 1.4 seconds; counted from the second press at 0.5 the run
  // ends near 1.5, within the 0.2 allowed below.
  s.advance(0.9);
  EXPECT_EQ(s.frame(), 18);
  // Everything still works during the fade.
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  int gc = s.platform().gcRequests();
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 16; }, 0.2));
  EXPECT_GT(s.platform().gcRequests(), gc);
  EXPECT_FALSE(training->playing());
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r.MyMenuMusic->playing());
  EXPECT_EQ(playingCount(s, "MenuTrack"), 1);
  EXPECT_EQ(playingCount(s, "TrainingTrack"), 0);
  // The clips must be gone from the root by name, and the members that pointed to them must be
  // cleared as well, as checked next.
  for (const char* clip : {"TrainingSideBar", "MyTrainingArm", "EnterScreen", "DoorTrainingA",
                           "DoorTrainingB", "DoorTrainingBackground"})
    EXPECT_FALSE(r.child(clip)) << clip;
  EXPECT_FALSE(r.DoorTrainingA);
  EXPECT_FALSE(r.DoorTrainingB);
  EXPECT_FALSE(r.DoorTrainingBackground);
  EXPECT_FALSE(r.TrainingSideBar);
  EXPECT_FALSE(r.MyTrainingArm);
  // The right answer in the fade was saved; its door fade was frozen with the run.
  EXPECT_EQ(savedBest(s, "AdditionEasy"), 1);
  EXPECT_EQ(s.location(), "TrainingRoom");
  EXPECT_EQ(r.MyCurrentTrainingScore, 0);
  // Gives anything left over from the two presses time to act: the page must not change again.
  s.advance(2);
  EXPECT_EQ(s.frame(), 16);
}

// ---- focus ----

TEST(TrainingRunFocus, HoldsTheArmAndStartsTheTrainingMusicAgain) {
  Scenario s;
  toTrainingRoom(s);
  toSkillPage(s);
  toRun(s);
  auto& r = s.root();
  s.advance(0.8);
  double y = r.MyTrainingArm->y;
  s.loseFocus();
  EXPECT_TRUE(s.platform().sounds.playing().empty());
  // Far longer than what remained of the slide, so an arm that kept moving would have arrived and
  // armed the buttons.
  s.advance(3);
  EXPECT_DOUBLE_EQ(r.MyTrainingArm->y, y);
  EXPECT_FALSE(runButtonsArmed(s));
  // The keypad works while the arm is held.
  answerTrainingRight(s);
  EXPECT_EQ(r.MyCurrentTrainingScore, 1);
  s.regainFocus();
  // Focus is regained twice on purpose: the track must start again from position 0 and play once,
  // not stack up.
  s.regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "TrainingTrack");
  EXPECT_EQ(playingCount(s, "TrainingTrack"), 1);
  EXPECT_DOUBLE_EQ(r.MyMenuMusic->position(), 0);
  // The slide resumes where it was held: 0.8 seconds before the loss and 0.8 after make 1.6,
  // enough to arrive. The 3 seconds away do not count.
  s.advance(0.8);
  EXPECT_TRUE(runButtonsArmed(s));
  EXPECT_DOUBLE_EQ(r.MyTrainingArm->y, 383);
  // After the slide has ended a focus change replays nothing.
  s.loseFocus();
  s.regainFocus();
  s.advance(2);
  EXPECT_DOUBLE_EQ(r.MyTrainingArm->y, 383);
}

TEST(TrainingRunFocus, AFocusLossDuringExitsFadeKeepsTheRunUsable) {
  Scenario s;
  toAnswering(s);
  ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
  s.advance(0.5);
  // Losing focus halfway through the fade calls the exit off. Four seconds later the run is still
  // on frame 18 with its music at full volume, and leaving takes a new press of Exit.
  s.loseFocus();
  s.advance(2);
  s.regainFocus();
  s.advance(2);
  EXPECT_EQ(s.frame(), 18);
  EXPECT_TRUE(runButtonsArmed(s));
  EXPECT_EQ(Scenario::symbolOf(s.root().MyMenuMusic), "TrainingTrack");
  EXPECT_DOUBLE_EQ(s.root().MyMenuMusic->volume(), 1);
  ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
  EXPECT_TRUE(s.advanceUntil([&] { return s.frame() == 16; }, 1.1));
  EXPECT_EQ(playingCount(s, "TrainingTrack"), 0);
  EXPECT_EQ(playingCount(s, "MenuTrack"), 1);
}

}  // namespace
