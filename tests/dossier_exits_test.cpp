// The dossier's three exits, from each phase of the screen, and its row of the
// focus rules.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/helpers/DossierVisit.h"

using namespace testing_support;

namespace {

// The order matches the field list in the exit test, which checks that the root's own pointers are
// emptied as well. A clip added here needs its field added there, or a pointer left set after an
// exit goes unnoticed.
const char* const kDossierClips[] = {
    "DossierUniformSheet",   "DossierGearSheet",   "DossierTypeofGear",
    "DossierMyFile",         "WelcomeTitle",       "DossierAchievmentsNav",
    "MyFileRecordsSelector", "DossierRightColumn", "DossierRecords"};

// Every control of the dossier, whether armed or not at this moment.
std::vector<platform::ClipPtr> dossierControls(Scenario& s) {
  // Seven fixed controls, seven operation buttons and fifteen buttons on each sheet make 44 paths.
  std::vector<std::string> paths = {"DossierRightColumn.PrimaryNewMissionButton",
                                    "DossierRightColumn.PrimaryTrainingButton",
                                    "DossierMyFile",
                                    "DossierAchievmentsNav.MyRecords",
                                    "DossierAchievmentsNav.MyGear",
                                    "DossierTypeofGear.MyWatches",
                                    "DossierTypeofGear.MyUniforms"};
  for (const char* op :
       {"Addition", "Subtract", "Multiply", "Divide", "AddSubtract", "MultiplyDivide", "All"})
    paths.push_back(std::string("MyFileRecordsSelector.Records") + op);
  for (int n = 1; n <= 15; ++n) {
    paths.push_back("DossierGearSheet.WatchButton" + std::to_string(n));
    paths.push_back("DossierUniformSheet.UniformButton" + std::to_string(n));
  }
  std::vector<platform::ClipPtr> controls;
  for (const auto& p : paths) {
    auto clip = s.root().find(p);
    // The function returns a value, so a fatal assertion cannot be used here. A path that finds
    // nothing is reported by name and left out, which lets callers dereference every pointer they
    // get.
    EXPECT_TRUE(clip) << p;
    if (clip) controls.push_back(clip);
  }
  // Callers must collect these before they press an exit. Afterwards the clips are off the root
  // and a path no longer leads to them, while the pointers held here still do.
  return controls;
}

// One row per way out. The frame and location are what the game must show 0.3 s after the press,
// and closesTheFile picks which set of store and music checks applies.
struct Exit {
  const char* name;
  const char* control;
  int frame;
  const char* location;
  bool closesTheFile;
};
const Exit kExits[] = {
    {"NewMission", "DossierRightColumn.PrimaryNewMissionButton", 8, "ChooseOperation", false},
    {"Training", "DossierRightColumn.PrimaryTrainingButton", 16, "TrainingRoom", false},
    {"NamePlate", "DossierMyFile", 5, "FileSelection", true},
};

// Brings the dossier into a phase and starts a voice the exit must leave playing.
struct Phase {
  // The name becomes part of the generated test name, so it must be unique and hold only letters,
  // digits or underscores. The test also compares it with "Entrance", so renaming that row changes
  // which branch runs.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work on the
  // scenario alone.
  void (*reach)(Scenario&);
};
const Phase kPhases[] = {
    {"Entrance", [](Scenario& s) { s.advance(0.1); }},
    {"GearViewOnWatches",
     [](Scenario& s) {
       // The Watches tab does not answer until the entrance has ended, so this wait has to come
       // before the press.
       s.advance(0.5);
       s.press("DossierTypeofGear.MyWatches");
       s.advance(0.5);
       // Watch 7 is still locked for this player: it would need mission 15 of MultiplyDivide
       // (offset 2 + index 5). Pressing it therefore plays the ItemLocked voice, and that is the
       // voice the test needs running.
       s.press("DossierGearSheet.WatchButton7");
     }},
    {"SwitchingToRecords",
     [](Scenario& s) {
       s.advance(0.5);
       s.press("DossierAchievmentsNav.MyRecords");
       // Stops inside the switch: the records view is still unarmed 0.5 s after the tab press and
       // armed by 0.9 s, so at 0.3 s the clips are moving when the exit comes.
       s.advance(0.3);
     }},
    {"RecordsView",
     [](Scenario& s) {
       s.advance(0.5);
       s.press("DossierAchievmentsNav.MyRecords");
       s.advance(1);
       s.press("MyFileRecordsSelector.RecordsDivide");
     }},
};

// Three exits combined with four phases give twelve tests.
class DossierExit : public ::testing::TestWithParam<std::tuple<Exit, Phase>> {};

TEST_P(DossierExit, LeavesNothingArmedOrPlacedAndReachesItsScreen) {
  const auto& [exit, phase] = GetParam();
  Scenario s;
  s.launch();
  loadPlayer(s);
  phase.reach(s);
  // Gathered before the exit so that the same clips can be examined once they have left the
  // screen.
  auto controls = dossierControls(s);
  auto voice = s.root().MyVoice;
  auto music = s.root().MyMenuMusic;
  // Each phase must have left a voice playing, or the volume check near the end would prove
  // nothing.
  ASSERT_TRUE(voice && voice->playing());
  double voiceVolume = voice->volume();
  int gcBefore = s.platform().gcRequests();

  // The result is kept instead of asserted at once, because one combination is expected to be
  // refused.
  bool pressed = s.press(exit.control);
  if (std::string(phase.name) == "Entrance" && exit.closesTheFile) {
    // The name plate is armed only when the entrance ends.
    EXPECT_FALSE(pressed);
    // With the press refused there was no exit, so none of the checks below apply. The two buttons
    // of the right column are armed from the start, and their rows go on even in the entrance
    // phase.
    return;
  }
  ASSERT_TRUE(pressed);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyEffectSound), "Twinkle");
  EXPECT_GT(s.platform().gcRequests(), gcBefore);
  // Removal from the root's children and clearing of the root's fields are separate effects. A
  // clip can be gone from the screen while a field still holds it, so both are checked.
  for (const char* name : kDossierClips) EXPECT_FALSE(s.root().child(name)) << name;
  auto& r = s.root();
  for (const auto* field : {&r.DossierUniformSheet, &r.DossierGearSheet, &r.DossierTypeofGear,
                            &r.DossierMyFile, &r.WelcomeTitle, &r.DossierAchievmentsNav,
                            &r.MyFileRecordsSelector, &r.DossierRightColumn, &r.DossierRecords})
    EXPECT_FALSE(*field) << field->name();

  s.advance(0.3);
  EXPECT_EQ(s.frame(), exit.frame);
  EXPECT_EQ(s.location(), exit.location);
  // Nothing the dossier was still animating completes and arms anything.
  s.advance(1);
  // Uses the pointers taken before the press. A switch or entrance that went on after the exit
  // would arm some of these clips again during the last second.
  for (const auto& control : controls) EXPECT_FALSE(control->hasAnyPress()) << control->path();
  // The voice's fade was frozen with the rest: it went on at its volume.
  EXPECT_DOUBLE_EQ(voice->volume(), voiceVolume);
  // Leaving by the name plate lets go of the player's store and opens the one with the names. The
  // other two exits keep the player's store open for the next screen.
  if (exit.closesTheFile) {
    EXPECT_FALSE(r.myLocalSO);
    EXPECT_TRUE(r.myLocalSOFN);
    EXPECT_FALSE(music->playing());
  } else {
    EXPECT_TRUE(r.myLocalSO);
    // The same sound object must still be there and playing, which shows that the music ran
    // through the exit and was not started anew.
    EXPECT_EQ(r.MyMenuMusic, music);
    EXPECT_TRUE(music->playing());
  }
  EXPECT_EQ(r.MyPlayerNumber, "Player1");
}

