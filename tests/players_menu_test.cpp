// The file-selection menu: its entrance, the saved names on the player buttons,
// and choosing a player file.

#include <gtest/gtest.h>

#include "tests/helpers/PlayersSteps.h"

namespace {

using namespace players_steps;

// Drives the menu through a Scenario whose time moves on by advance, and reads positions, alpha,
// voices and press results back from it. The timing tests start at the menu's entry, where the
// controls fly in for about a second and refuse presses. The others go straight to the armed menu,
// press a player button and follow the game to that player's dossier. Saved names must be written
// before the menu is built when a test expects to see them on the buttons.
struct Place {
  std::string part;
  double x, y;
};

TEST(FileMenu, EntranceFliesTheButtonsInOneAfterAnotherAndArmsNothingUntilItEnds) {
  Scenario s;
  toMenuEntry(s);
  EXPECT_EQ(voice(s), "WelcomeAgent");
  s.advance(0.5);
  // Half-way: the first two player buttons are in, the third is on its way.
  EXPECT_DOUBLE_EQ(s.root().playerButton(2)->x, 498);
  EXPECT_GT(s.root().playerButton(3)->x, 498);
  EXPECT_EQ(s.root().menuPart("LabelAgentFile")->alpha, 0);
  for (const auto& control :
       {playerButtonPath(1), playerButtonPath(3), editPath(2), kSettingsButton, kPortalButton})
    EXPECT_FALSE(s.press(control)) << control;
  // This makes 0.95 seconds in all, just short of the end, and the next step goes to 1.05. The two
  // bracket the moment of arming at about one second.
  s.advance(0.45);
  EXPECT_FALSE(s.press(playerButtonPath(1)));
  s.advance(0.1);
  const Place arrived[] = {{"Player1Button", 498, 442},
                           {"Player2Button", 498, 523},
                           {"Player3Button", 498, 602},
                           {"LabelAgentFile", 327, 360},
                           {"MainSettingsButton", 36, 640}};
  for (const auto& place : arrived) {
    auto clip = s.root().menuPart(place.part);
    EXPECT_DOUBLE_EQ(clip->x, place.x) << place.part;
    EXPECT_DOUBLE_EQ(clip->y, place.y) << place.part;
    EXPECT_DOUBLE_EQ(clip->alpha, 1) << place.part;
  }
  EXPECT_EQ(s.frame(), 5);
  EXPECT_EQ(s.location(), "FileSelection");
}

TEST(FileMenu, EditButtonsAnswerWhileStillInvisibleAndAreFullyShownHalfASecondLater) {
  {
    Scenario s;
    toMenuEntry(s);
    s.advance(1.05);
    // A press depends on the handler and not on alpha, so the nearly transparent button already
    // answers.
    EXPECT_LT(s.root().menuPart("Player3Edit")->alpha, 0.01);
    EXPECT_TRUE(s.press(editPath(3)));
    EXPECT_EQ(s.root().MyPlayerNumber, "Player3");
  }
  Scenario s;
  toMenuEntry(s);
  s.advance(1.6);
  for (int player = 1; player <= 3; ++player)
    EXPECT_DOUBLE_EQ(s.root().menuPart("Player" + std::to_string(player) + "Edit")->alpha, 1);
}

TEST(FileMenu, ShowsTheSavedNamesAndBlankTilesForAnythingThatIsNotALetter) {
  Scenario s;
  // LetterSPACE is a valid label and shows as a gap, so the first name reads "Q I". Player 2 gets
  // a path, a number, a label without its letter and one with two letters, and each must end as a
  // blank tile.
  writeNameFile(s, {{"Player1Letter1", "LetterQ"},
                    {"Player1Letter2", "LetterSPACE"},
                    {"Player1Letter3", "LetterI"},
                    {"Player2Letter1", "../../etc/passwd"},
                    {"Player2Letter2", 42},
                    {"Player2Letter3", "Letter"},
                    {"Player2Letter4", "LetterZZ"}});
  s.toFileSelection();
  EXPECT_EQ(shownName(s, 1), nameTiles("Q I"));
  EXPECT_EQ(shownName(s, 2), nameTiles(""));
  // A key the store does not hold shows an empty slot as well.
  EXPECT_EQ(shownName(s, 3), nameTiles(""));
  // Choosing the player hands the dossier the same checked labels.
  ASSERT_TRUE(s.press(playerButtonPath(2)));
  for (const auto& letter : s.root().MyLetter) EXPECT_EQ(letter, "LetterBLANK");
}

class ChoosingAPlayer : public ::testing::TestWithParam<int> {};

TEST_P(ChoosingAPlayer, CopiesTheNameLeavesTheMenuAndLoadsThatPlayersFile) {
  int player = GetParam();
  Scenario s;
  s.toFileSelection();
  s.root().setValFN(game::nameKey(player, 1), "LetterJ");
  s.root().setValFN(game::nameKey(player, 2), "LetterO");
  // The default name is PLAYER, so without these blanks the name would read JOAYER instead of JO.
  for (int slot = 3; slot <= 10; ++slot)
    s.root().setValFN(game::nameKey(player, slot), "LetterBLANK");
  auto namesBefore = s.storeFile("FileNames2");
  int collections = s.platform().gcRequests();

  ASSERT_TRUE(s.press(playerButtonPath(player)));
  EXPECT_EQ(s.root().MyPlayerNumber, "Player" + std::to_string(player));
  std::vector<std::string> copied(s.root().MyLetter.begin(), s.root().MyLetter.end());
  EXPECT_EQ(copied, nameTiles("JO"));
  EXPECT_FALSE(s.root().MainBackground);
  EXPECT_FALSE(s.root().SettingsPage);
  EXPECT_FALSE(s.root().MyKeyboard);
  // The root's own pointers and its child list are checked separately, because a clip could be
  // dropped from one and stay in the other.
  for (const char* placed : {"MainBackground", "SettingsPage", "MyKeyboard"})
    EXPECT_FALSE(s.root().child(placed));
  EXPECT_FALSE(s.root().myLocalSOFN);
  EXPECT_EQ(s.platform().gcRequests(), collections + 1);

  // The new player's data is created on the frame after the press, and the trace line shows that
  // no saved file was found.
  s.frames(1);
  EXPECT_EQ(s.frame(), 6);
  EXPECT_TRUE(s.traced("Created Player " + std::to_string(player) + " Data"));
  EXPECT_TRUE(s.advanceUntil([&] { return s.location() == "MyFile"; }, 2));
  EXPECT_EQ(s.storeFile("FileNames2"), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(EachPlayer, ChoosingAPlayer, ::testing::Values(1, 2, 3));

TEST(FileMenu, ChoosingAPlayerFadesTheWelcomeUnderTheDossierWelcome) {
  Scenario s;
  toMenuEntry(s);
  s.advance(1.05);
  // The handle is kept because MyVoice points to the dossier's voice after the press. Both voices
  // sound together while the old one fades.
  auto welcome = s.root().MyVoice;
  ASSERT_TRUE(welcome && welcome->playing());
  ASSERT_TRUE(s.press(playerButtonPath(1)));
  s.advance(0.25);
  EXPECT_EQ(voice(s), "DossierWelcome");
  EXPECT_GT(welcome->volume(), 0);
  EXPECT_LT(welcome->volume(), 1);
  EXPECT_DOUBLE_EQ(s.root().MyVoice->volume(), 1);
  s.advance(0.3);
  EXPECT_EQ(welcome->volume(), 0);
}

TEST(FileMenu, ComingBackRebuildsTheMenuWithItsEntrance) {
  Scenario s;
  s.toFileSelection().toDossier(2);
  // What the dossier's way back leaves behind.
  s.root().freezeAnimations();
  s.root().myLocalSO.reset();
  s.root().gotoAndPlay("ChooseFile");
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 5; }, 1));
  EXPECT_EQ(voice(s), "WelcomeAgent");
  // The first button is back at its starting place off the stage, so the entrance runs again
  // instead of showing the finished menu.
  EXPECT_DOUBLE_EQ(s.root().playerButton(1)->x, 1310);
  EXPECT_FALSE(s.press(playerButtonPath(1)));
  s.advance(1.05);
  EXPECT_TRUE(s.press(playerButtonPath(1)));
}

}  // namespace
