// The mission map (frame 9): the lock rule, selection, the panel and the map's
// places, Start with its music fade, the two back buttons and focus changes.

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/Types.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/SoundLog.h"

using testing_support::Scenario;
using testing_support::SoundLog;

namespace {

// Opens the mission map in a running game, presses its buttons by name and compares clips, sounds
// and tweens with what the map should show. The MissionMap fixture owns the scenario and a sound
// log; openMap comes in through the operation choice and waits for the controls, while openMapAt
// jumps straight to the entrance. kPlaces holds the resting places that expectAt compares with.
// Timing matters throughout: the controls arm about one second after entry and Start leaves one
// second after its press, so many checks sit just before and just after those moments.
const char* operationButton(std::string_view operation) {
  static const char* const kButtons[] = {
      "OperatorAdd",        "OperatorSubtract",       "OperatorMultiply", "OperatorDivide",
      "OperatorAddSubract", "OperatorMultiplyDivide", "OperatorAll"};
  // operationIndex counts from one, so the buttons must stand in the order of its numbers.
  return kButtons[game::operationIndex(operation) - 1];
}

struct Point {
  double x, y;
};
// Where the marker and the map come to rest when a mission is selected.
struct Row {
  int mission;
  Point marker, map;
};
// In mission order without gaps, because tests index it directly: mission 8 is kPlaces[7].
const Row kPlaces[] = {
    {1, {432, 304}, {821, 522}},  {2, {334, 304}, {381, 522}},  {3, {314, 400}, {823, 500}},
    {4, {415, 414}, {438, 614}},  {5, {378, 420}, {19, 528}},   {6, {487, 278}, {370, 528}},
    {7, {480, 322}, {462, 528}},  {8, {518, 434}, {418, 528}},  {9, {562, 365}, {96, 528}},
    {10, {84, 394}, {765, 301}},  {11, {627, 487}, {-53, 338}}, {12, {319, 383}, {788, 416}},
    {13, {487, 560}, {761, 376}}, {14, {628, 218}, {0, 470}},   {15, {395, 278}, {373, 439}},
};

// Frames of a level clip, compared with currentFrame().
constexpr int kLocked = 1, kOpen = 2, kSelected = 3;

class MissionMap : public ::testing::Test {
 protected:
  // Player 1 loaded without the menu, on the dossier with the menu music playing.
  void SetUp() override {
    // Set before the player is loaded, so that sounds started by the loading reach the log as
    // well.
    s.platform().sounds.setBackend(&log);
    testing_support::loadPlayer(s);
  }

  // Through the operation choice, until the map's controls are armed.
  void openMap(const std::string& operation) {
    r().gotoAndPlay("ChooseOperation");
    s.advance(1.7);
    ASSERT_TRUE(s.press(operationButton(operation)));
    // Just past the one second after which the entrance arms the controls; a shorter wait would
    // fail the check below.
    s.advance(1.1);
    ASSERT_TRUE(startArmed());
  }
  // As the win screen leads back: the operation and the mission kept.
  void openMapAt(const std::string& operation, int mission) {
    // Both are set before the jump, so the entrance finds them in place. Unlike openMap this does
    // not wait, and the controls are still unarmed on return.
    r().MyMissionOperator = operation;
    r().MyMissionNumber = mission;
    r().gotoAndPlay("ChooseLevel");
  }
  // Writes the count the lock rule reads, under a key such as "Player1Addition2". Other counts,
  // even negative ones, can be passed to try the rule.
  void win(const std::string& operation, int mission, game::Whole wins = 1) {
    r().setVal("Player1" + operation + std::to_string(mission), wins);
  }
  // Counts the entries into the intro and holds there, without the intro's own screen.
  int& countIntroEntries() {
    // Takes the place of frame 11's script, so it must be set before the intro is entered. The
    // returned reference is to the fixture's member and goes on counting after the call.
    r().setFrameScript(11, [this] {
      ++introEntries;
      r().stop();
    });
    return introEntries;
  }

