// The portal page: reached from the menu's Ambervane button, left by any press on
// it, back through frame 4 to a menu built anew from the saved names.

#include <gtest/gtest.h>

#include "tests/helpers/PlayersSteps.h"

namespace {

using namespace players_steps;

// Follows the trip from the armed menu to the portal page on frame 19 and back through frame 4 to
// a new menu on frame 5. Leaving the menu releases its clips and the name store and starts a
// half-second fade of the welcome voice. The press that returns opens the store again, so names
// changed on disk in between appear. The icon's picture depends on one random number drawn when
// the portal button is pressed, which the tests script beforehand.
const std::string kIcon = "AmbervanePortal.PromoIcon";

// The menu just armed, its welcome voice still speaking for a while.
void toArmedMenu(Scenario& s) {
  toMenuEntry(s);
  // The longest use of the old voice runs to about 1.8 seconds after entry. A shorter recording
  // could end by itself and hide whether the fade stopped it. A failed ASSERT here leaves this
  // helper but not the test that called it.
  ASSERT_GT(s.root().MyWelcomeAgentSound->lengthMs(), 2000);
  s.advance(1.05);
}

TEST(PortalPage, ThePortalButtonLeavesTheMenuForFrame19AndKeepsTheFileSelection) {
  Scenario s;
  toArmedMenu(s);
  auto welcome = s.root().MyVoice;
  int collections = s.platform().gcRequests();
  ASSERT_TRUE(s.press(kPortalButton));
  EXPECT_EQ(s.frame(), 19);
  EXPECT_EQ(s.location(), "FileSelection");
  EXPECT_EQ(effect(s), "Chirp");
  EXPECT_FALSE(s.root().MainBackground);
  EXPECT_FALSE(s.root().SettingsPage);
  EXPECT_FALSE(s.root().MyKeyboard);
  EXPECT_FALSE(s.root().myLocalSOFN);
  // Unlike choosing a player, opening the portal asks for no garbage collection.
  EXPECT_EQ(s.platform().gcRequests(), collections);
  ASSERT_TRUE(s.root().AmbervanePortal);
  EXPECT_TRUE(s.root().AmbervanePortal->hasPress("ExitAmbervanePortal"));
  // The voice fades out over half a second and is then stopped.
  s.advance(0.3);
  EXPECT_TRUE(welcome->playing());
  s.advance(0.3);
  EXPECT_FALSE(welcome->playing());
  // Not playing and not ended together mean that the voice was stopped partway and did not run
  // out.
  EXPECT_FALSE(welcome->ended());
}

TEST(PortalPage, APressAnywhereOnItReturnsThroughFrame4ToANewMenu) {
  for (const std::string& where : {std::string("AmbervanePortal"), kIcon}) {
    Scenario s;
    toArmedMenu(s);
    auto oldMenu = s.root().MainBackground.get();
    ASSERT_TRUE(s.press(kPortalButton));
    // One second is longer than the fade, so the return starts with the old voice already silent.
    s.advance(1);
    int collections = s.platform().gcRequests();
    ASSERT_TRUE(s.press(where)) << where;
    EXPECT_EQ(effect(s), "Twinkle");
    EXPECT_EQ(s.frame(), 4);
    EXPECT_TRUE(s.root().myLocalSOFN);
    s.frames(1);
    EXPECT_EQ(s.frame(), 5);
    EXPECT_FALSE(s.root().AmbervanePortal);
    EXPECT_EQ(s.platform().gcRequests(), collections);
    ASSERT_TRUE(s.root().MainBackground);
    EXPECT_NE(s.root().MainBackground.get(), oldMenu);
    EXPECT_EQ(voice(s), "WelcomeAgent");
    EXPECT_FALSE(s.press(playerButtonPath(1)));
    s.advance(1.05);
    EXPECT_TRUE(s.press(playerButtonPath(1))) << where;
  }
}

TEST(PortalPage, TheMenuReadsTheNamesAgainFromDisk) {
  Scenario s;
  toArmedMenu(s);
  ASSERT_TRUE(s.press(kPortalButton));
  // The file is changed while the menu has released its store. A menu that kept the old values
  // would still show PLAYER, while a fresh read turns the first letter into W.
  auto values = s.storeFile("FileNames2")["values"];
  values["Player3Letter1"] = "LetterW";
  writeNameFile(s, values);
  ASSERT_TRUE(s.press("AmbervanePortal"));
  s.advance(1.1);
  EXPECT_EQ(shownName(s, 3), nameTiles("WLAYER"));
}

TEST(PortalPage, AReturnWithinHalfASecondFreezesTheFadeAndTheWelcomeVoicePlaysOn) {
  Scenario s;
  toArmedMenu(s);
  auto welcome = s.root().MyVoice;
  ASSERT_TRUE(s.press(kPortalButton));
  s.advance(0.2);
  ASSERT_TRUE(s.press("AmbervanePortal"));
  double reached = welcome->volume();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 1);
  s.frames(1);
  EXPECT_EQ(voice(s), "WelcomeAgent");
  // Both voices have the same name, so comparing the objects is what proves that a second one was
  // started.
  EXPECT_NE(s.root().MyVoice, welcome);
  // The fade would have finished by now. An unchanged volume shows that it was frozen at the value
  // it had reached.
  s.advance(0.5);
  EXPECT_TRUE(welcome->playing());
  EXPECT_DOUBLE_EQ(welcome->volume(), reached);
}