INSTANTIATE_TEST_SUITE_P(EveryExitFromEveryPhase, DossierExit,
                         ::testing::Combine(::testing::ValuesIn(kExits),
                                            ::testing::ValuesIn(kPhases)),
                         [](const auto& info) {
                           // Gives names such as NewMissionFromEntrance. The test framework
                           // rejects names that repeat or that hold spaces or punctuation.
                           return std::string(std::get<0>(info.param).name) + "From" +
                                  std::get<1>(info.param).name;
                         });

TEST(DossierExits, TheNamePlateFadesTheMenuMusicOutAndStopsIt) {
  Scenario s;
  openDossier(s);
  auto music = s.root().MyMenuMusic;
  ASSERT_TRUE(s.press("DossierMyFile"));
  // Looks in the middle of the fade: still playing, but below full volume. After another 0.35 s,
  // 0.6 s in all, the sound must have stopped and not merely be silent.
  s.advance(0.25);
  EXPECT_TRUE(music->playing());
  EXPECT_LT(music->volume(), 1.0);
  s.advance(0.35);
  EXPECT_FALSE(music->playing());
}

TEST(DossierExits, TheNamePlateReturnsToAMenuThatShowsTheNamesOnDisk) {
  Scenario s;
  openDossier(s);
  // Names changed on disk while the dossier was open.
  nlohmann::ordered_json names;
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot)
      names["Player" + std::to_string(player) + "Letter" + std::to_string(slot)] =
          slot == 1 ? "LetterQ" : "LetterBLANK";
  // Written after the dossier opened and before the press, so LetterQ can only show up if the exit
  // leads to a fresh read of the names from disk.
  writeStoreFile(s, "FileNames2", names);
  ASSERT_TRUE(s.press("DossierMyFile"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "FileSelection"; }, 1));
  ASSERT_TRUE(s.root().myLocalSOFN);
  EXPECT_EQ(s.root().getValFN("Player2Letter1"), "LetterQ");
  EXPECT_FALSE(s.root().myLocalSO);
  s.advance(3);
  // The menu's own tiles, once the menu shows them.
  if (auto tile = s.root().find("MainBackground.Player2Button.Letter1")) {
    EXPECT_EQ(tile->currentLabel(), "LetterQ");
  }
}