  game::GameRoot& r() { return s.root(); }
  // Null once the selector has gone, which anyChoiceArmed relies on; levelFrame does not check and
  // needs the map up.
  platform::ClipPtr level(int mission) {
    return r().MissionSelector ? r().MissionSelector->child("Level" + std::to_string(mission))
                               : nullptr;
  }
  int levelFrame(int mission) { return level(mission)->currentFrame(); }
  // Whatever is not locked, so the selected mission is in the list too.
  std::vector<int> openMissions() {
    std::vector<int> open;
    for (int m = 1; m <= 15; ++m)
      if (levelFrame(m) != kLocked) open.push_back(m);
    return open;
  }
  // False also when the button is not there, so it can be asked during the entrance or after
  // leaving.
  bool startArmed() {
    return r().StartMissionButton && r().StartMissionButton->hasPress("MissionButtDown");
  }
  // Start is left out on purpose of the choices: it stays armed while the music fades and these do
  // not.
  bool anyChoiceArmed() {
    for (int m = 1; m <= 15; ++m)
      if (level(m) && level(m)->hasAnyPress()) return true;
    return (r().PreviousBase10B && r().PreviousBase10B->hasAnyPress()) ||
           (r().PreviousNewMission && r().PreviousNewMission->hasAnyPress());
  }
  // Needs the map on screen. Locked missions must carry their handler too, so a press on one is
  // refused by the lock rule and not for want of a handler.
  bool allChoicesArmed() {
    for (int m = 1; m <= 15; ++m)
      if (!level(m)->hasPress("Level" + std::to_string(m) + "Down")) return false;
    return r().PreviousBase10B->hasPress("PreviousBase10BDown") &&
           r().PreviousNewMission->hasPress("PreviousNewMissionDown");
  }
  platform::ClipPtr intel(const std::string& path) { return r().IntelBox->find(path); }
  platform::ClipPtr flasher(const game::PlacedClip& holder) { return holder->child("Flasher"); }
  // Within `tolerance` of the row's places, at the scales the entrance gave.
  void expectAt(const Row& row, double tolerance = 1e-9) {
    // Only the places take the tolerance; the scales must match closely even while the map is
    // moving.
    EXPECT_NEAR(r().MapMarker->x, row.marker.x, tolerance);
    EXPECT_NEAR(r().MapMarker->y, row.marker.y, tolerance);
    EXPECT_NEAR(r().TechMap->x, row.map.x, tolerance);
    EXPECT_NEAR(r().TechMap->y, row.map.y, tolerance);
    EXPECT_NEAR(r().TechMap->scaleX, 1.28, 1e-9);
    EXPECT_NEAR(r().TechMap->scaleY, 1.28, 1e-9);
    EXPECT_NEAR(r().MapMarker->scaleX, 1, 1e-9);
  }
  // LabelPrevious is not checked here, because the operation choice puts up a caption under the
  // same name.
  void expectMapLeft() {
    EXPECT_FALSE(r().MissionSelector);
    EXPECT_FALSE(r().IntelBox);
    EXPECT_FALSE(r().StartMissionButton);
    EXPECT_FALSE(r().TechMap);
    EXPECT_FALSE(r().MapMarker);
    EXPECT_FALSE(r().PreviousBase10B);
    EXPECT_FALSE(r().PreviousNewMission);
  }

