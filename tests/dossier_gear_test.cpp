// The dossier's gear view: the unlock rules, wearing an item, the two sheets and
// their tabs, and stores whose gear values were not written by the game.

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "tests/helpers/DossierVisit.h"

using namespace testing_support;

namespace {

// The position in this list is part of the unlock rule: the item number is a base offset plus this
// index. Reordering the names would shift every expected item.
const std::string kOperationsInOrder[] = {"Addition",    "Subtract",       "Multiply", "Divide",
                                          "AddSubtract", "MultiplyDivide", "All"};

enum Kind { Watch, Uniform };

std::string button(Kind kind, int item) {
  return kind == Watch ? "DossierGearSheet.WatchButton" + std::to_string(item)
                       : "DossierUniformSheet.UniformButton" + std::to_string(item);
}
std::string handler(Kind kind, int item) {
  return std::string(kind == Watch ? "GearWatchButton" : "GearUniformButton") +
         std::to_string(item) + "Down";
}
std::string wornPicture(Kind kind) {
  return kind == Watch ? "DossierRightColumn.DossierAgentWatches"
                       : "DossierRightColumn.DossierAgentUniform";
}
// Fixed to player 1, so a test that uses these keys must open the dossier as that player.
std::string wornKey(Kind kind) {
  return kind == Watch ? "Player1MyWatch" : "Player1MyUniform";
}

// Frames of an item button, the same on both sheets. The picture of the agent works differently:
// its frame is the number of the item worn.
constexpr int kAvailable = 1, kWorn = 2, kLocked = 3;

// Every item of a sheet, frame by frame: the worn one, the open ones, the rest locked.
void expectSheet(Scenario& s, Kind kind, int worn, std::set<int> open) {
  // The set is passed by value, so adding item 1, which is open to everyone, leaves the caller's
  // set as it was. Callers list only what was unlocked.
  open.insert(1);
  for (int item = 1; item <= 15; ++item) {
    // Worn is tested before open because the worn item is normally open too. With 4 worn and {4}
    // open, item 4 expects frame 2, item 1 frame 1 and the other thirteen frame 3.
    int expected = item == worn ? kWorn : open.contains(item) ? kAvailable : kLocked;
    EXPECT_EQ(frameOf(s, button(kind, item)), expected) << button(kind, item);
  }
  EXPECT_EQ(frameOf(s, wornPicture(kind)), worn);
}

bool sheetShown(Scenario& s, const std::string& sheet) {
  // Reads the visible flag only. Tests that care where a sheet has come to rest check its y and
  // alpha as well. The sheet must exist, since the result of the lookup is used directly.
  return s.root().find(sheet)->visible;
}

TEST(DossierGear, ANewPlayerWearsItemOneOfEachAndEverythingElseIsLocked) {
  Scenario s;
  openDossier(s);
  expectSheet(s, Watch, 1, {});
  expectSheet(s, Uniform, 1, {});
  // The gear view opens on the uniforms, with the Gear and Uniforms tabs marked.
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyGear"), 1);
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyRecords"), 2);
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyUniforms"), 1);
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyWatches"), 2);
  EXPECT_TRUE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierGearSheet"));
  // Only the sheet in view can be pressed, though both are armed.
  EXPECT_TRUE(armed(s, button(Watch, 1), handler(Watch, 1)));
  // Being armed is not enough for a press to land: the watch button has its handler, but its sheet
  // is hidden, so the press is refused.
  EXPECT_FALSE(s.press(button(Watch, 1)));
  EXPECT_TRUE(s.press(button(Uniform, 1)));
}

// One unlock rule, tried with every operation. The values are stored for the operation under test,
// and only the item that belongs to its index may open.
struct UnlockCase {
  const char* name;
  std::vector<std::pair<std::string, int>> values;  // suffixes after the operation
  Kind kind;
  // For MultiplyDivide, index 5, an offset of 2 means item 7 and an offset of 9 means item 14.
  int itemOffset;  // the item is offset + the operation's index
  bool unlocked;
};

// With indexes 0 to 6, offset 2 covers items 2 to 8 and offset 9 covers 9 to 15. Together with
// item 1 that accounts for all fifteen items of a sheet without overlap.
const UnlockCase kUnlockCases[] = {
    {"Mission5OpensUniform", {{"5", 1}}, Uniform, 2, true},
    {"Mission10OpensUniform", {{"10", 3}}, Uniform, 9, true},
    {"Mission15OpensWatch", {{"15", 1}}, Watch, 2, true},
    {"ThreeBestsOfTwentyFiveOpenWatch",
     {{"Easy", 25}, {"Medium", 25}, {"Hard", 25}},
     Watch,
     9,
     true},
    {"ABestOfTwentyFourKeepsWatchLocked",
     {{"Easy", 25}, {"Medium", 25}, {"Hard", 24}},
     Watch,
     9,
     false},
    {"TwoBestsAreNotEnough", {{"Easy", 99}, {"Medium", 99}}, Watch, 9, false},
    {"OtherMissionsOpenNothing", {{"4", 9}, {"11", 9}, {"14", 9}}, Uniform, 2, false},
};

// Seven operations with seven cases each give 49 tests.
class DossierUnlock : public ::testing::TestWithParam<std::tuple<int, UnlockCase>> {};

TEST_P(DossierUnlock, EachOperationUnlocksItsOwnItemOnly) {
  const auto& [index, c] = GetParam();
  const std::string& op = kOperationsInOrder[index];
  Scenario s;
  openDossier(s, 1, [&](game::GameRoot& r) {
    // Builds keys such as Player1Multiply15 or Player1AllEasy. The sheets are checked straight
    // after opening, so the values have to be in place by then.
    for (const auto& [suffix, value] : c.values) r.setVal("Player1" + op + suffix, value);
  });
  int item = c.itemOffset + index;
  std::set<int> open;
  if (c.unlocked) open.insert(item);
  expectSheet(s, c.kind, 1, open);
  // The other sheet has to stay as for a new player, so an unlocked uniform must not open the
  // watch of the same number.
  expectSheet(s, c.kind == Watch ? Uniform : Watch, 1, {});
  // The rule holds at the press too.
  if (c.kind == Watch) s.press("DossierTypeofGear.MyWatches");
  // Drops what opening the dossier traced, so that a "set to" line found below can only come from
  // the press.
  s.clearTrace();
  // The press lands on a locked item as well, because locked items are armed and answer with a
  // voice. What differs is whether the stored value changes: it stays 1 when locked.
  ASSERT_TRUE(s.press(button(c.kind, item)));
  EXPECT_EQ(s.root().getVal(wornKey(c.kind)), c.unlocked ? item : 1);
  EXPECT_EQ(s.traced(wornKey(c.kind) + " set to " + std::to_string(item)), c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, DossierUnlock,
                         ::testing::Combine(::testing::Range(0, 7),
                                            ::testing::ValuesIn(kUnlockCases)),
                         [](const auto& info) {
                           // The operation goes in front of the case name, as in
                           // DivideMission15OpensWatch, which keeps the names unique across both
                           // ranges.
                           return kOperationsInOrder[std::get<0>(info.param)] +
                                  std::get<1>(info.param).name;
                         });

TEST(DossierGear, ALockedItemSpeaksAndWritesNothing) {
  Scenario s;
  openDossier(s);
  // Snapshot of the whole stored file, so that a change to any key shows up, not just one to the
  // uniform.
  auto before = s.storeFile("Player1Data6");
  s.clearTrace();
  // Uniform 5 belongs to mission 5 of Divide (2 + 3), which this player has not won.
  ASSERT_TRUE(s.press(button(Uniform, 5)));
  auto firstVoice = s.root().MyVoice;
  EXPECT_EQ(Scenario::symbolOf(firstVoice), "ItemLocked");
  s.advance(0.2);
  ASSERT_TRUE(s.press(button(Uniform, 5)));
  // Each press must start a voice of its own. The first one is still held here, so its fade can be
  // followed after the field has moved on to the second.
  EXPECT_NE(s.root().MyVoice, firstVoice);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyVoice), "ItemLocked");
  s.advance(0.3);
  // The first fades out under the second.
  EXPECT_LT(firstVoice->volume(), 1.0);
  EXPECT_DOUBLE_EQ(s.root().MyVoice->volume(), 1.0);
  EXPECT_EQ(s.storeFile("Player1Data6"), before);
  // Every choice that is written leaves a line "<key> set to <item>" in the trace. None may be
  // there for a locked item, whichever key it would name.
  for (const auto& line : s.platform().trace.lines())
    EXPECT_EQ(line.find("set to"), std::string::npos) << line;
  expectSheet(s, Uniform, 1, {});
}