TEST(DossierExits, ComingBackMakesTheDossierAfreshAndArmsItAgain) {
  Scenario s;
  openDossier(s);
  auto oldColumn = s.root().DossierRightColumn.get();
  // Leaves the first visit in the records view. The later checks that the operation buttons are
  // unarmed and the Gear tab is marked then show that a new visit does not take over the old view.
  s.press("DossierAchievmentsNav.MyRecords");
  s.advance(1);
  revisitDossier(s);
  ASSERT_TRUE(s.root().DossierRightColumn);
  EXPECT_NE(s.root().DossierRightColumn.get(), oldColumn);
  for (const char* name : kDossierClips) EXPECT_TRUE(s.root().child(name)) << name;
  EXPECT_TRUE(armed(s, "DossierRightColumn.PrimaryNewMissionButton", "PrimaryMissionLaunch"));
  EXPECT_TRUE(armed(s, "DossierAchievmentsNav.MyRecords", "ShowMyRecords"));
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_FALSE(armed(s, "MyFileRecordsSelector.RecordsAddition", "RecordsAdditionDown"));
  EXPECT_EQ(frameOf(s, "DossierAchievmentsNav.MyGear"), 1);
  // Only one exit's worth of clips: the earlier visit left nothing behind.
  int columns = 0;
  // Each comparison adds 0 or 1, so the sum counts the children with that name. A lookup by name
  // could not tell one column from two.
  for (const auto& child : s.root().children()) columns += child->name() == "DossierRightColumn";
  EXPECT_EQ(columns, 1);
}

platform::ClipPtr flasher(Scenario& s) {
  return s.root().find("DossierRightColumn.Flasher");
}

bool menuMusicPlaying(Scenario& s) {
  // Goes through the platform's playing sounds instead of asking MyMenuMusic, so a track that
  // plays on after the field was replaced or cleared is still found.
  for (const auto& p : s.platform().sounds.playing())
    if (p->sound() && p->sound()->symbol() == "MenuTrack") return true;
  return false;
}

TEST(DossierFocus, TheHighlightHoldsWhileAwayAndTheMenuMusicStartsAgainOnReturn) {
  Scenario s;
  openDossier(s);
  ASSERT_TRUE(flasher(s) && flasher(s)->isPlaying());
  auto before = s.root().MyMenuMusic;
  // The highlight runs for 0.3 s first. On return it must stand on frame 1 again, so regaining
  // focus restarts it and does not resume it from the frame held while away.
  s.advance(0.3).loseFocus();
  EXPECT_FALSE(flasher(s)->isPlaying());
  EXPECT_FALSE(menuMusicPlaying(s));
  int heldAt = flasher(s)->currentFrame();
  s.advance(1);
  EXPECT_EQ(flasher(s)->currentFrame(), heldAt);
  s.regainFocus();
  EXPECT_TRUE(s.traced("Activation"));
  // A different object at position 0 with 99 plays means the track was begun again from its start,
  // not continued.
  EXPECT_NE(s.root().MyMenuMusic, before);
  EXPECT_EQ(Scenario::symbolOf(s.root().MyMenuMusic), "MenuTrack");
  EXPECT_DOUBLE_EQ(s.root().MyMenuMusic->position(), 0);
  EXPECT_EQ(s.root().MyMenuMusic->plays(), 99);
  EXPECT_TRUE(flasher(s)->isPlaying());
  EXPECT_EQ(flasher(s)->currentFrame(), 1);
}

TEST(DossierFocus, TheEntranceAndSwitchesRunOnWhileAway) {
  Scenario s;
  s.launch();
  loadPlayer(s);
  // Focus goes before the entrance ends, so the arming checked below has to happen while the game
  // is away.
  s.loseFocus();
  s.advance(0.5);
  EXPECT_TRUE(armed(s, "DossierTypeofGear.MyWatches", "DisplayWatchChoices"));
  EXPECT_TRUE(armed(s, "DossierMyFile", "MyFileBackDown"));
}

TEST(DossierFocus, AFocusChangeRightAfterAnExitTouchesNoRemovedClip) {
  struct Case {
    const char* control;
    bool musicOnReturn;
  } cases[] = {{"DossierRightColumn.PrimaryNewMissionButton", true},
               // The file is closed: the file selection, which has no music, stays silent.
               {"DossierMyFile", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    Scenario s;
    openDossier(s);
    ASSERT_TRUE(s.press(c.control));
    // The press alone does not change the location; that takes time to advance. The focus change
    // on the next line therefore falls after the clips are removed and before the next screen is
    // reached.
    ASSERT_EQ(s.location(), "MyFile");
    s.loseFocus().regainFocus();
    EXPECT_EQ(menuMusicPlaying(s), c.musicOnReturn);
    s.advance(1);
    EXPECT_NE(s.location(), "MyFile");
    EXPECT_EQ(menuMusicPlaying(s), c.musicOnReturn);
  }
}

}  // namespace
