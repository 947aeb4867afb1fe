// The dossier's entry and its records view: what it reads, how it shows it, and
// which controls are armed in each phase of the switches between the two views.

#include <gtest/gtest.h>

#include "shell/Types.h"
#include "tests/helpers/DossierVisit.h"
#include "tests/helpers/OperationColours.h"

using namespace testing_support;

namespace {

// The names double as key parts, button suffixes and caption labels. Tests also pair them by index
// with other tables, so the order must stay the same.
const std::string kOperationsInOrder[] = {"Addition",    "Subtract",       "Multiply", "Divide",
                                          "AddSubtract", "MultiplyDivide", "All"};

std::string missionDisplay(int mission) {
  return "DossierRecords.Mission" + std::to_string(mission);
}

void openRecords(Scenario& s) {
  s.press("DossierAchievmentsNav.MyRecords");
  // Covers the whole switch, which has armed the records view by 0.9 s after the press. A shorter
  // wait would leave the operation buttons dead.
  s.advance(1);
}

// Checks what must not answer as well as what must: a gear handler left behind would let a click
// on the records change what the player wears.
void expectRecordsViewArmed(Scenario& s) {
  for (const auto& op : kOperationsInOrder)
    EXPECT_TRUE(armed(s, "MyFileRecordsSelector.Records" + op, "Records" + op + "Down")) << op;
  EXPECT_TRUE(armed(s, "DossierAchievmentsNav.MyGear", "ShowMyGear"));
  EXPECT_FALSE(armed(s, "DossierAchievmentsNav.MyRecords", "ShowMyRecords"));
  EXPECT_TRUE(armed(s, "DossierMyFile", "MyFileBackDown"));
  EXPECT_TRUE(armed(s, "DossierRightColumn.PrimaryNewMissionButton", "PrimaryMissionLaunch"));
  EXPECT_TRUE(armed(s, "DossierRightColumn.PrimaryTrainingButton", "PrimaryTrainingLaunch"));
  EXPECT_FALSE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_FALSE(armed(s, "DossierTypeofGear.MyUniforms", "DisplayUniformChoices"));
  for (int n = 1; n <= 15; ++n) {
    EXPECT_FALSE(armed(s, "DossierGearSheet.WatchButton" + std::to_string(n),
                       "GearWatchButton" + std::to_string(n) + "Down"));
    EXPECT_FALSE(armed(s, "DossierUniformSheet.UniformButton" + std::to_string(n),
                       "GearUniformButton" + std::to_string(n) + "Down"));
  }
}

// The Uniforms tab is left out on purpose of the state it may be in: after an interrupted switch
// it can stay armed beside the Watches tab, so only what holds on every path is checked.
void expectGearViewArmed(Scenario& s) {
  for (const auto& op : kOperationsInOrder)
    EXPECT_FALSE(armed(s, "MyFileRecordsSelector.Records" + op, "Records" + op + "Down")) << op;
  EXPECT_TRUE(armed(s, "DossierAchievmentsNav.MyRecords", "ShowMyRecords"));
  EXPECT_FALSE(armed(s, "DossierAchievmentsNav.MyGear", "ShowMyGear"));
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_TRUE(armed(s, "DossierMyFile", "MyFileBackDown"));
  for (int n = 1; n <= 15; ++n)
    EXPECT_TRUE(armed(s, "DossierUniformSheet.UniformButton" + std::to_string(n),
                      "GearUniformButton" + std::to_string(n) + "Down"));
}

void expectAt(Scenario& s, const std::string& clip, double x, double y, double alpha) {
  auto c = s.root().find(clip);
  // The fatal assertion ends this helper only, not the test that called it. It guards the reads
  // below against a missing clip.
  ASSERT_TRUE(c) << clip;
  EXPECT_NEAR(c->x, x, 1e-6) << clip;
  EXPECT_NEAR(c->y, y, 1e-6) << clip;
  EXPECT_NEAR(c->alpha, alpha, 1e-6) << clip;
}

TEST(DossierRecords, ANewPlayerHasOnlyZerosForEveryOperation) {
  Scenario s;
  openDossier(s);
  EXPECT_EQ(s.location(), "MyFile");
  // The main timeline must rest on the dossier's frame; if it played on, it would leave the screen
  // by itself.
  EXPECT_EQ(s.frame(), 7);
  EXPECT_FALSE(s.root().isPlaying());
  openRecords(s);
  for (const auto& op : kOperationsInOrder) {
    // Every operation is selected in turn, since the panel shows only one set of records at a
    // time.
    ASSERT_TRUE(s.press("MyFileRecordsSelector.Records" + op)) << op;
    for (int mission = 1; mission <= 15; ++mission)
      EXPECT_EQ(shownDigits(s, missionDisplay(mission)), "00") << op;
    for (const char* skill : {"Easy", "Medium", "Hard"})
      EXPECT_EQ(shownDigits(s, std::string("DossierRecords.") + skill), "000") << op << skill;
  }
}

// Mission counts have two places and training bests three. Anything negative or not a number shows
// as zeros, and anything too large as all nines.
TEST(DossierRecords, NumbersShowLeftPaddedAndCappedToTheirPlaces) {
  struct Case {
    std::string suffix;
    // Can hold text as well as a number, which the rows with "12" and "lots" rely on.
    platform::StoreValue stored;
    std::string display;
    std::string shown;
  };
  const Case cases[] = {
      {"Addition7", 7, missionDisplay(7), "07"},
      {"Addition8", 99, missionDisplay(8), "99"},
      {"Addition9", 123, missionDisplay(9), "99"},
      {"Addition10", INT32_MAX, missionDisplay(10), "99"},
      {"Addition11", -5, missionDisplay(11), "00"},
      {"Addition12", std::string("12"), missionDisplay(12), "00"},
      {"AdditionEasy", 25, "DossierRecords.Easy", "025"},
      {"AdditionMedium", 1000, "DossierRecords.Medium", "999"},
      {"AdditionHard", std::string("lots"), "DossierRecords.Hard", "000"},
  };
  Scenario s;
  openDossier(s, 1, [&](game::GameRoot& r) {
    // Goes straight to the store object, so that text can be put where the game keeps numbers.
    for (const auto& c : cases) r.myLocalSO->set("Player1" + c.suffix, c.stored);
  });
  openRecords(s);
  for (const auto& c : cases) EXPECT_EQ(shownDigits(s, c.display), c.shown) << c.suffix;
  // The array counts from 0, so index 6 is mission 7 and index 8 is mission 9. The stored 123 is
  // capped to "99", not cut to two of its digits.
  EXPECT_EQ(s.root().MyLevelRecord[6], "07");
  EXPECT_EQ(s.root().MyLevelRecord[8], "99");
  EXPECT_EQ(s.root().MyLevelEasyRecord, "025");
  // The same numbers, read again by an operation button.
  s.press("MyFileRecordsSelector.RecordsSubtract");
  // Going to another operation and back makes the panel read the numbers anew, so this covers the
  // button's path besides the one used on entry.
  s.press("MyFileRecordsSelector.RecordsAddition");
  for (const auto& c : cases) EXPECT_EQ(shownDigits(s, c.display), c.shown) << c.suffix;
}

TEST(DossierRecords, EachOperationButtonShowsItsOwnRecordsWithItsVoiceAndCaptions) {
  // Matched by index with the operations. The voices use longer words than the keys, so one cannot
  // be built from the other: "Subtract" is spoken by "Subtraction".
  const std::string voices[] = {"Addition",     "Subtraction",         "Multiplication",
                                "Division",     "AdditionSubtraction", "MultiplicationDivision",
                                "AllOperations"};
  Scenario s;
  openDossier(s, 2, [&](game::GameRoot& r) {
    for (int i = 0; i < 7; ++i) {
      // Every operation gets numbers of its own, so showing the wrong one is noticed. Multiply,
      // index 2, has 3 wins in mission 12 and a Hard best of 32, shown as "03" and "032".
      r.setVal("Player2" + kOperationsInOrder[i] + "12", i + 1);
      r.setVal("Player2" + kOperationsInOrder[i] + "Hard", 30 + i);
    }
  });
  openRecords(s);
  for (int i = 0; i < 7; ++i) {
    const auto& op = kOperationsInOrder[i];
    s.press("MyFileRecordsSelector.Records" + op);
    EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), voices[i]);
    EXPECT_EQ(s.root().MyHighScoreOperator, op);
    for (const char* caption : {"MyFileRecordsSelector", "DossierRecords.MissionsOperator",
                                "DossierRecords.TrainingOperator"})
      EXPECT_EQ(labelOf(s, caption), "Operator" + op) << caption;
    EXPECT_EQ(shownDigits(s, missionDisplay(12)), "0" + std::to_string(i + 1)) << op;
    // Mission 11 was never set. It catches a panel that is off by one or that puts a number in
    // more than one place.
    EXPECT_EQ(shownDigits(s, missionDisplay(11)), "00") << op;
    EXPECT_EQ(shownDigits(s, "DossierRecords.Hard"), "0" + std::to_string(30 + i)) << op;
  }
  // The operation already shown speaks again and shows the same.
  auto before = s.root().MyVoice;
  s.press("MyFileRecordsSelector.RecordsAll");
  // A new sound object shows that the voice was started again; the symbol alone would look the
  // same if the first were still running.
  EXPECT_NE(s.root().MyVoice, before);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), "AllOperations");
  EXPECT_EQ(shownDigits(s, missionDisplay(12)), "07");
}