  SoundLog log;  // outlives the scenario, whose sounds report to it until the end
  Scenario s;
  int introEntries = 0;
};

TEST_F(MissionMap, ANewPlayerHasTheFirstMissionOfEachBlockOpenAndMissionOneSelected) {
  openMap("Addition");
  EXPECT_EQ(s.location(), "ChooseMission");
  EXPECT_EQ(openMissions(), (std::vector<int>{1, 6, 11}));
  EXPECT_EQ(levelFrame(1), kSelected);
  EXPECT_EQ(intel("IntelBar")->currentLabel(), "IntelBarAddition");
  EXPECT_EQ(intel("MissionIntel.IntelOperator")->currentLabel(), "OperatorAddition");
  EXPECT_EQ(intel("MissionIntel")->currentLabel(), "MissionInfo1");
  EXPECT_EQ(intel("MissionIntelPhoto")->currentLabel(), "MissionPic1");
  EXPECT_EQ(Scenario::symbolOf(r().MyVoice), "SelectMission");
  EXPECT_TRUE(allChoicesArmed());
}

TEST_F(MissionMap, ALockedMissionPressDoesNothingAtAll) {
  openMap("Addition");
  // Lets the entrance and the first move finish, so that a tween counted below could only come
  // from a press.
  s.advance(2);
  auto voice = r().MyVoice;
  auto effect = r().MyEffectSound;
  auto sounds = log.symbols.size();
  double markerX = r().MapMarker->x, mapX = r().TechMap->x;
  for (int m : {2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15}) {
    SCOPED_TRACE(m);
    s.press("MissionSelector.Level" + std::to_string(m));
    EXPECT_EQ(r().MyMissionNumber, 1);
    EXPECT_EQ(levelFrame(m), kLocked);
    // Full alpha with no tween running shows that the panel has not begun to fade in anew.
    EXPECT_EQ(intel("MissionIntel")->alpha, 1);
    EXPECT_EQ(intel("MissionIntelPhoto")->alpha, 1);
    EXPECT_EQ(s.platform().tweens.activeCount(), 0u);
  }
  // A second more, to catch a change that comes late.
  s.advance(1);
  EXPECT_EQ(levelFrame(1), kSelected);
  EXPECT_EQ(intel("MissionIntel")->currentLabel(), "MissionInfo1");
  EXPECT_EQ(r().MapMarker->x, markerX);
  EXPECT_EQ(r().TechMap->x, mapX);
  EXPECT_EQ(r().MyVoice, voice);
  EXPECT_EQ(r().MyEffectSound, effect);
  EXPECT_EQ(log.symbols.size(), sounds);
}

class MissionMapLockRule : public MissionMap, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissionMapLockRule, AWinOpensTheNextMissionOfTheSameOperationOnly) {
  std::string operation = GetParam();
  // Wins of 2, 7 and 14 open 3, 8 and 15, and three wins count like one. The -2 for mission 4 must
  // leave 5 locked, and the text "1" for mission 12 must leave 13 locked.
  win(operation, 2);
  win(operation, 7, 3);
  win(operation, 14);
  win(operation, 4, -2);                                               // not a win
  // Set on the store itself, as a string rather than a number.
  r().myLocalSO->set("Player1" + operation + "12", std::string("1"));  // not a count at all
  r().myLocalSO->flush();
  for (auto other : game::kOperations) {
    std::string shown(other);
    SCOPED_TRACE(shown);
    openMap(shown);
    auto expected =
        shown == operation ? std::vector<int>{1, 3, 6, 8, 11, 15} : std::vector<int>{1, 6, 11};
    EXPECT_EQ(openMissions(), expected);
    // Back to the dossier, so the next operation is entered afresh.
    ASSERT_TRUE(s.press("PreviousBase10B"));
  }
}

TEST_P(MissionMapLockRule, APressOpensOnlyWhatTheStoreOpensAtThatMoment) {
  std::string operation = GetParam();
  // With nothing won yet, mission 2 is locked and the first press must be refused.
  openMap(operation);
  s.press("MissionSelector.Level2");
  EXPECT_EQ(r().MyMissionNumber, 1);
  // A win recorded while the map is up counts at the next press.
  win(operation, 1);
  s.press("MissionSelector.Level2");
  EXPECT_EQ(r().MyMissionNumber, 2);
  EXPECT_EQ(levelFrame(2), kSelected);
  EXPECT_EQ(levelFrame(1), kOpen);
  // Mission 3 waits for a win of 2; selecting 2 is not enough.
  EXPECT_EQ(levelFrame(3), kLocked);
}

INSTANTIATE_TEST_SUITE_P(EachOperation, MissionMapLockRule,
                         ::testing::Values("Addition", "Subtract", "Multiply", "Divide",
                                           "AddSubtract", "MultiplyDivide", "All"));

