// The settings page: opening over the menu, the question before an erase, the
// spoken warning that must end before Yes counts, and the erase itself.

#include <gtest/gtest.h>

#include "tests/helpers/PlayersSteps.h"

namespace {

using namespace players_steps;

// The menu with all three player files saved, every name starting with K, and the
// settings page open.
void toSettings(Scenario& s) {
  nlohmann::ordered_json names;
  for (int player = 1; player <= 3; ++player) {
    makePlayerFile(s, player);
    // KLAYER differs from the default PLAYER in its first letter alone, so looking at slot 1 is
    // enough to tell a kept name from an erased one. Slots count from 1 and the tiles from 0.
    auto tiles = nameTiles("KLAYER");
    for (int slot = 1; slot <= 10; ++slot) names[game::nameKey(player, slot)] = tiles[slot - 1];
  }
  // The names go to disk before the menu is opened, since the menu reads them while it is being
  // built.
  writeNameFile(s, names);
  s.toFileSelection();
  ASSERT_TRUE(s.press(kSettingsButton));
}

// Counts the trace lines that begin with the given text. The search by rfind is held to position
// 0, so a match further along a line does not count.
int tracedStartingWith(Scenario& s, const std::string& start) {
  int count = 0;
  for (const auto& line : s.platform().trace.lines()) count += line.rfind(start, 0) == 0;
  return count;
}

// The question and its two answers must appear and vanish together. A mismatch is recorded as a
// failure, and the state of the question itself is returned.
bool confirmationShown(Scenario& s) {
  bool shown = pagePart(s, "AreYouSure")->visible;
  EXPECT_EQ(pagePart(s, "ResetYes")->visible, shown);
  EXPECT_EQ(pagePart(s, "ResetNo")->visible, shown);
  return shown;
}

// Returns the player whose Reset button stands on frame 2, its selected look, or 0 when none does.
// More than one selected button fails the test.
int selectedReset(Scenario& s) {
  int selected = 0;
  for (int player = 1; player <= 3; ++player)
    if (pagePart(s, "ResetPlayer" + std::to_string(player))->currentFrame() == 2) {
      EXPECT_EQ(selected, 0) << "two Reset buttons selected";
      selected = player;
    }
  return selected;
}

// Holds only after toSettings, which gives every player a saved file and a name starting with K.
// It checks the disk and the menu's tiles as well as the trace, so an erase that reached just one
// of them is noticed.
void expectUntouched(Scenario& s, int player) {
  EXPECT_TRUE(playerFileSaved(s, player)) << player;
  EXPECT_EQ(savedName(s, player)[0], "LetterK") << player;
  EXPECT_EQ(shownName(s, player)[0], "LetterK") << player;
  EXPECT_FALSE(s.traced("DeletedPlayer" + std::to_string(player) + "Data6")) << player;
}

TEST(SettingsPage, OpensOverTheMenuAndClosesBackToIt) {
  Scenario s;
  toSettings(s);
  EXPECT_EQ(effect(s), "Twinkle");
  EXPECT_DOUBLE_EQ(s.root().SettingsPage->x, 0);
  EXPECT_FALSE(confirmationShown(s));
  EXPECT_EQ(selectedReset(s), 0);
  EXPECT_EQ(pagePart(s, "ResetYes")->currentFrame(), 1);
  // The menu stays in place beneath the page, so its controls have to refuse presses while the
  // page is open.
  for (const auto& control : {playerButtonPath(1), editPath(2), kSettingsButton, kPortalButton})
    EXPECT_FALSE(s.press(control)) << control;
  ASSERT_TRUE(s.press(kClose));
  // Closing moves the page off the stage to 1310 and does not destroy it, which is why its
  // question can outlive a close. Its Reset buttons must stop answering there.
  EXPECT_DOUBLE_EQ(s.root().SettingsPage->x, 1310);
  EXPECT_FALSE(s.press(resetPath(1)));
  EXPECT_TRUE(s.press(editPath(2)));
  EXPECT_EQ(s.location(), "FileSelection");
}

class Erasing : public ::testing::TestWithParam<int> {};

TEST_P(Erasing, ClearsOnlyThatPlayersFileAndNameOnceTheWarningHasEnded) {
  int player = GetParam();
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(player)));
  EXPECT_EQ(effect(s), "Chirp");
  EXPECT_TRUE(confirmationShown(s));
  EXPECT_EQ(selectedReset(s), player);
  EXPECT_EQ(s.root().MyPlayerNumber, "Player" + std::to_string(player));
  // The warning starts half a second after the Reset press, once the previous voice has faded, so
  // 0.55 seconds is just past its start.
  s.advance(0.55);
  EXPECT_EQ(voice(s), "FileWarning");
  EXPECT_FALSE(s.press(kYes));
  // The times add up to 0.1 seconds before the warning's end, and the next step goes to 0.05
  // seconds after it. Yes must refuse on the first side and answer on the second.
  s.advance(warningEnds(s) - 0.55 - 0.1);
  EXPECT_FALSE(s.press(kYes));
  s.advance(0.15);
  ASSERT_TRUE(yesActive(s));
  ASSERT_TRUE(s.press(kYes));

  EXPECT_FALSE(playerFileSaved(s, player));
  EXPECT_TRUE(s.storeFile("Player" + std::to_string(player) + "Data6").is_null());
  // The erased player's name goes back to the default, in the name store and on the menu button
  // alike.
  EXPECT_EQ(savedName(s, player), nameTiles("PLAYER"));
  EXPECT_EQ(shownName(s, player), nameTiles("PLAYER"));
  EXPECT_TRUE(s.traced("DeletedPlayer" + std::to_string(player) + "Data6"));
  EXPECT_EQ(voice(s), "FileErased");
  EXPECT_FALSE(confirmationShown(s));
  EXPECT_EQ(selectedReset(s), 0);
  EXPECT_FALSE(yesActive(s));
  EXPECT_DOUBLE_EQ(s.root().SettingsPage->x, 0);
  for (int other = 1; other <= 3; ++other)
    if (other != player) expectUntouched(s, other);
  // The page stays open for another erase.
  EXPECT_TRUE(s.press(resetPath(player == 3 ? 1 : 3)));
}