TEST(DossierGear, AnUnlockedItemIsSavedAtOnceAndShownWorn) {
  struct Case {
    Kind kind;
    std::string unlockKey;
    // Both numbers follow from the unlock rule with offset 2: Multiply is index 2 and opens
    // uniform 4, Divide is index 3 and opens watch 5.
    int item;
  } cases[] = {{Uniform, "Player1Multiply5", 4}, {Watch, "Player1Divide15", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlockKey);
    Scenario s;
    openDossier(s, 1, [&](game::GameRoot& r) { r.setVal(c.unlockKey, 1); });
    if (c.kind == Watch) s.press("DossierTypeofGear.MyWatches");
    ASSERT_TRUE(s.press(button(c.kind, c.item)));
    // Read from the stored file with no time advanced since the press, so a save put off until
    // later or until the exit would fail here.
    EXPECT_EQ(s.storeFile("Player1Data6")["values"][wornKey(c.kind)], c.item);
    EXPECT_TRUE(s.traced(wornKey(c.kind) + " set to " + std::to_string(c.item)));
    EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Chirp");
    expectSheet(s, c.kind, c.item, {c.item});
    // Wearing item 1 again moves the mark back and saves it.
    ASSERT_TRUE(s.press(button(c.kind, 1)));
    EXPECT_EQ(s.storeFile("Player1Data6")["values"][wornKey(c.kind)], 1);
    // Taking the item off does not lock it again: it goes back from frame 2 to frame 1.
    expectSheet(s, c.kind, 1, {c.item});
    // The choice lasts: the next entry reads it from the store.
    s.press(button(c.kind, c.item));
    revisitDossier(s);
    expectSheet(s, c.kind, c.item, {c.item});
  }
}