TEST_F(MissionMap, AnOpenMissionPressSelectsItAndMovesTheMapToItsRow) {
  // With all fifteen won, no mission is locked and each row can be visited.
  for (int m = 1; m <= 15; ++m) win("Multiply", m);
  openMap("Multiply");
  s.advance(2);
  int previous = 1;
  // From the last row to the first, so that every press is a real move.
  for (int i = 14; i >= 0; --i) {
    const Row& row = kPlaces[i];
    SCOPED_TRACE(row.mission);
    auto effect = r().MyEffectSound;
    ASSERT_TRUE(s.press("MissionSelector.Level" + std::to_string(row.mission)));
    EXPECT_EQ(r().MyMissionNumber, row.mission);
    EXPECT_EQ(Scenario::symbolOf(r().MyVoice), "Mission" + std::to_string(row.mission));
    // Choosing a mission speaks its name but starts no effect sound.
    EXPECT_EQ(r().MyEffectSound, effect);
    EXPECT_EQ(levelFrame(row.mission), kSelected);
    if (previous != row.mission) {
      EXPECT_EQ(levelFrame(previous), kOpen);
    }
    EXPECT_EQ(intel("MissionIntel")->currentLabel(), "MissionInfo" + std::to_string(row.mission));
    EXPECT_EQ(intel("MissionIntelPhoto")->currentLabel(),
              "MissionPic" + std::to_string(row.mission));
    // The panel fades in anew: text in half a second, photo in one.
    EXPECT_EQ(intel("MissionIntel")->alpha, 0);
    EXPECT_EQ(intel("MissionIntelPhoto")->alpha, 0);
    // Between the two fades: the text is done after 0.5 seconds, the photo not before 1.
    s.advance(0.55);
    EXPECT_EQ(intel("MissionIntel")->alpha, 1);
    EXPECT_LT(intel("MissionIntelPhoto")->alpha, 1);
    s.advance(0.5);
    EXPECT_EQ(intel("MissionIntelPhoto")->alpha, 1);
    // 1.05 seconds after the press the move is over, so the places must match without tolerance.
    expectAt(row);
    previous = row.mission;
  }
}

TEST_F(MissionMap, PressingTheSelectedMissionAgainReplaysItsVoiceAndPanelAndLeavesTheMap) {
  openMap("Divide");
  s.advance(2);
  auto firstVoice = r().MyVoice;
  ASSERT_TRUE(s.press("MissionSelector.Level1"));
  // A new sound must have been started: the voice so far was the prompt, not the mission's name.
  EXPECT_NE(r().MyVoice, firstVoice);
  EXPECT_EQ(Scenario::symbolOf(r().MyVoice), "Mission1");
  EXPECT_EQ(intel("MissionIntel")->alpha, 0);
  s.advance(0.3);
  // Checked closely while a move would still be under way, so even a small shift would show.
  expectAt(kPlaces[0]);
  EXPECT_LT(firstVoice->volume(), 1);  // the prompt before is faded out
}

TEST_F(MissionMap, EnteredWithAMissionSelectedItFliesToMissionOneFirstThenOnToTheSelection) {
  // The win of 8 opens 9 as well, which is checked once the levels are shown.
  win("Subtract", 8);
  openMapAt("Subtract", 8);
  // Still short of the one second entrance, so neither Start nor the selection may be ready.
  s.advance(0.95);
  EXPECT_FALSE(startArmed());
  EXPECT_NE(levelFrame(8), kSelected);
  s.advance(0.1);
  EXPECT_TRUE(startArmed());
  EXPECT_EQ(levelFrame(8), kSelected);
  EXPECT_EQ(levelFrame(9), kOpen);
  // The move on to mission 8 may already have begun by now, hence the loose tolerance of 2.
  expectAt(kPlaces[0], 2);
  s.advance(1.05);
  expectAt(kPlaces[7]);
}

TEST_F(MissionMap, TheBackToOperationButtonSlidesInWhileAlreadyArmed) {
  openMap("All");
  EXPECT_TRUE(r().PreviousNewMission->hasPress("PreviousNewMissionDown"));
  // Not yet at its resting x of 312, though a press already works.
  EXPECT_NE(r().PreviousNewMission->x, 312);
  s.advance(1.2);
  EXPECT_EQ(r().PreviousNewMission->x, 312);
  EXPECT_EQ(r().PreviousNewMission->alpha, 1);
}

