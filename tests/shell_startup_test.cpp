/*
 * Follows the game from launch through the splash, the name store and a player's file to the
 * dossier, reading back frames, ticks, traces and the saved JSON. Tests that need a player pass
 * the file selection first and then call loadPlayer; those about a later session relaunch the same
 * Scenario, so that it finds the files already written. Store arithmetic, timeline jumps and the
 * display helpers are checked on their own. The last test starts a Platform on damaged copies of
 * the scenes and reads what the game reports missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "store/Keys.h"
#include "tests/helpers/PlantedAssets.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/SoundLog.h"

using testing_support::Scenario;

namespace {

// Loads a player file without the menu: what a player button leaves behind.
void loadPlayer(Scenario& s, int player) {
  s.root().MyPlayerNumber = "Player" + std::to_string(player);
  // The name store is let go before the jump to the loading frame. Two ticks then carry the
  // timeline through loading into the dossier.
  s.root().myLocalSOFN.reset();
  s.root().gotoAndPlay(6);
  s.frames(2);
}

TEST(StartUp, FirstStartWritesTheDefaultNamesOnceAndTracesNothing) {
  Scenario s;
  s.toFileSelection();
  auto file = s.storeFile("FileNames2");
  ASSERT_TRUE(file.is_object());
  const auto& values = file["values"];
  ASSERT_EQ(values.size(), 30u);
  // The walk compares position as well as content, so the file has to keep the order of writing:
  // ten slots of player 1, then of player 2, then of player 3, 30 in all.
  auto it = values.begin();
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot, ++it) {
      EXPECT_EQ(it.key(), game::nameKey(player, slot));
      // Slots count from 1 and the default tiles from 0. The tile depends on the slot alone, so
      // all three players start with the same name.
      EXPECT_EQ(*it, game::defaultNameTiles()[slot - 1]);
    }
  // Making the name store leaves no "Created" line, unlike the first load of a player file.
  for (const auto& line : s.platform().trace.lines()) EXPECT_EQ(line.find("Created"), std::string::npos) << line;
}

TEST(StartUp, ALaterStartKeepsTheNamesItFinds) {
  Scenario s;
  s.toFileSelection();
  s.root().setValFN("Player2Letter1", "LetterZ");
  // Read after the changed letter has been saved, so an equal time later means the second start
  // wrote nothing.
  auto before = std::filesystem::last_write_time(s.platform().stores.fileOf("FileNames2"));
  s.relaunch().toFileSelection();
  EXPECT_EQ(s.storeFile("FileNames2")["values"]["Player2Letter1"], "LetterZ");
  EXPECT_EQ(std::filesystem::last_write_time(s.platform().stores.fileOf("FileNames2")), before);
}

TEST(StartUp, TheSplashHoldsForTwoSeconds) {
  Scenario s;
  s.launch().frames(1);
  ASSERT_EQ(s.frame(), 2);
  EXPECT_EQ(s.location(), "StartUp");
  s.advance(1.9);
  EXPECT_EQ(s.frame(), 2);
  // This brings the wait to 2.1 seconds, just past the splash, and three more ticks let the
  // timeline run on to the menu on frame 5.
  s.advance(0.2).frames(3);
  EXPECT_EQ(s.frame(), 5);
  EXPECT_EQ(s.location(), "FileSelection");
}

TEST(StartUp, TheSplashAndTheMenusEntranceEndToTheTick) {
  // At 30 frames a second: the splash comes on tick 1 and waits 2 s (60 ticks), the
  // timeline plays on at the next tick; the menu's entrance of five 0.2 s steps
  // takes 30 ticks.
  Scenario s;
  s.launch();
  auto& p = s.platform();
  // Frame 1 is also "not 2", so the tick condition keeps the search from ending before the splash
  // has come.
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() != 2 && p.tickIndex() > 1; }, 5));
  // One tick to reach the splash, 60 of waiting and one to play on make 62. At 30 a second that is
  // 2.066666 seconds, counted in whole microseconds.
  EXPECT_EQ(p.tickIndex(), 62);
  EXPECT_EQ(p.clock.now(), 2'066'666);
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "FileSelection"; }, 1));
  long long menuTick = p.tickIndex();
  ASSERT_TRUE(s.advanceUntil([&] { return s.root().playerButton(1)->hasPress("Player1ButtonDown"); }, 3));
  // Each 0.2 s step is 6 ticks, and five of them make 30 ticks or one second.
  EXPECT_EQ(p.tickIndex() - menuTick, 30);
  EXPECT_EQ(p.clock.now() - p.tickTime(menuTick), 1'000'000);
}

TEST(StartUp, FocusReturningDuringTheSplashRestartsStartUpOnce) {
  Scenario s;
  s.launch().frames(1).advance(1.0);
  s.loseFocus();
  EXPECT_FALSE(s.root().isPlaying());
  s.advance(0.5).regainFocus();
  s.frames(2);
  EXPECT_EQ(s.frame(), 2);
  // The first splash would have ended here; only the new one counts.
  s.advance(1.0);
  // More than 2.5 seconds have passed since the first splash began but only about one since the
  // second, so a first wait still running would have moved the timeline by now.
  EXPECT_EQ(s.frame(), 2);
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "FileSelection"; }, 3));
  s.advance(5);
  // Five more seconds on the menu would show a late move by a leftover wait. The missing
  // Player1Data6 shows that no player was loaded on the way.
  EXPECT_EQ(s.frame(), 5);
  EXPECT_EQ(s.traceCount("Deactivation"), 1);
  EXPECT_EQ(s.traceCount("Activation"), 1);
  EXPECT_TRUE(s.storeFile("Player1Data6").is_null());
  // Each focus change still reaches each handler once.
  s.loseFocus().regainFocus();
  EXPECT_EQ(s.traceCount("Deactivation"), 2);
  EXPECT_EQ(s.traceCount("Activation"), 2);
}

TEST(StartUp, ARestartMakesTheSoundsAnewAndTwinklesAgain) {
  Scenario s;
  s.launch();
  auto firstTwinkle = s.root().MyTwinkleSound;
  s.frames(1).loseFocus().regainFocus();
  EXPECT_NE(s.root().MyTwinkleSound, firstTwinkle);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Twinkle");
}

TEST(StartUp, EveryFocusReturnDuringStartUpBeginsItAgainFromFrameOne) {
  // Ticks before each loss, the loss and return coming between two ticks.
  struct Case {
    const char* name;
    // One entry for each loss and return, holding the ticks run before it; the length of the list
    // is therefore also the number of twinkles expected.
    std::vector<int> ticksBeforeEachFlap;
  };
  const Case cases[] = {
      {"on frame 1, before the first tick", {0}},
      {"on frame 1, twice before the first tick", {0, 0}},
      {"on the splash, then again before the restart's first tick", {1, 0}},
      {"on the splash, twice", {5, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    s.launch();
    // Attached after the launch, so the count covers just the sounds started by the returns of
    // focus.
    testing_support::SoundLog log(s.platform());
    for (int ticks : c.ticksBeforeEachFlap) {
      s.frames(ticks);
      auto sounds = s.root().MyTwinkleSound;
      s.loseFocus().regainFocus();
      // No tick has run since the focus returned, so the jump to frame 1 must happen within the
      // return itself.
      EXPECT_EQ(s.frame(), 1);
      EXPECT_NE(s.root().MyTwinkleSound, sounds) << "the sounds are made anew";
    }
    EXPECT_EQ(log.count("Twinkle"), static_cast<int>(c.ticksBeforeEachFlap.size()));
    // A whole new splash follows: two seconds on frame 2 from the next tick.
    s.frames(1);
    EXPECT_EQ(s.frame(), 2);
    // One tick enters the splash, 60 hold it and the next leaves it: the same 62 as after a
    // launch, so no part of an earlier wait is credited.
    s.frames(60);
    EXPECT_EQ(s.frame(), 2);
    s.frames(1);
    EXPECT_EQ(s.frame(), 3);
  }
}

// The parameter is the player's number, which goes into the key prefix, the file name and the
// trace.
class PlayerLoad : public ::testing::TestWithParam<int> {};

TEST_P(PlayerLoad, FirstLoadCreatesAll128KeysInOrderAndSavesThem) {
  int player = GetParam();
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, player);
  std::string prefix = "Player" + std::to_string(player);
  EXPECT_TRUE(s.traced("Created Player " + std::to_string(player) + " Data"));
  auto file = s.storeFile(prefix + "Data6");
  ASSERT_TRUE(file.is_object());
  const auto& values = file["values"];
  ASSERT_EQ(values.size(), 128u);
  auto it = values.begin();
  // The file is walked in step with the suffix list, so a key out of place fails even when its
  // value is right.
  for (const auto& suffix : game::playerKeySuffixes()) {
    EXPECT_EQ(it.key(), prefix + suffix);
    EXPECT_EQ(*it, game::defaultOfSuffix(suffix));
    ++it;
  }
  // The first and last keys are spelled out because the loop above takes its order from
  // playerKeySuffixes and would follow a change to that list.
  EXPECT_EQ(values.begin().key(), prefix + "MyWatch");
  EXPECT_EQ((--values.end()).key(), prefix + "All15");
  EXPECT_EQ(s.location(), "MyFile");
  EXPECT_EQ(Scenario::symbolOf(s.root().MyMenuMusic), "MenuTrack");
  EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), "DossierWelcome");
}

INSTANTIATE_TEST_SUITE_P(EachPlayer, PlayerLoad, ::testing::Values(1, 2, 3));

TEST(PlayerLoadAgain, ALoadedStoreIsNeitherTracedNorRewritten) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 2);
  s.root().setVal("Player2MyUniform", 9);
  // The player store is released before the file time is read, so a write on release could not be
  // taken for one by the later load.
  s.root().myLocalSO.reset();
  // The first load did trace "Created Player 2 Data", and that line must not be found by the check
  // after the second.
  s.clearTrace();
  auto before = std::filesystem::last_write_time(s.platform().stores.fileOf("Player2Data6"));
  s.relaunch().toFileSelection();
  loadPlayer(s, 2);
  EXPECT_FALSE(s.traced("Created Player 2 Data"));
  EXPECT_EQ(s.root().getVal("Player2MyUniform"), 9);
  EXPECT_EQ(std::filesystem::last_write_time(s.platform().stores.fileOf("Player2Data6")), before);
}

TEST(PlayerLoadAgain, EveryLoadResetsTheVisit) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 1);
  auto& r = s.root();
  // Each value set here differs from the one expected after the load, so a field that keeps its
  // old value fails. A different player is loaded to show that the reset belongs to the load and
  // not to the player.
  r.MyMissionNumber = 9;
  r.MyMissionOperator = "Divide";
  r.MyHighScoreOperator = "All";
  r.MyGameMode = "Training";
  r.MyLocks = 4;
  r.myLocalSO.reset();
  loadPlayer(s, 3);
  EXPECT_EQ(r.MyMissionNumber, 1);
  EXPECT_EQ(r.MyMissionOperator, "");
  EXPECT_EQ(r.MyHighScoreOperator, "Addition");
  EXPECT_EQ(r.MyTrainingOperator, "Addition");
  EXPECT_EQ(r.MyTrainingSkill, "Easy");
  EXPECT_EQ(r.MyGameMode, "Mission");
  EXPECT_EQ(r.MyLocks, 0);
}

TEST(StoreOperations, SetAndAddTraceAndSaveAtOnce) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 1);
  auto& r = s.root();
  r.setVal("Player1MyUniform", 9);
  EXPECT_TRUE(s.traced("Player1MyUniform set to 9"));
  // The file is read with no tick in between, so the save must happen inside setVal.
  EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1MyUniform"], 9);
  r.addVal("Player1Addition3");
  r.addVal("Player1Addition3");
  EXPECT_EQ(s.traceCount("Player1Addition3 increased "), 2);
  EXPECT_EQ(s.storeFile("Player1Data6")["values"]["Player1Addition3"], 2);
}

TEST(StoreOperations, AddCountsAMissingKeyFromZeroAndWrapsAtThirtyTwoBits) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 1);
  auto& r = s.root();
  // Text under a key is no number, so addVal counts it as 0 and stores 1.
  r.myLocalSO->set("Player1Strange", std::string("text"));
  r.addVal("Player1Strange");
  EXPECT_EQ(r.getVal("Player1Strange"), 1);
  r.setVal("Player1All15", INT32_MAX);
  // Adding 1 to the largest 32-bit value gives the smallest one; the count neither stops at the
  // top nor grows wider.
  r.addVal("Player1All15");
  EXPECT_EQ(r.getVal("Player1All15"), INT32_MIN);
}

TEST(Timeline, ChooseFileOpensTheNameStoreBeforeTheMenuIsBuilt) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 1);
  ASSERT_EQ(s.location(), "MyFile");
  // The name store has to be closed here, or finding it open after the jump would prove nothing.
  ASSERT_FALSE(s.root().myLocalSOFN);
  bool openWhenMenuBuilt = false;
  auto menuScript = [&] { openWhenMenuBuilt = s.root().myLocalSOFN != nullptr; };
  // Replaces the menu frame's own script with a probe that notes whether the store is open at the
  // moment the menu would be built. The script runs on the next tick, not during the jump.
  s.root().setFrameScript(5, menuScript);
  s.root().gotoAndPlay("ChooseFile");
  EXPECT_TRUE(s.root().myLocalSOFN);
  s.frames(1);
  EXPECT_TRUE(openWhenMenuBuilt);
}

TEST(Timeline, Base10GoesStraightToTheDossier) {
  Scenario s;
  s.toFileSelection();
  loadPlayer(s, 1);
  auto menuMusic = s.root().MyMenuMusic;
  // Loading a player sets this to 1, so a 7 that survives shows the jump did not pass through the
  // loading frame. The unchanged music shows the same for the menu track.
  s.root().MyMissionNumber = 7;
  s.root().gotoAndPlay("ChooseLevel");
  s.clearTrace();
  s.root().gotoAndPlay("Base10");
  s.frames(2);
  EXPECT_EQ(s.location(), "MyFile");
  EXPECT_EQ(s.root().MyMissionNumber, 7);
  EXPECT_EQ(s.root().MyMenuMusic, menuMusic);
}

// A label must match a tile exactly: "Lettera" fails on its case, "LetterAB" on its extra letter
// and "Letter" for having none. A missing value also shows as blank.
TEST(Displays, StoredValuesThatAreNotTilesShowAsBlank) {
  struct Case {
    std::optional<std::string> stored;
    std::string shown;
  } cases[] = {{"LetterA", "LetterA"},         {"LetterZ", "LetterZ"},   {"LetterSPACE", "LetterSPACE"},
               {"LetterBLANK", "LetterBLANK"}, {"Letter", "LetterBLANK"}, {"Lettera", "LetterBLANK"},
               {"LetterAB", "LetterBLANK"},    {"../x", "LetterBLANK"},   {std::nullopt, "LetterBLANK"}};
  for (const auto& c : cases) EXPECT_EQ(game::GameRoot::tileLabel(c.stored), c.shown) << c.stored.value_or("none");
}

// Values are held within what the places can show: 123 in two places becomes "99", -4 becomes
// "00", and a missing value is shown as zeros.
TEST(Displays, NumbersFitTheirPlaces) {
  struct Case {
    std::optional<game::Whole> value;
    int places;
    std::string text;
  } cases[] = {{0, 2, "00"}, {7, 2, "07"}, {99, 2, "99"}, {123, 2, "99"}, {123, 3, "123"},
               {5000, 3, "999"}, {-4, 2, "00"}, {std::nullopt, 3, "000"}, {INT32_MAX, 2, "99"}};
  for (const auto& c : cases) EXPECT_EQ(game::paddedNumber(c.value, c.places), c.text);
}

TEST(Displays, GearOutsideOneToFifteenIsOne) {
  EXPECT_EQ(game::gearNumber(7), 7);
  EXPECT_EQ(game::gearNumber(15), 15);
  // 0 and 16 lie just outside the range on either side. A missing value falls back to 1 as well,
  // so a gear number can be used without a further check.
  for (auto bad : {std::optional<game::Whole>{}, std::optional<game::Whole>{0}, std::optional<game::Whole>{16},
                   std::optional<game::Whole>{-3}, std::optional<game::Whole>{INT32_MIN}})
    EXPECT_EQ(game::gearNumber(bad), 1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// What a damaged install's scenes leave the game to start from.
std::vector<std::string> missingWith(const std::function<void(const fs::path& scenes)>& damage) {
  // The damage is done to a fresh copy, so the installed scenes stay whole for the other tests.
  fs::path home = testing_support::freshAssetFolder("aa-scenes-");
  fs::copy(fs::path(AA_ASSET_DIR) / "scenes", home / "scenes", fs::copy_options::recursive);
  damage(home / "scenes");
  std::vector<std::string> missing;
  {
    // The inner block ends the platform's life before its folder is removed; the list is kept
    // outside so that it outlasts both.
    platform::Platform platform({home.string(), home / "data", 1});
    missing = game::makeGame(platform)->missingFromScenes();
  }
  fs::remove_all(home);
  return missing;
}

// The stream is a temporary that closes at the end of the statement, so the new content is in the
// file before a platform reads it.
void replaceWithEmpty(const fs::path& file) { std::ofstream(file, std::ios::trunc) << "{}"; }

}  // namespace

// Scene files that parse but hold nothing would leave a window of one colour that
// never changes: what is missing is named, so the game can say so and not start.
TEST(StartUp, ScenesThatLackWhatTheGameStartsFromAreToldApart) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string firstMissing;  // empty: nothing missing
  };
  const Case cases[] = {
      {"the scenes as installed", [](const fs::path&) {}, ""},
      {"every scene file replaced by {}",
       [](const fs::path& scenes) {
         for (const auto& entry : fs::directory_iterator(scenes)) replaceWithEmpty(entry.path());
       },
       "the class GameRoot"},
      {"the players' screens replaced by {}",
       [](const fs::path& scenes) { replaceWithEmpty(scenes / "players.json"); }, "the clip "},
      {"the splash's class taken out",
       [](const fs::path& scenes) {
         // The reading stream is closed once this statement ends, before the same file is emptied
         // and written again below.
         auto doc = nlohmann::json::parse(std::ifstream(scenes / "root.json"));
         doc["classes"].erase("SplashScreen");
         std::ofstream(scenes / "root.json", std::ios::trunc) << doc.dump();
       },
       "the class SplashScreen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto missing = missingWith(c.damage);
    if (c.firstMissing.empty()) {
      // The message is evaluated only when the check fails, and then the list has a first entry to
      // show.
      EXPECT_TRUE(missing.empty()) << missing.front();
    } else {
      ASSERT_FALSE(missing.empty());
      // Searching backwards from position 0 can match only at the start, so firstMissing acts as a
      // prefix: "the clip " accepts a clip of whatever name.
      EXPECT_EQ(missing.front().rfind(c.firstMissing, 0), 0u) << missing.front();
    }
  }
}