// The headings above the win counts and the training bests name the operation as
// its button does, in the operation's colour, whichever button a pointer taps.
TEST(DossierRecords, BothHeadingsSayWhatTheTappedButtonSaysInTheOperationsColour) {
  Scenario s;
  openDossier(s);
  openRecords(s);
  for (const auto& op : kOperationColours) {
    SCOPED_TRACE(op.operation);
    std::string button = std::string("MyFileRecordsSelector.Records") + op.operation;
    ASSERT_TRUE(s.tap(button));
    // The button's own caption is the reference, so the wording is not repeated here and the two
    // cannot drift apart.
    const platform::Look* caption = s.root().find(button)->look();
    ASSERT_TRUE(caption);
    for (const char* heading : {"DossierRecords.MissionsOperator", "DossierRecords.TrainingOperator"}) {
      const platform::Look* look = s.root().find(heading)->look();
      ASSERT_TRUE(look) << heading;
      // No label text may remain, since the heading must show the words set for the operation and
      // not the name of its label.
      EXPECT_FALSE(look->labelText) << heading << " shows its label";
      EXPECT_EQ(look->text, caption->text) << heading;
      ASSERT_TRUE(look->fill) << heading << " has no colour";
      EXPECT_EQ(hexOf(*look->fill), op.colour) << heading;
    }
  }
}