INSTANTIATE_TEST_SUITE_P(EachPlayer, Erasing, ::testing::Values(1, 2, 3));

TEST(SettingsPage, ErasingAFileThatWasNeverSavedStillRenamesAndTraces) {
  Scenario s;
  s.toFileSelection();
  // No player file was made in this test, so the erase finds nothing to delete and still has to
  // count as a success.
  ASSERT_TRUE(s.press(kSettingsButton));
  ASSERT_TRUE(s.press(resetPath(2)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kYes));
  EXPECT_TRUE(s.traced("DeletedPlayer2Data6"));
  EXPECT_EQ(voice(s), "FileErased");
}

TEST(SettingsPage, AResetPressedWithinHalfASecondTakesOverTheFirstOne) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(1)));
  // At 0.3 seconds the first warning is still waiting for the fade to end. The second press must
  // replace that wait, or two warnings would start and the count below would be 2.
  s.advance(0.3);
  ASSERT_TRUE(s.press(resetPath(2)));
  EXPECT_EQ(selectedReset(s), 2);
  EXPECT_EQ(warningsStarted(s, warningEnds(s) + 0.1), 1);
  ASSERT_TRUE(s.press(kYes));
  EXPECT_FALSE(playerFileSaved(s, 2));
  expectUntouched(s, 1);
  expectUntouched(s, 3);
}

TEST(SettingsPage, AnotherResetAfterTheWarningMakesYesInactiveUntilItsOwnWarningEnds) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(1)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(yesActive(s));
  ASSERT_TRUE(s.press(resetPath(3)));
  // Yes was already active for player 1. Leaving it so would let player 3 be erased before the
  // warning for that player was heard.
  EXPECT_FALSE(yesActive(s));
  EXPECT_FALSE(s.press(kYes));
  EXPECT_EQ(warningsStarted(s, 0.6), 1);
  // The 0.6 seconds spent counting are taken off, which leads to 0.1 seconds before the end of the
  // second warning, measured from the second Reset press.
  s.advance(warningEnds(s) - 0.6 - 0.1);
  EXPECT_FALSE(yesActive(s));
  s.advance(0.15);
  ASSERT_TRUE(s.press(kYes));
  EXPECT_FALSE(playerFileSaved(s, 3));
  expectUntouched(s, 1);
}

