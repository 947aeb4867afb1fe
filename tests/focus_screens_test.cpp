// Focus changes on the screens of a loaded player: the music comes back exactly
// once, and a focus change right after a screen is left touches nothing of it.

#include <gtest/gtest.h>

#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"

using testing_support::Scenario;

namespace {

int playingCopiesOf(Scenario& s, const std::string& symbol) {
  int n = 0;
  for (const auto& p : s.platform().sounds.playing()) n += (p->sound() && p->sound()->symbol() == symbol);
  return n;
}

struct Screen {
  const char* location;
  std::vector<const char*> pressesFromDossier;
};

const Screen kMenuMusicScreens[] = {
    {"MyFile", {}},
    {"ChooseOperation", {"DossierRightColumn.PrimaryNewMissionButton"}},
    {"ChooseMission", {"DossierRightColumn.PrimaryNewMissionButton", "OperatorAdd"}},
};

class MenuMusicOnReturn : public ::testing::TestWithParam<Screen> {};

TEST_P(MenuMusicOnReturn, AnActivationTwiceInARowLeavesOneCopyPlaying) {
  Scenario s;
  s.toFileSelection().toDossier(1);
  for (const char* path : GetParam().pressesFromDossier) {
    ASSERT_TRUE(s.press(path)) << path;
    s.advance(4);
  }
  ASSERT_EQ(s.location(), GetParam().location);
  s.loseFocus();
  EXPECT_EQ(playingCopiesOf(s, "MenuTrack"), 0);
  s.regainFocus().advance(0.5).regainFocus();
  EXPECT_EQ(playingCopiesOf(s, "MenuTrack"), 1);
  // The copy playing is the one the channel holds, so its fades reach it.
  EXPECT_TRUE(s.root().MyMenuMusic && s.root().MyMenuMusic->playing());
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuMusicOnReturn, ::testing::ValuesIn(kMenuMusicScreens),
                         [](const auto& info) { return std::string(info.param.location); });

TEST(FocusAfterAnExit, TogglingRightAfterEachDossierExitIsHarmless) {
  for (const char* exit : {"DossierRightColumn.PrimaryNewMissionButton", "DossierRightColumn.PrimaryTrainingButton",
                           "DossierMyFile"}) {
    Scenario s;
    s.toFileSelection().toDossier(1);
    ASSERT_TRUE(s.press(exit)) << exit;
    s.loseFocus().regainFocus().loseFocus().regainFocus();
    s.advance(5);
    EXPECT_NE(s.location(), "MyFile") << exit;
    // Never more than one menu music, whatever the exit leads to.
    EXPECT_LE(playingCopiesOf(s, "MenuTrack"), 1) << exit;
  }
}

}  // namespace

namespace {

TEST(GameMusicOnReturn, AnActivationTwiceInARowDuringPlayLeavesOneCopy) {
  Scenario s;
  testing_support::loadPlayer(s);
  testing_support::toCountdown(s);
  ASSERT_EQ(s.location(), "PlayingMission");
  s.loseFocus().regainFocus().advance(0.5).regainFocus();
  EXPECT_EQ(playingCopiesOf(s, "GameTrack"), 1);
}

}  // namespace