TEST(DossierRecords, TheChosenOperationHoldsForTheVisitAndNewWinsShowOnReturn) {
  Scenario s;
  openDossier(s);
  // Addition is what a fresh visit starts with, so finding Divide later can only come from the
  // press below.
  EXPECT_EQ(labelOf(s, "MyFileRecordsSelector"), "OperatorAddition");
  openRecords(s);
  s.press("MyFileRecordsSelector.RecordsDivide");
  // The win is added between the visits to a count that started at zero, so the panel must read
  // "01" on return. A panel that kept its earlier numbers would still show "00".
  revisitDossier(s, [](game::GameRoot& r) { r.addVal("Player1Divide3"); });
  // Back on the gear view, with the records of the operation last chosen behind it.
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyGear"), 1);
  EXPECT_TRUE(s.root().find("DossierUniformSheet")->visible);
  for (const char* caption : {"MyFileRecordsSelector", "DossierRecords.MissionsOperator",
                              "DossierRecords.TrainingOperator"})
    EXPECT_EQ(labelOf(s, caption), "OperatorDivide") << caption;
  openRecords(s);
  EXPECT_EQ(shownDigits(s, missionDisplay(3)), "01");
  expectRecordsViewArmed(s);
}

TEST(DossierRecords, TheSwitchToRecordsMovesBothViewsAndArmsTheRecordsView) {
  Scenario s;
  openDossier(s);
  expectGearViewArmed(s);
  s.press("DossierAchievmentsNav.MyRecords");
  EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), "YourRecords");
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyRecords"), 1);
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyGear"), 2);
  // While the switch runs the gear view still answers.
  s.advance(0.5);
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_FALSE(armed(s, "MyFileRecordsSelector.RecordsAll", "RecordsAllDown"));
  s.advance(0.4);
  // The two waits add up to 0.9 s after the press, enough for the switch to finish and hand the
  // controls over.
  expectRecordsViewArmed(s);
  expectAt(s, "MyFileRecordsSelector", 148, 217, 1);
  expectAt(s, "DossierRecords", 495, 443, 1);
  expectAt(s, "DossierTypeofGear", 467, 238, 0);
  expectAt(s, "DossierGearSheet", 460, 615, 0);
  expectAt(s, "DossierUniformSheet", 460, 615, 0);
  // Held by reference, so the check at the end of the test sees the order of the children at that
  // time, not a copy from now.
  const auto& kids = s.root().children();
  ASSERT_GE(kids.size(), 2u);
  EXPECT_EQ(kids[kids.size() - 1]->name(), "DossierRecords");
  // Records panel last and selector just before it: the switch moves both to the end of the child
  // list.
  EXPECT_EQ(kids[kids.size() - 2]->name(), "MyFileRecordsSelector");

  s.press("DossierAchievmentsNav.MyGear");
  EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), "YourGear");
  // The operation buttons act until the gear view is active again.
  s.advance(0.5);
  // Mirrors the switch the other way: the view being left keeps its handlers until the new one is
  // in place.
  EXPECT_TRUE(s.press("MyFileRecordsSelector.RecordsMultiply"));
  EXPECT_EQ(s.root().MyHighScoreOperator, "Multiply");
  s.advance(0.4);
  expectGearViewArmed(s);
  expectAt(s, "MyFileRecordsSelector", 103, 217, 0);
  expectAt(s, "DossierRecords", 411, 443, 0);
  expectAt(s, "DossierTypeofGear", 467, 153, 1);
  expectAt(s, "DossierUniformSheet", 460, 486, 1);
  // After the return the gear tabs have moved to the end of the list, behind the records clips.
  EXPECT_EQ(kids.back()->name(), "DossierTypeofGear");
}