TEST_F(MissionMap, StartFadesTheMenuMusicOverOneSecondAndOnlyThenLeaves) {
  openMap("Addition");
  // Mission 6 is open to a new player, so the test needs no wins.
  s.press("MissionSelector.Level6");
  s.advance(0.2);
  auto voice = r().MyVoice;
  auto music = r().MyMenuMusic;
  int gc = s.platform().gcRequests();
  ASSERT_TRUE(s.press("StartMissionButton"));
  EXPECT_EQ(Scenario::symbolOf(r().MyEffectSound), "Twinkle");
  // Start keeps its handler during the fade, so a second press is possible; the other choices lose
  // theirs.
  EXPECT_TRUE(startArmed());
  EXPECT_FALSE(anyChoiceArmed());
  // Nothing else can be chosen while the music fades.
  EXPECT_FALSE(s.press("MissionSelector.Level1"));
  EXPECT_FALSE(s.press("PreviousBase10B"));
  EXPECT_FALSE(s.press("PreviousNewMission"));
  s.advance(0.5);
  EXPECT_GT(music->volume(), 0);
  EXPECT_LT(music->volume(), 1);
  // The voice fades faster than the music and is nearly silent at half a second.
  EXPECT_LT(voice->volume(), 0.1);
  EXPECT_EQ(r().MyVoice, voice);  // no voice follows the fade
  // 0.95 seconds after the press the map must still be up; the 0.1 that follow carry it past the
  // full second.
  s.advance(0.45);
  EXPECT_EQ(s.frame(), 9);
  EXPECT_TRUE(music->playing());
  s.advance(0.1);
  EXPECT_EQ(s.frame(), 11);
  EXPECT_EQ(s.location(), "MissionIntro");
  EXPECT_FALSE(music->playing());
  EXPECT_EQ(r().MyMissionNumber, 6);
  EXPECT_EQ(r().MyMissionOperator, "Addition");
  EXPECT_EQ(s.platform().gcRequests(), gc + 1);
  expectMapLeft();
  EXPECT_FALSE(r().LabelPrevious);
}

TEST_F(MissionMap, StartPressedTwiceLeavesOnceOneSecondAfterTheSecondPress) {
  // Installed before the map is opened, so the very first entry is counted.
  int& entries = countIntroEntries();
  openMap("Addition");
  auto music = r().MyMenuMusic;
  int gc = s.platform().gcRequests();
  auto twinkles = log.count("Twinkle");
  ASSERT_TRUE(s.press("StartMissionButton"));
  s.advance(0.5);
  double reached = music->volume();
  ASSERT_TRUE(s.press("StartMissionButton"));
  s.frames(1);
  // The new fade takes over from where the first one had got to.
  EXPECT_LE(music->volume(), reached);
  EXPECT_GT(music->volume(), reached - 0.1);
  // More than 1.4 seconds after the first press, so the first fade would long have led on had the
  // second not replaced it.
  s.advance(0.9);
  EXPECT_EQ(s.frame(), 9);
  EXPECT_EQ(entries, 0);
  s.advance(0.1);
  EXPECT_EQ(s.frame(), 11);
  // Time enough for a second exit left over from the first press to show in the counts.
  s.advance(3);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(s.platform().gcRequests(), gc + 1);
  EXPECT_EQ(log.count("Twinkle"), twinkles + 2);
}

TEST_F(MissionMap, StartPressedAgainInTheFadesLastFrameStillWaitsAFullSecond) {
  int& entries = countIntroEntries();
  openMap("Addition");
  auto& platform = s.platform();
  // Taken before the press, while the clock stands at the moment the fade starts.
  auto fadeEnd = platform.clock.now() + platform::secondsToMicros(1);
  ASSERT_TRUE(s.press("StartMissionButton"));
  // Stop just after the last tick before the one on which the first fade would end.
  long long endingTick = platform.tickIndex();
  while (platform.tickTime(endingTick) < fadeEnd) ++endingTick;
  // The search above stops at the first tick at or after the fade's end; one less leaves the fade
  // unfinished with a single tick to go.
  platform.clock.advanceTo(platform.tickTime(endingTick - 1));
  ASSERT_TRUE(s.press("StartMissionButton"));
  // This frame reaches the tick that would have ended the first fade, yet the map must stay.
  s.frames(1);
  EXPECT_EQ(s.frame(), 9);
  s.advance(0.9);
  EXPECT_EQ(entries, 0);
  // Now past one second from the second press, and the intro has been entered once.
  s.advance(0.15);
  EXPECT_EQ(entries, 1);
}