TEST(PortalPage, AFocusChangeOnThePageOnlyTwinkles) {
  Scenario s;
  toArmedMenu(s);
  ASSERT_TRUE(s.press(kPortalButton));
  s.loseFocus().advance(2).regainFocus();
  // The portal button left Chirp as the last effect, so Twinkle here must come from the focus
  // change.
  EXPECT_EQ(effect(s), "Twinkle");
  EXPECT_EQ(s.frame(), 19);
  EXPECT_TRUE(s.press("AmbervanePortal"));
}

TEST(PortalPage, TheIconShowsOneOfTenPicturesEachAsLikelyAsTheOthers) {
  struct Case {
    double random;
    // The expected frame is 2 plus the whole part of ten times the number: 0.099 gives 2 + 0 = 2,
    // 0.45 gives 2 + 4 = 6 and 0.9999999 gives 2 + 9 = 11.
    int frame;
  } cases[] = {{0.0, 2}, {0.099, 2}, {0.1, 3}, {0.45, 6}, {0.5, 7}, {0.9, 11}, {0.9999999, 11}};
  for (const auto& c : cases) {
    Scenario s;
    toArmedMenu(s);
    s.platform().random.scriptOne(c.random);
    ASSERT_TRUE(s.press(kPortalButton));
    auto icon = s.root().AmbervanePortal->child("PromoIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentFrame(), c.frame) << c.random;
    EXPECT_FALSE(icon->isPlaying());
    s.advance(1);
    EXPECT_EQ(icon->currentFrame(), c.frame) << c.random;
  }
}

TEST(PortalPage, EveryVisitDrawsANewIcon) {
  Scenario s;
  toArmedMenu(s);
  // One number serves each visit: 0.05 gives frame 2 and 0.75 gives 2 + 7 = 9. An extra draw in
  // between would use up the second number.
  s.platform().random.script({0.05, 0.75});
  ASSERT_TRUE(s.press(kPortalButton));
  EXPECT_EQ(s.root().AmbervanePortal->child("PromoIcon")->currentFrame(), 2);
  ASSERT_TRUE(s.press("AmbervanePortal"));
  s.advance(1.1);
  ASSERT_TRUE(s.press(kPortalButton));
  EXPECT_EQ(s.root().AmbervanePortal->child("PromoIcon")->currentFrame(), 9);
}

}  // namespace
