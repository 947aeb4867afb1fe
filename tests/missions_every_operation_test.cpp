// Missions of every operation and difficulty played on the real problem banks, the
// banks themselves, and the player-keyed reads of the map and the intro for each of
// the three players.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "banks/ProblemBank.h"
#include "tests/helpers/MissionPlaySteps.h"

using namespace testing_support;

namespace {

// Drives the running game through Scenario and reads the results back from the root clip, the
// trace and the stored player data. A table of missions is crossed with game::kOperations to play
// to the win, the bank classes are then placed one by one, and last the stores of three players
// are set up to disagree. decimalAnswer judges the published MyProblemA and MyProblemB for the
// first two tests.
bool decimalAnswer(const std::string& text) {
  // One to three digits without a leading zero: "0" and "120" pass, while "", "07" and "1000"
  // fail.
  if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Missions 1, 7 and 11: one of each difficulty, with 5, 7 and 5 locks.
struct MissionOfDifficulty {
  int mission;
  // Middle part of the door class names: "Addition" + "Easy" + "A" gives "AdditionEasyA".
  const char* difficulty;
  int locks;
};
const MissionOfDifficulty kMissions[] = {{1, "Easy", 5}, {7, "Medium", 7}, {11, "Hard", 5}};

TEST(EveryOperation, EachDifficultyPlaysOnItsOwnBanksToTheWin) {
  for (auto operationName : game::kOperations) {
    std::string operation(operationName);
    for (const auto& m : kMissions) {
      SCOPED_TRACE(operation + " mission " + std::to_string(m.mission));
      Scenario s(7);
      s.toFileSelection();
      s.root().MyPlayerNumber = "Player1";
      // The store handle is dropped before the jump, so none from before the player was named is
      // left in use.
      s.root().myLocalSOFN.reset();
      s.root().gotoAndPlay(6);
      s.frames(2);
      toCountdown(s, operation, m.mission);
      auto& r = s.root();
      EXPECT_EQ(r.MyLocks, m.locks);
      EXPECT_EQ(r.DoorA->className(), operation + m.difficulty + "A");
      EXPECT_EQ(r.DoorB->className(), operation + m.difficulty + "B");
      std::set<std::string> seenA, seenB;
      // Leaving frame 12 also ends the loop, so a mission that fails cannot hang the test; the
      // wait for frame 14 then reports it.
      while (r.MyLocks > 0 && s.frame() == 12) {
        ASSERT_TRUE(decimalAnswer(r.MyProblemA)) << "A: " << r.MyProblemA;
        ASSERT_TRUE(decimalAnswer(r.MyProblemB)) << "B: " << r.MyProblemB;
        (doorAInFront(s) ? seenA : seenB).insert(frontAnswer(s));
        answerRight(s);
        s.advance(0.75);
      }
      // Each side must have been in front at least once, or its bank would have gone unplayed.
      EXPECT_FALSE(seenA.empty());
      EXPECT_FALSE(seenB.empty());
      ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
      // The key joins player, operation and mission, as in "Player1Addition7", and one win must
      // store exactly 1.
      EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1" + operation + std::to_string(m.mission)], 1);
      for (const auto& line : s.platform().trace.lines())
        EXPECT_EQ(line.find("Unknown clip class"), std::string::npos) << line;
    }
  }
}

TEST(EveryBankClass, HoldsProblemsAndPublishesAnAnswerWhenPlaced) {
  Scenario s;
  s.toFileSelection();
  auto& r = s.root();
  // The fixed count also keeps the loop below from passing on an empty list.
  ASSERT_EQ(game::problemBankClasses().size(), 84u);
  for (const auto& bank : game::problemBankClasses()) {
    SCOPED_TRACE(bank.name);
    ASSERT_TRUE(bank.built());
    EXPECT_FALSE(bank.problems->empty());
    std::string& published = bank.side == game::BankSide::A ? r.MyProblemA : r.MyProblemB;
    // Emptied first, since an answer left by the bank before would pass; an empty string fails
    // decimalAnswer.
    published.clear();
    auto clip = s.platform().create(bank.name);
    r.addChild(clip);
    // Read with no frame run in between, so the answer must be there as soon as the clip is
    // placed.
    EXPECT_TRUE(decimalAnswer(published)) << published;
    clip->removeFromParent();
  }
}

// ---- player-keyed reads ----

const char* const kOtherPlayers[][2] = {{"Player2", "Player3"}, {"Player1", "Player3"}, {"Player1", "Player2"}};

TEST(PlayerKeys, TheMapAndTheIntroReadTheLoadedPlayersOwnKeys) {
  for (int player = 1; player <= 3; ++player) {
    SCOPED_TRACE(player);
    std::string me = "Player" + std::to_string(player);
    Scenario s;
    s.toFileSelection();
    // The other two players have won mission 4 and wear uniform 9; this one has won
    // mission 2 and wears uniform 6.
    for (const char* other : kOtherPlayers[player - 1]) {
      auto store = s.platform().stores.open(std::string(other) + "Data6");
      store->set(std::string(other) + "Addition4", 1);
      store->set(std::string(other) + "MyUniform", 9);
      // Flushed before a player is chosen, so the rival values are stored by the time the game
      // loads anything.
      ASSERT_TRUE(store->flush());
    }
    ASSERT_TRUE(s.tap("MainBackground.Player" + std::to_string(player) + "Button"));
    ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MyFile"; }, 3));
    auto& r = s.root();
    EXPECT_EQ(r.MyPlayerNumber, me);
    r.setVal(me + "Addition2", 1);
    r.setVal(me + "MyUniform", 6);
    s.advance(1);
    ASSERT_TRUE(s.tap("DossierRightColumn.PrimaryNewMissionButton"));
    s.advance(2);
    ASSERT_TRUE(s.tap("OperatorAdd"));
    s.advance(1.5);
    std::vector<int> open;
    for (int mission = 1; mission <= 15; ++mission)
      if (r.find("MissionSelector.Level" + std::to_string(mission))->currentFrame() != 1)
        open.push_back(mission);
    // Missions 1, 6 and 11 are open without a win and 3 follows from the win of 2. Reading another
    // player's win of 4 would add 5.
    EXPECT_EQ(open, (std::vector<int>{1, 3, 6, 11}));
    ASSERT_TRUE(s.tap("StartMissionButton"));
    ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 11; }, 2));
    // Frame 9 here would mean another player's uniform was read.
    EXPECT_EQ(r.IntroComputer->child("IntroUniform")->currentFrame(), 6);
  }
}

}  // namespace