TEST(DossierRecords, RecordsPressedDuringTheEntranceEndsInTheRecordsView) {
  Scenario s;
  s.launch();
  loadPlayer(s);
  // Before the entrance ends only the tab and the two buttons of the column are armed.
  EXPECT_TRUE(armed(s, "DossierAchievmentsNav.MyRecords", "ShowMyRecords"));
  EXPECT_FALSE(armed(s, "DossierMyFile", "MyFileBackDown"));
  // Having no handler must also mean that the press is refused, not only that the name is absent.
  EXPECT_FALSE(s.press("DossierMyFile"));
  EXPECT_FALSE(s.press("DossierTypeofGear.MyWatches"));
  s.advance(0.1);
  ASSERT_TRUE(s.press("DossierAchievmentsNav.MyRecords"));
  // Now 0.5 s after loading but only 0.4 s into the switch: the entrance is over while the switch
  // still runs. The two finish in that order, so the arming done by the first has to be undone by
  // the second.
  s.advance(0.4);
  // The entrance has ended and armed the gear view and the name plate...
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  s.advance(0.6);
  // ...and the end of the switch has disarmed the gear view again.
  expectRecordsViewArmed(s);
}

TEST(DossierRecords, RecordsTappedAtAnyPointOfTheEntranceEndsWithTheGearViewHidden) {
  // The entrance's later step, still waiting when the tab is pressed, must not bring
  // the uniform sheet back beside the records panel.
  for (double pressAfter : {0.0, 0.05, 0.15, 0.25, 0.35, 0.5}) {
    // Names the press time in any failure. The times run from the very start to 0.5 s, when the
    // entrance is over.
    SCOPED_TRACE(pressAfter);
    Scenario s;
    s.launch();
    loadPlayer(s);
    s.advance(pressAfter);
    ASSERT_TRUE(s.tap("DossierAchievmentsNav.MyRecords"));
    // Long enough for both the entrance and the switch to end, so a late step of either has had
    // its chance to spoil the result.
    s.advance(2);
    expectAt(s, "DossierUniformSheet", 460, 615, 0);
    expectAt(s, "DossierTypeofGear", 467, 238, 0);
    expectAt(s, "DossierRecords", 495, 443, 1);
    expectRecordsViewArmed(s);
  }
}