TEST(DossierGear, PressingTheWornItemWritesItAgainAndChirps) {
  Scenario s;
  openDossier(s);
  s.clearTrace();
  ASSERT_TRUE(s.press(button(Uniform, 1)));
  // No shortcut is taken for the item already worn: the value is written and the sound played as
  // for any other choice.
  EXPECT_TRUE(s.traced("Player1MyUniform set to 1"));
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Chirp");
  expectSheet(s, Uniform, 1, {});
}

TEST(DossierGear, GearValuesNotWrittenByTheGameShowAsTheDefault) {
  struct Case {
    const char* name;
    nlohmann::ordered_json watch, uniform;
    // Whole numbers from 1 to 15 are shown as stored. 0, 16 and negative numbers show item 1, and
    // so does the text "7", which is not converted to a number.
    int shownWatch, shownUniform;
  } cases[] = {
      {"in range", 15, 8, 15, 8},          {"zero and sixteen", 0, 16, 1, 1},
      {"negative", -3, INT32_MIN, 1, 1},   {"text", "7", "../Uniform", 1, 1},
      {"missing", nullptr, nullptr, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    // One unrelated value keeps this a JSON object even in the case where both gear keys are
    // absent.
    nlohmann::ordered_json values = {{"Player1Addition1", 0}};
    // A null in the table stands for a key that is not in the store at all, so it is left out and
    // not written as null.
    if (!c.watch.is_null()) values["Player1MyWatch"] = c.watch;
    if (!c.uniform.is_null()) values["Player1MyUniform"] = c.uniform;
    writeStoreFile(s, "Player1Data6", values);
    openDossier(s);
    // The entry has to survive the odd values first; the frames checked below mean nothing on
    // another screen.
    ASSERT_EQ(s.location(), "MyFile");
    EXPECT_EQ(frameOf(s, button(Watch, c.shownWatch)), kWorn);
    EXPECT_EQ(frameOf(s, button(Uniform, c.shownUniform)), kWorn);
    EXPECT_EQ(frameOf(s, wornPicture(Watch)), c.shownWatch);
    EXPECT_EQ(frameOf(s, wornPicture(Uniform)), c.shownUniform);
    // An odd store does not stop the player from choosing again.
    ASSERT_TRUE(s.press(button(Uniform, 1)));
    EXPECT_EQ(s.root().getVal("Player1MyUniform"), 1);
  }
}

TEST(DossierGear, TheTabsSwapTheSheetsAndEachOtherSoOnlyOneSheetIsShown) {
  Scenario s;
  openDossier(s);
  ASSERT_TRUE(s.press("DossierTypeofGear.MyWatches"));
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Chirp");
  EXPECT_TRUE(sheetShown(s, "DossierGearSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyWatches"), 1);
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyUniforms"), 2);
  // The pressed tab gives up its handler and the other gains one, so pressing the marked tab again
  // does nothing.
  EXPECT_FALSE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyUniforms", "DisplayUniformChoices"));
  EXPECT_FALSE(s.press("DossierTypeofGear.MyWatches"));
  // The uniforms stop answering at the press itself, with no time advanced, and do not wait for
  // the movement to finish.
  EXPECT_FALSE(s.press(button(Uniform, 1)));
  s.advance(0.5);
  auto watches = s.root().find("DossierGearSheet");
  // 486 is where a sheet rests in view and 615 where it is put away. Each sheet uses the same
  // pair.
  EXPECT_DOUBLE_EQ(watches->y, 486);
  EXPECT_DOUBLE_EQ(watches->alpha, 1);
  EXPECT_DOUBLE_EQ(s.root().find("DossierUniformSheet")->y, 615);
  EXPECT_TRUE(s.press(button(Watch, 1)));

  ASSERT_TRUE(s.press("DossierTypeofGear.MyUniforms"));
  EXPECT_TRUE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierGearSheet"));
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_FALSE(armed(s, "DossierTypeofGear.MyUniforms", "DisplayUniformChoices"));
}

TEST(DossierGear, QuickTabPressesEndOnTheLastTabPressed) {
  Scenario s;
  openDossier(s);
  s.press("DossierTypeofGear.MyWatches");
  // Presses 0.05 s apart overlap movements that are still running. The sheet must end exactly at
  // its resting place, so an older movement may not go on pulling at it.
  s.advance(0.05);
  s.press("DossierTypeofGear.MyUniforms");
  s.advance(0.05);
  s.press("DossierTypeofGear.MyWatches");
  s.advance(1);
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyWatches"), 1);
  EXPECT_TRUE(sheetShown(s, "DossierGearSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierUniformSheet"));
  auto watches = s.root().find("DossierGearSheet");
  EXPECT_DOUBLE_EQ(watches->y, 486);
  EXPECT_DOUBLE_EQ(watches->alpha, 1);
}

TEST(DossierGear, ComingBackFromTheRecordsShowsTheUniformsAndHidesTheWatches) {
  Scenario s;
  openDossier(s);
  s.press("DossierTypeofGear.MyWatches");
  // The watches have to be fully in view before the records are opened, or their return could not
  // be told from a sheet that never arrived.
  s.advance(0.5);
  s.press("DossierAchievmentsNav.MyRecords");
  s.advance(1);
  s.press("DossierAchievmentsNav.MyGear");
  // The tabs are marked at the press, before any time passes. The sheets are checked only after
  // the second that the switch is given.
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyUniforms"), 1);
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyGear"), 1);
  s.advance(1);
  EXPECT_TRUE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierGearSheet"));
  // The watch sheet, put away and transparent, takes no presses.
  EXPECT_TRUE(armed(s, button(Watch, 1), handler(Watch, 1)));
  EXPECT_FALSE(s.press(button(Watch, 1)));
  EXPECT_TRUE(s.press(button(Uniform, 1)));
}

TEST(DossierGear, AfterAnInterruptedSwitchTheTabPressedDecidesTheSheet) {
  Scenario s;
  openDossier(s);
  s.press("DossierTypeofGear.MyWatches");
  s.advance(0.5);
  s.press("DossierAchievmentsNav.MyRecords");
  // Short enough to cut into the switch to the records, which is how both tabs come to be armed at
  // once.
  s.advance(0.3);
  s.press("DossierAchievmentsNav.MyGear");
  s.advance(1);
  // Both tabs are left armed: the Watches tab by the gear view, the Uniforms tab
  // since the Watches press.
  ASSERT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  ASSERT_TRUE(armed(s, "DossierTypeofGear.MyUniforms", "DisplayUniformChoices"));
  ASSERT_TRUE(s.press("DossierTypeofGear.MyUniforms"));
  s.advance(0.5);
  EXPECT_EQ(frameOf(s, "DossierTypeofGear.MyUniforms"), 1);
  EXPECT_TRUE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierGearSheet"));
  // Visible alone would not be enough: the cut-off switch had begun to fade things out, and a
  // sheet stuck at a low alpha would still count as shown.
  EXPECT_DOUBLE_EQ(s.root().find("DossierUniformSheet")->alpha, 1);
  ASSERT_TRUE(s.press("DossierTypeofGear.MyWatches"));
  s.advance(0.5);
  EXPECT_TRUE(sheetShown(s, "DossierGearSheet"));
  EXPECT_FALSE(sheetShown(s, "DossierUniformSheet"));
  EXPECT_DOUBLE_EQ(s.root().find("DossierGearSheet")->alpha, 1);
}

TEST(DossierGear, ItemsAnswerWhileTheSwitchToRecordsRunsAndNotAfter) {
  Scenario s;
  openDossier(s, 1, [](game::GameRoot& r) { r.setVal("Player1Subtract5", 1); });
  s.press("DossierAchievmentsNav.MyRecords");
  // Half a second is inside the switch and the following half second ends it. Uniform 3 is open
  // because Subtract is index 1 and 2 + 1 = 3.
  s.advance(0.5);
  ASSERT_TRUE(s.press(button(Uniform, 3)));
  EXPECT_EQ(s.root().getVal("Player1MyUniform"), 3);
  s.advance(0.5);
  // Once the sheet has been put away the press is refused, so the choice made during the switch
  // stands.
  EXPECT_FALSE(s.press(button(Uniform, 1)));
  EXPECT_EQ(s.root().getVal("Player1MyUniform"), 3);
}

TEST(DossierGear, TheNamePlateShowsThePlayersLettersOnceTheEntranceEnds) {
  Scenario s;
  s.launch();
  // A copy, so the changes below do not reach the shared name. Indexes start at 0, while the tiles
  // are numbered from 1: letters[1] is shown by Letter2.
  Letters letters = kAgentName;
  letters[1] = "LetterSPACE";
  letters[2] = "Letter?";  // not a tile: shown as an empty slot
  loadPlayer(s, 1, {}, letters);
  // The plate is blank while the entrance runs, even though the name is known already.
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter1"), "LetterBLANK");
  s.advance(0.5);
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter1"), "LetterA");
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter2"), "LetterSPACE");
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter3"), "LetterBLANK");
  // A bad letter blanks its own slot only; the ones after it keep their places.
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter4"), "LetterN");
  EXPECT_EQ(labelOf(s, "DossierMyFile.Letter10"), "LetterBLANK");
}

}  // namespace
