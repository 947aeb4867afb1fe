// The name keyboard: opening and closing over the menu, spelling a name into the
// name store, and the rules a stored name keeps.

#include <gtest/gtest.h>

#include "tests/helpers/PlayersSteps.h"

namespace {

using namespace players_steps;

std::vector<std::string> menuControls() {
  return {playerButtonPath(1), playerButtonPath(2), playerButtonPath(3), editPath(1),
          editPath(2),         editPath(3),         kSettingsButton,     kPortalButton};
}

TEST(NameKeyboard, OpeningSlidesTheMenuUpAndArmsTheKeysOnlyWhenTheSlideEnds) {
  Scenario s;
  s.toFileSelection();
  auto& r = s.root();
  ASSERT_TRUE(s.press(editPath(2)));
  EXPECT_EQ(r.MyPlayerNumber, "Player2");
  EXPECT_EQ(effect(s), "Twinkle");
  EXPECT_FALSE(r.menuPart("LabelAgentFile")->visible);
  for (const auto& control : menuControls()) EXPECT_FALSE(s.press(control)) << control;
  s.advance(0.9);
  EXPECT_FALSE(s.press("MyKeyboard.KeyA"));
  EXPECT_FALSE(s.press("MyKeyboard.KeyEnter"));
  s.advance(0.15);
  EXPECT_DOUBLE_EQ(r.MainBackground->y, -474);
  EXPECT_DOUBLE_EQ(r.MyKeyboard->y, 294);
  EXPECT_DOUBLE_EQ(r.playerButton(2)->x, 524);
  EXPECT_DOUBLE_EQ(r.playerButton(2)->y, 585);
  EXPECT_DOUBLE_EQ(r.playerButton(1)->alpha, 0);
  EXPECT_DOUBLE_EQ(r.playerButton(3)->alpha, 0);
  EXPECT_DOUBLE_EQ(r.menuPart("TitleAgent")->alpha, 0);
  EXPECT_DOUBLE_EQ(r.menuPart("MainSettingsButton")->alpha, 0);
  EXPECT_DOUBLE_EQ(r.menuPart("AgentFileName")->alpha, 1);
  EXPECT_LT(r.menuPart("PressEnter")->alpha, 1);
  s.advance(0.5);
  EXPECT_DOUBLE_EQ(r.menuPart("PressEnter")->alpha, 1);
  for (const auto& control : menuControls()) EXPECT_FALSE(s.press(control)) << control;
  EXPECT_TRUE(s.press("MyKeyboard.KeyA"));
  EXPECT_EQ(savedName(s, 2), nameTiles("PLAYERA"));
}

struct Typing {
  const char* keys;        // as players_steps::type reads them
  const char* savedName;   // what the store holds afterwards
  const char* shownName;   // what the tiles show
  const char* lastEffect;  // the sound the last press left in MyEffectSound
};

class SpellingAName : public ::testing::TestWithParam<Typing> {};

TEST_P(SpellingAName, SavesEachAcceptedSymbolAtOnceAndRefusesTheRest) {
  const Typing& c = GetParam();
  Scenario s;
  s.toFileSelection();
  openKeyboard(s, 1);
  type(s, c.keys);
  EXPECT_EQ(savedName(s, 1), nameTiles(c.savedName));
  EXPECT_EQ(shownName(s, 1), nameTiles(c.shownName));
  EXPECT_EQ(effect(s), c.lastEffect);
  EXPECT_EQ(savedName(s, 2), nameTiles("PLAYER"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpellingAName,
    ::testing::Values(Typing{"#", "", "", "Chirp"}, Typing{"##", "", "", "Chirp"},
                      Typing{"#AGENT", "AGENT", "AGENT", "Chirp"},
                      Typing{"#ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ", "Chirp"},
                      // An eleventh symbol is refused.
                      Typing{"#ABCDEFGHIJK", "ABCDEFGHIJ", "ABCDEFGHIJ", "BeepWrong"},
                      Typing{"#ABCDEFGHI ", "ABCDEFGHI ", "ABCDEFGHI ", "Chirp"},
                      Typing{"#ABCDEFGHIJ ", "ABCDEFGHIJ", "ABCDEFGHIJ", "BeepWrong"},
                      // A name never starts with a space: the tile shows it, the store does not.
                      Typing{"# ", "", " ", "BeepWrong"}, Typing{"#  ", "", " ", "BeepWrong"},
                      Typing{"# A", "A", "A", "Chirp"}, Typing{"#A B", "A B", "A B", "Chirp"},
                      // Letters go after the saved ones: PLAYER has four slots free.
                      Typing{"XY", "PLAYERXY", "PLAYERXY", "Chirp"},
                      Typing{"WXYZQ", "PLAYERWXYZ", "PLAYERWXYZ", "BeepWrong"}));

TEST(NameKeyboard, EnterGivesAnEmptyNamePlayerBackAndKeepsAnyOther) {
  struct Case {
    const char* keys;
    const char* name;
  } cases[] = {
      {"#\n", "PLAYER"}, {"# \n", "PLAYER"}, {"#A         \n", "A         "}, {"#Q\n", "Q"}};
  for (const auto& c : cases) {
    Scenario s;
    s.toFileSelection();
    openKeyboard(s, 3);
    type(s, c.keys);
    EXPECT_EQ(savedName(s, 3), nameTiles(c.name)) << c.keys;
    EXPECT_EQ(shownName(s, 3), nameTiles(c.name)) << c.keys;
  }
}

TEST(NameKeyboard, EnterRepairsEveryPlayerWhoseFirstSlotIsEmpty) {
  Scenario s;
  s.toFileSelection();
  openKeyboard(s, 2);
  type(s, "#");
  // Only the first slot of player 3 is empty: the whole name is given back.
  s.root().setValFN("Player3Letter1", "LetterBLANK");
  s.relaunch().toFileSelection();
  EXPECT_EQ(shownName(s, 2), nameTiles(""));
  openKeyboard(s, 1);
  type(s, "Z\n");
  EXPECT_EQ(savedName(s, 1), nameTiles("PLAYERZ"));
  for (int player : {2, 3}) {
    EXPECT_EQ(savedName(s, player), nameTiles("PLAYER")) << player;
    EXPECT_EQ(shownName(s, player), nameTiles("PLAYER")) << player;
  }
}

TEST(NameKeyboard, EnterSlidesBackAndReArmsTheMenuAtOnce) {
  Scenario s;
  s.toFileSelection();
  auto& r = s.root();
  openKeyboard(s, 3);
  type(s, "\n");
  EXPECT_EQ(effect(s), "Twinkle");
  EXPECT_TRUE(r.menuPart("LabelAgentFile")->visible);
  EXPECT_FALSE(s.press("MyKeyboard.KeyA"));
  s.advance(0.3);
  EXPECT_FALSE(s.press("MyKeyboard.KeyEnter"));
  s.advance(0.8);
  EXPECT_DOUBLE_EQ(r.MainBackground->y, 0);
  EXPECT_DOUBLE_EQ(r.MyKeyboard->y, 768);
  for (int player = 1; player <= 3; ++player) {
    EXPECT_DOUBLE_EQ(r.playerButton(player)->x, 498);
    EXPECT_DOUBLE_EQ(r.playerButton(player)->alpha, 1);
  }
  EXPECT_DOUBLE_EQ(r.playerButton(3)->y, 602);
  EXPECT_DOUBLE_EQ(r.menuPart("AgentFileName")->alpha, 0);
  EXPECT_DOUBLE_EQ(r.menuPart("PressEnter")->alpha, 0);
  EXPECT_DOUBLE_EQ(r.menuPart("TitleAgent")->alpha, 1);
  EXPECT_FALSE(s.press("MyKeyboard.KeyA"));

  // The menu answers while the slide is still running.
  Scenario t;
  t.toFileSelection();
  openKeyboard(t, 1);
  type(t, "\n");
  t.advance(0.2);
  EXPECT_TRUE(t.press(kSettingsButton));
  EXPECT_DOUBLE_EQ(t.root().SettingsPage->x, 0);
}

TEST(NameKeyboard, AnEditDuringTheSlideOutReopensForThatPlayerAndArmsTheKeysAfterTheNewSlide) {
  Scenario s;
  s.toFileSelection();
  openKeyboard(s, 1);
  type(s, "\n");
  s.advance(0.3);
  ASSERT_TRUE(s.press(editPath(3)));
  EXPECT_EQ(s.root().MyPlayerNumber, "Player3");
  s.advance(0.9);
  EXPECT_FALSE(s.press("MyKeyboard.KeyA"));
  s.advance(0.15);
  EXPECT_DOUBLE_EQ(s.root().playerButton(3)->y, 585);
  EXPECT_DOUBLE_EQ(s.root().playerButton(1)->alpha, 0);
  EXPECT_DOUBLE_EQ(s.root().MainBackground->y, -474);
  type(s, "K");
  EXPECT_EQ(savedName(s, 3), nameTiles("PLAYERK"));
  EXPECT_EQ(savedName(s, 1), nameTiles("PLAYER"));
}

TEST(NameKeyboard, AnEditPressedAsTheMenuIsArmedLeavesEveryEditButtonHiddenUnderTheKeyboard) {
  // The menu fades its edit buttons in after a quarter of a second; a press before
  // or during that fade must not have them come back over the keyboard.
  for (double pressAfter : {0.0, 0.1, 0.2, 0.3, 0.6}) {
    SCOPED_TRACE(pressAfter);
    Scenario s;
    toMenuEntry(s);
    auto& r = s.root();
    ASSERT_TRUE(s.advanceUntil([&] { return r.menuPart("Player2Edit")->hasPress("EditName2"); }, 3));
    s.advance(pressAfter);
    ASSERT_TRUE(s.tap(editPath(2)));
    s.advance(2);
    for (int player = 1; player <= 3; ++player)
      EXPECT_DOUBLE_EQ(r.menuPart("Player" + std::to_string(player) + "Edit")->alpha, 0) << player;
    EXPECT_TRUE(s.tap("MyKeyboard.KeyK"));
    EXPECT_EQ(savedName(s, 2), nameTiles("PLAYERK"));
  }
}

TEST(NameKeyboard, WhatWasTypedSurvivesTheEndOfTheApplication) {
  Scenario s;
  s.toFileSelection();
  openKeyboard(s, 2);
  type(s, "#BO");
  s.relaunch().toFileSelection();
  EXPECT_EQ(shownName(s, 2), nameTiles("BO"));
}

TEST(NameKeyboard, AFocusChangeOnlyTwinklesAndTheSlideRunsOn) {
  Scenario s;
  s.toFileSelection();
  ASSERT_TRUE(s.press(editPath(1)));
  s.advance(0.3).loseFocus();
  s.advance(0.8);
  EXPECT_DOUBLE_EQ(s.root().MyKeyboard->y, 294);
  s.regainFocus();
  EXPECT_EQ(effect(s), "Twinkle");
  type(s, "#J");
  EXPECT_EQ(savedName(s, 1), nameTiles("J"));
}

TEST(NameKeyboard, TypingIntoAHandEditedNameNeverUsesItsOddValues) {
  Scenario s;
  nlohmann::ordered_json values;
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot) values[game::nameKey(player, slot)] = "LetterBLANK";
  // Slot 1 holds a number and slot 2 something that is no label: both count as filled.
  values["Player1Letter1"] = 7;
  values["Player1Letter2"] = "Letter/../x";
  writeNameFile(s, values);
  s.toFileSelection();
  openKeyboard(s, 1);
  type(s, "A");
  auto file = s.storeFile("FileNames2")["values"];
  EXPECT_EQ(file["Player1Letter1"], 7);
  EXPECT_EQ(file["Player1Letter3"], "LetterA");
  auto shown = nameTiles("");
  shown[2] = "LetterA";
  EXPECT_EQ(shownName(s, 1), shown);
  type(s, "\n");
  // Slot 1 is not empty, so Enter leaves the name as it is.
  EXPECT_EQ(s.storeFile("FileNames2")["values"]["Player1Letter1"], 7);
}

}  // namespace