TEST(DossierRecords, GearPressedDuringTheSwitchToRecordsNeverArmsTheRecordsView) {
  Scenario s;
  openDossier(s);
  s.press("DossierAchievmentsNav.MyRecords");
  // The records view is not armed yet at this point. If the end of the abandoned switch still ran,
  // it would arm those buttons behind the gear view.
  s.advance(0.3);
  ASSERT_TRUE(s.press("DossierAchievmentsNav.MyGear"));
  // Waits past the end of both switches, so that a leftover step of the first would show in the
  // state checked next.
  s.advance(2);
  expectGearViewArmed(s);
  expectAt(s, "MyFileRecordsSelector", 103, 217, 0);
  expectAt(s, "DossierRecords", 411, 443, 0);
  expectAt(s, "DossierTypeofGear", 467, 153, 1);
  expectAt(s, "DossierUniformSheet", 460, 486, 1);
}

TEST(DossierRecords, RecordsPressedDuringTheSwitchToGearEndsInTheRecordsView) {
  Scenario s;
  openDossier(s);
  openRecords(s);
  s.press("DossierAchievmentsNav.MyGear");
  // Halfway back, with the operation buttons still armed from before. They must be armed at the
  // end too, so the abandoned switch may not disarm them later.
  s.advance(0.5);
  ASSERT_TRUE(s.press("DossierAchievmentsNav.MyRecords"));
  s.advance(2);
  expectRecordsViewArmed(s);
  expectAt(s, "MyFileRecordsSelector", 148, 217, 1);
  expectAt(s, "DossierRecords", 495, 443, 1);
  expectAt(s, "DossierUniformSheet", 460, 615, 0);
}

TEST(DossierRecords, AStartedAgainSwitchMovesOnFromWhereItsClipsStand) {
  Scenario s;
  openDossier(s);
  openRecords(s);
  s.press("DossierAchievmentsNav.MyGear");
  s.advance(1);
  s.press("DossierAchievmentsNav.MyRecords");
  // Interrupts the switch while the panel has barely begun to appear; the loop below allows it an
  // alpha of 0.05 at most.
  s.advance(0.3);
  s.press("DossierAchievmentsNav.MyGear");
  // Nothing of the records view comes back into sight while it is put away again.
  for (int f = 0; f < 30; ++f) {
    // Goes frame by frame because the fault would be brief: a switch that first jumped to the full
    // records view would show an alpha near 1 for a moment and still end correctly.
    s.frames(1);
    auto panel = s.root().find("DossierRecords");
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->alpha, 0.05) << "frame " << f;
  }
}

}  // namespace