TEST(SettingsPage, ASecondEraseWaitsForItsOwnWarning) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(1)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kYes));
  // The finished erase must have disarmed Yes, so this question starts over with its own fade and
  // warning.
  ASSERT_TRUE(s.press(resetPath(2)));
  s.advance(warningEnds(s) - 0.1);
  EXPECT_FALSE(s.press(kYes));
  s.advance(0.15);
  EXPECT_TRUE(s.press(kYes));
  EXPECT_FALSE(playerFileSaved(s, 2));
  expectUntouched(s, 3);
}

TEST(SettingsPage, NoWithdrawsTheQuestionAndSilencesTheWarning) {
  struct Case {
    const char* when;
    double noAfter;  // seconds after the Reset press
    int warnings;    // warnings started in all
  } cases[] = {{"during the fade", 0.3, 0}, {"during the warning", 1.2, 1}};
  // No at 0.3 seconds comes before the warning has started, so none may ever start. No at 1.2
  // seconds comes while it is being spoken, so one has started and must fall silent.
  for (const auto& c : cases) {
    Scenario s;
    toSettings(s);
    ASSERT_TRUE(s.press(resetPath(2)));
    int warnings = warningsStarted(s, c.noAfter);
    ASSERT_TRUE(s.press(kNo));
    EXPECT_EQ(effect(s), "Chirp");
    EXPECT_FALSE(confirmationShown(s)) << c.when;
    EXPECT_EQ(selectedReset(s), 0) << c.when;
    // Three more seconds are watched so that a warning left waiting by the withdrawn question
    // would be counted.
    warnings += warningsStarted(s, 3);
    EXPECT_EQ(warnings, c.warnings) << c.when;
    EXPECT_FALSE(s.root().MyVoice->playing()) << c.when;
    EXPECT_FALSE(yesActive(s)) << c.when;
    expectUntouched(s, 2);
    // A later Reset starts from the hidden question.
    ASSERT_TRUE(s.press(resetPath(2)));
    s.advance(warningEnds(s) + 0.1);
    EXPECT_TRUE(yesActive(s)) << c.when;
  }
}

TEST(SettingsPage, AWarningThatEndsAfterItsQuestionChangesNothing) {
  // Just before the first warning ends, another press changes the question; the
  // end of that warning must not make Yes count for the new one.
  struct Case {
    const char* press;
    bool yesLater;  // whether a later warning makes Yes active again
  } cases[] = {{"SettingsPage.ResetPlayer3", true}, {"SettingsPage.ResetNo", false}};
  for (const auto& c : cases) {
    Scenario s;
    toSettings(s);
    ASSERT_TRUE(s.press(resetPath(1)));
    // The press comes 0.2 seconds before the first warning's end and the check 0.3 seconds after
    // the press. The new fade takes half a second, so the old warning still reaches its end within
    // it.
    s.advance(warningEnds(s) - 0.2);
    ASSERT_EQ(voice(s), "FileWarning");
    auto firstWarning = s.root().MyVoice;
    ASSERT_TRUE(s.press(c.press));
    s.advance(0.3);
    EXPECT_TRUE(firstWarning->ended()) << c.press;
    EXPECT_FALSE(yesActive(s)) << c.press;
    EXPECT_FALSE(s.press(kYes)) << c.press;
    // With the 0.3 seconds already gone, this goes past the end of a warning started by the second
    // press. After No there is none, so Yes stays inactive.
    s.advance(warningEnds(s));
    EXPECT_EQ(yesActive(s), c.yesLater) << c.press;
    expectUntouched(s, 1);
  }
}

TEST(SettingsPage, CloseAndReopenShowTheQuestionAsItWas) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(3)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kClose));
  ASSERT_TRUE(s.press(kSettingsButton));
  EXPECT_TRUE(confirmationShown(s));
  EXPECT_EQ(selectedReset(s), 3);
  // Yes keeps its armed state over a close and reopen, so the warning need not be heard again.
  EXPECT_TRUE(yesActive(s));
}