TEST_F(MissionMap, AFocusLossDuringStartsFadeLeavesStartArmedAndAnotherPressLeadsOn) {
  int& entries = countIntroEntries();
  openMap("Subtract");
  ASSERT_TRUE(s.press("StartMissionButton"));
  s.advance(0.5);
  s.loseFocus();
  // Longer than the rest of the fade, so one still running would have left the map.
  s.advance(3);
  EXPECT_EQ(s.frame(), 9);
  s.regainFocus();
  s.advance(3);
  EXPECT_EQ(s.frame(), 9);
  EXPECT_EQ(Scenario::symbolOf(r().MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r().MyMenuMusic->playing());
  // The menu music is back at full volume, not at the level the broken fade had reached.
  EXPECT_EQ(r().MyMenuMusic->volume(), 1);
  EXPECT_TRUE(flasher(r().StartMissionButton)->isPlaying());
  EXPECT_TRUE(startArmed());
  // The choices stay unarmed after the return, so another press of Start is what leads on.
  EXPECT_FALSE(anyChoiceArmed());

  ASSERT_TRUE(s.press("StartMissionButton"));
  s.advance(1.05);
  EXPECT_EQ(s.frame(), 11);
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(r().MyMenuMusic->playing());
}

TEST_F(MissionMap, BothBackButtonsReachTheirScreensWithTheMenuMusicAndTheVoicePlayingOn) {
  struct Case {
    const char* button;
    int frame;
    const char* location;
  } cases[] = {{"PreviousBase10B", 7, "MyFile"}, {"PreviousNewMission", 8, "ChooseOperation"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    openMap("MultiplyDivide");
    auto music = r().MyMenuMusic;
    auto caption = r().LabelPrevious.get();
    // Open without a win, and its long-running voice is the one followed across the change of
    // screen.
    ASSERT_TRUE(s.press("MissionSelector.Level11"));
    auto voice = r().MyVoice;
    int gc = s.platform().gcRequests();
    ASSERT_TRUE(s.press(c.button));
    EXPECT_EQ(s.frame(), c.frame);
    EXPECT_EQ(s.location(), c.location);
    EXPECT_EQ(Scenario::symbolOf(r().MyEffectSound), "Twinkle");
    EXPECT_EQ(s.platform().gcRequests(), gc + 1);
    expectMapLeft();
    // The operation choice places a caption of its own; the map's has gone.
    EXPECT_NE(r().LabelPrevious.get(), caption);
    // Long enough for a fade of music or voice to show, had leaving begun one.
    s.advance(0.6);
    EXPECT_EQ(r().MyMenuMusic, music);
    EXPECT_TRUE(music->playing());
    EXPECT_EQ(music->volume(), 1);
    EXPECT_EQ(Scenario::symbolOf(voice), "Mission11");
    EXPECT_TRUE(voice->playing());
    EXPECT_EQ(voice->volume(), 1);
    // The operation choice is one step short of the dossier, so its own back button finishes the
    // way after its entrance.
    if (s.frame() == 8) {
      s.advance(1.2);
      ASSERT_TRUE(s.press("PreviousBase10"));
    }
  }
}

TEST_F(MissionMap, FocusLostDuringTheEntranceHoldsItAndTheReturnMovesOnToTheSelectedMission) {
  win("Subtract", 8);
  openMapAt("Subtract", 8);
  // Halfway through the entrance, with the map and marker still moving.
  s.advance(0.5);
  s.loseFocus();
  EXPECT_EQ(flasher(r().MapMarker)->currentFrame(), 1);
  EXPECT_FALSE(flasher(r().MapMarker)->isPlaying());
  EXPECT_FALSE(flasher(r().StartMissionButton)->isPlaying());
  // Scale is held along with position, as the entrance changes both.
  double heldMapX = r().TechMap->x, heldScale = r().TechMap->scaleX, heldMarkerY = r().MapMarker->y;
  s.advance(3);
  EXPECT_EQ(r().TechMap->x, heldMapX);
  EXPECT_EQ(r().TechMap->scaleX, heldScale);
  EXPECT_EQ(r().MapMarker->y, heldMarkerY);
  EXPECT_FALSE(startArmed());

  s.regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r().MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r().MyMenuMusic->playing());
  EXPECT_TRUE(flasher(r().MapMarker)->isPlaying());
  EXPECT_TRUE(flasher(r().StartMissionButton)->isPlaying());
  // Adds to the 0.5 seconds before the loss: 0.95 is too early and 1.05 enough. The three seconds
  // away do not count.
  s.advance(0.45);
  EXPECT_FALSE(startArmed());
  s.advance(0.1);
  EXPECT_TRUE(startArmed());
  EXPECT_TRUE(allChoicesArmed());
  EXPECT_EQ(levelFrame(8), kSelected);
  s.advance(1.1);
  expectAt(kPlaces[7]);
  // The return takes up the entrance where it was and does not speak the prompt again.
  EXPECT_EQ(log.count("SelectMission"), 1);
}

TEST_F(MissionMap, FocusLostOnTheArmedMapRestartsTheHighlightsAndMovesTheMapBack) {
  openMap("AddSubtract");
  s.advance(2);
  // Lets the highlights run on a little, so that frame 1 after the loss tells of a reset.
  s.frames(5);
  s.loseFocus();
  EXPECT_EQ(flasher(r().MapMarker)->currentFrame(), 1);
  EXPECT_FALSE(flasher(r().MapMarker)->isPlaying());
  EXPECT_FALSE(flasher(r().StartMissionButton)->isPlaying());
  // Something has pushed the map aside; the return puts it back.
  r().TechMap->x = 0;
  s.advance(2).regainFocus();
  EXPECT_EQ(flasher(r().StartMissionButton)->currentFrame(), 1);
  EXPECT_TRUE(flasher(r().StartMissionButton)->isPlaying());
  EXPECT_TRUE(flasher(r().MapMarker)->isPlaying());
  EXPECT_TRUE(r().MyMenuMusic->playing());
  // The move back takes its time like any other, so the places are checked a second later.
  s.advance(1.1);
  expectAt(kPlaces[0]);
  EXPECT_TRUE(allChoicesArmed());
  EXPECT_EQ(log.count("SelectMission"), 1);
}

TEST_F(MissionMap, PositionMapActsOnlyWhileTheMapIsOnTheDisplay) {
  countIntroEntries();  // an intro whose script has not yet said where the player is
  openMap("Addition");
  s.press("StartMissionButton");
  s.advance(1.1);
  ASSERT_EQ(s.frame(), 11);
  // The frame has changed but the location still names the map, so PositionMap cannot go by the
  // location.
  ASSERT_EQ(s.location(), "ChooseMission");
  s.loseFocus().regainFocus();
  r().PositionMap();
  // Neither the return of focus nor the direct call may have started a move.
  EXPECT_EQ(s.platform().tweens.activeCount(), 0u);
  EXPECT_TRUE(r().MyMenuMusic->playing());

  // A map whose picture is held but no longer shown is not moved either.
  r().gotoAndPlay("Base10");
  openMapAt("Addition", 5);
  s.advance(2.5);
  // Takes the map off the display while the root's TechMap still refers to it, so being held is
  // not the same as being shown.
  r().TechMap->removeFromParent();
  auto tweens = s.platform().tweens.activeCount();
  double markerX = r().MapMarker->x;
  r().PositionMap();
  EXPECT_EQ(s.platform().tweens.activeCount(), tweens);
  // Another mission's row, so that a move could not go unnoticed: the marker's x is 378 for
  // mission 5 and 432 for mission 1.
  r().MyMissionNumber = 1;
  r().PositionMap();
  s.advance(1.1);
  EXPECT_EQ(r().MapMarker->x, markerX);
}

}  // namespace