TEST(SettingsPage, AWarningPlayingOnWhenThePageIsClosedStillMakesYesActive) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(3)));
  s.advance(0.8);
  ASSERT_TRUE(s.press(kClose));
  // The warning goes on after the close, and its end arms Yes on the page that stands off the
  // stage.
  s.advance(warningEnds(s));
  EXPECT_TRUE(yesActive(s));
  ASSERT_TRUE(s.press(kSettingsButton));
  ASSERT_TRUE(s.press(kYes));
  EXPECT_FALSE(playerFileSaved(s, 3));
}

TEST(SettingsPage, AFocusLossDuringTheFadeOrTheWarningKeepsYesInactive) {
  // The first loss falls into the half-second fade, before any warning, and the second into the
  // warning itself. Neither may count as a warning heard to its end.
  for (double lossAfter : {0.2, 1.2}) {
    Scenario s;
    toSettings(s);
    ASSERT_TRUE(s.press(resetPath(1)));
    s.advance(lossAfter).loseFocus();
    s.advance(1).regainFocus();
    EXPECT_EQ(effect(s), "Twinkle");
    // The wait is longer than a whole fade and warning, so a warning that resumed or restarted by
    // itself after the focus came back would have armed Yes.
    s.advance(warningEnds(s) + 1);
    EXPECT_FALSE(yesActive(s)) << lossAfter;
    EXPECT_TRUE(confirmationShown(s)) << lossAfter;
    EXPECT_EQ(selectedReset(s), 1);
    // The page stays armed; the same Reset plays the warning anew.
    ASSERT_TRUE(s.press(resetPath(1)));
    EXPECT_EQ(warningsStarted(s, warningEnds(s) + 0.1), 1) << lossAfter;
    EXPECT_TRUE(yesActive(s)) << lossAfter;
  }
}

TEST(SettingsPage, YesErasesThePlayerWhoseResetIsSelectedNotTheOneLastEdited) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(1)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kClose));
  openKeyboard(s, 2);
  // Editing a name also sets MyPlayerNumber, so it now says Player2 while the question still
  // belongs to player 1. Yes has to go by the selected Reset button.
  ASSERT_EQ(s.root().MyPlayerNumber, "Player2");
  type(s, "\n");
  ASSERT_TRUE(s.press(kSettingsButton));
  EXPECT_EQ(selectedReset(s), 1);
  ASSERT_TRUE(s.press(kYes));
  EXPECT_FALSE(playerFileSaved(s, 1));
  EXPECT_EQ(savedName(s, 1), nameTiles("PLAYER"));
  EXPECT_TRUE(s.traced("DeletedPlayer1Data6"));
  expectUntouched(s, 2);
  expectUntouched(s, 3);
}

TEST(SettingsPage, AWithdrawnQuestionErasesNobodyAfterAnEdit) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(1)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kNo));
  ASSERT_TRUE(s.press(kClose));
  openKeyboard(s, 2);
  type(s, "\n");
  ASSERT_TRUE(s.press(kSettingsButton));
  EXPECT_FALSE(s.press(kYes));
  // A hidden button refuses presses anyway. Showing it by force makes the next refusal prove that
  // no handler is left on it.
  pagePart(s, "ResetYes")->visible = true;  // even a shown Yes is not armed
  EXPECT_FALSE(s.press(kYes));
  for (int player = 1; player <= 3; ++player) expectUntouched(s, player);
}

TEST(SettingsPage, AWarningThatEndsAfterThePageIsGoneTouchesNeitherTheOldPageNorANewOne) {
  Scenario s;
  toSettings(s);
  ASSERT_TRUE(s.press(resetPath(2)));
  s.advance(0.7);
  ASSERT_EQ(voice(s), "FileWarning");
  auto warning = s.root().MyVoice;
  auto oldPage = s.root().SettingsPage.get();
  ASSERT_TRUE(s.press(kClose));
  // Choosing a player fades the warning without stopping it; it plays on silently.
  ASSERT_TRUE(s.press(playerButtonPath(1)));
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MyFile"; }, 1));
  // Straight back to the menu, as the dossier's name plate leads there.
  s.root().freezeAnimations();
  s.root().myLocalSO.reset();
  s.root().gotoAndPlay("ChooseFile");
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 5; }, 1));
  // The test has a point only if the old warning outlives the trip to the dossier and back, so
  // this is asserted before waiting for its end.
  ASSERT_TRUE(warning->playing());
  s.advance(warningEnds(s));
  ASSERT_TRUE(warning->ended());
  EXPECT_EQ(oldPage->child("ResetYes")->currentFrame(), 1);
  EXPECT_FALSE(oldPage->child("ResetYes")->hasAnyPress());
  EXPECT_FALSE(yesActive(s));
  ASSERT_TRUE(s.press(kSettingsButton));
  EXPECT_FALSE(confirmationShown(s));
  // Once shown, the new page's Yes could be pressed if the old warning had armed it.
  pagePart(s, "ResetYes")->visible = true;
  EXPECT_FALSE(s.press(kYes));
  EXPECT_TRUE(playerFileSaved(s, 2));
  EXPECT_FALSE(s.traced("DeletedPlayer2Data6"));
}

TEST(SettingsPage, AnEraseWhoseFileCannotBeDeletedIsNotAnnouncedAsDone) {
  Scenario s;
  toSettings(s);
  // A damaged file that cannot be moved aside, since every name for it is taken,
  // stays where it is: the store cannot delete it.
  auto file = s.platform().stores.fileOf("Player2Data6");
  std::ofstream(file) << "damaged";
  // All the names from damaged-1 to damaged-999 are taken, so the store finds none to move the
  // file to. Each temporary stream closes at the end of its statement, which puts the file on disk
  // before the Reset press.
  for (int n = 1; n < 1000; ++n) std::ofstream(file.string() + ".damaged-" + std::to_string(n));
  ASSERT_TRUE(s.press(resetPath(2)));
  s.advance(warningEnds(s) + 0.1);
  ASSERT_TRUE(s.press(kYes));
  EXPECT_TRUE(s.traced("Erasing Player2Data6 failed: its saved copy could not be deleted"));
  EXPECT_FALSE(s.traced("DeletedPlayer2Data6"));
  EXPECT_NE(voice(s), "FileErased");
  EXPECT_EQ(effect(s), "BeepWrong");
  // The name is kept when the file cannot be deleted, so the menu does not show a default name for
  // a player whose file is still there.
  EXPECT_EQ(savedName(s, 2)[0], "LetterK");
}

TEST(SettingsPage, ANameThatCannotBeSavedIsTracedAsNotSaved) {
  // Both the erase's renaming and the keyboard's CLEAR save the name store.
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers. An ASSERT that fails
    // inside one ends that lambda and not the test.
    void (*act)(Scenario&);
  } cases[] = {{"erase",
                [](Scenario& s) {
                  ASSERT_TRUE(s.press(resetPath(2)));
                  s.advance(warningEnds(s) + 0.1);
                  ASSERT_TRUE(s.press(kYes));
                }},
               {"clear", [](Scenario& s) {
                  // The page has to be closed first, because the menu's edit buttons refuse
                  // presses while it is open.
                  ASSERT_TRUE(s.press(kClose));
                  openKeyboard(s, 2);
                  type(s, "#");
                }}};
  for (const auto& c : cases) {
    Scenario s;
    toSettings(s);
    // A folder in the place of the store's file makes every save fail.
    std::filesystem::remove(s.dataFolder() / "FileNames2.json");
    // The old file is removed first, since a folder cannot be created where a regular file stands.
    // The inner folder keeps the outer one from being empty, so it cannot simply be replaced or
    // removed as an empty folder.
    std::filesystem::create_directories(s.dataFolder() / "FileNames2.json" / "in-the-way");
    c.act(s);
    // The start of the line is enough to match, because the reason for the failure follows it in
    // the trace.
    EXPECT_GE(tracedStartingWith(s, "Store FileNames2 could not be saved"), 1) << c.what;
  }
}

}  // namespace
