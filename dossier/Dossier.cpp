// The dossier's frame (7): its entry, its three sequences, its tab pairs and its
// row of the focus rules.

#include <span>

#include "dossier/DossierParts.h"

namespace game {

namespace dossier {

namespace {

// One step of a sequence. The clip is named by a pointer to member, so the tables can be constants
// and the clip itself is looked up on the root when the sequence is built. With withPrevious the
// step runs beside the one before it instead of after it.
struct Move {
  PlacedClip GameRoot::*clip;
  Place to;
  bool withPrevious = false;
};

// The entrance brings in the gear view's tabs and the uniform sheet.
const Move kEntrance[] = {
    {&GameRoot::DossierTypeofGear, kGearTabsShown},
    {&GameRoot::DossierUniformSheet, kSheetShown},
};
// Four steps of 0.2 seconds, one after another, so the gear view is ready after 0.8 seconds. The
// watch sheet has no step because ShowMyGear makes only the uniform sheet visible.
const Move kGearSwitch[] = {
    {&GameRoot::MyFileRecordsSelector, kSelectorAway},
    {&GameRoot::DossierRecords, kPanelAway},
    {&GameRoot::DossierTypeofGear, kGearTabsShown},
    {&GameRoot::DossierUniformSheet, kSheetShown},
};
// Either sheet may be the one on show, so both leave together; the five moves therefore take four
// steps, 0.8 seconds.
const Move kRecordsSwitch[] = {
    {&GameRoot::DossierGearSheet, kSheetAway},
    {&GameRoot::DossierUniformSheet, kSheetAway, true},
    {&GameRoot::DossierTypeofGear, kGearTabsAway},
    {&GameRoot::DossierRecords, kPanelShown},
    {&GameRoot::MyFileRecordsSelector, kSelectorShown},
};

// The completion arms the view that has just come in, so its buttons answer only once the last
// step has ended.
struct SequenceRow {
  std::span<const Move> moves;
  void (GameRoot::*completion)();
};

// The enum value is the index, so the rows must keep the order of Sequence's enumerators, and a
// new enumerator needs its row at the same position.
const SequenceRow& rowOf(Sequence which) {
  static const SequenceRow kRows[] = {
      {kEntrance, &GameRoot::ActivateMyGear},
      {kGearSwitch, &GameRoot::ActivateMyGear},
      {kRecordsSwitch, &GameRoot::ActivateMyRecords},
  };
  return kRows[static_cast<int>(which)];
}

// On frame 1 of a tab pair the first tile is marked, on frame 2 the second.
struct TabPair {
  const char* className;
  const char* markedOnFrame1;
  const char* markedOnFrame2;
};
const TabPair kTabPairs[] = {
    {"DossierAchievementsNav_61", "MyGear", "MyRecords"},
    {"DossierTypeofGear_49", "MyUniforms", "MyWatches"},
};

// The tiles count the other way round from the pair: frame 1 of a tile is its marked look, frame 2
// its plain one. The stop holds the pair on the frame that ran this script.
void markTile(platform::Clip& pair, const char* marked, const char* other) {
  if (auto tile = pair.child(marked)) tile->gotoAndStop(1);
  if (auto tile = pair.child(other)) tile->gotoAndStop(2);
  pair.stop();
}

}  // namespace

platform::TweenSpec stepTo(const ClipPtr& clip, Place place) {
  using platform::Prop;
  return tweenTo(clip, 0.2, {{Prop::X, place.x}, {Prop::Y, place.y}, {Prop::Alpha, place.alpha}},
                 platform::Ease::CubicInOut);
}

// Clips are resolved here, once, so the clips of a view must be placed before its sequence is
// built. The completion keeps a reference to the root, which must outlive the sequence.
platform::SequencePtr buildSequence(GameRoot& root, Sequence which, bool paused) {
  const auto& row = rowOf(which);
  auto sequence = root.platform().tweens.sequence(paused);
  for (const auto& move : row.moves) {
    auto step = stepTo((root.*move.clip).get(), move.to);
    move.withPrevious ? sequence->together(std::move(step)) : sequence->then(std::move(step));
  }
  sequence->onComplete([&root, completion = row.completion] { (root.*completion)(); });
  return sequence;
}

void startFromBeginning(GameRoot& root, platform::SequencePtr& field, Sequence which) {
  // Cancelled while the field still refers to it; after the next line the old run could no longer
  // be reached through this field.
  if (field) field->cancel();
  field = buildSequence(root, which, false);
}

}  // namespace dossier

void GameRoot::initDossier() {
  for (const auto& pair : dossier::kTabPairs)
    platform().setBehaviour(pair.className, [pair](platform::Clip& clip) {
      // Each script gets its own copy of the pair. Sending DossierAchievmentsNav to frame 2, for
      // instance, marks MyRecords and unmarks MyGear.
      clip.setFrameScript(
          1, [&clip, pair] { dossier::markTile(clip, pair.markedOnFrame1, pair.markedOnFrame2); });
      clip.setFrameScript(
          2, [&clip, pair] { dossier::markTile(clip, pair.markedOnFrame2, pair.markedOnFrame1); });
    });

  // The row carries the same name that enterDossier stores in MyLocation.
  addFocusRow("MyFile", {[this] {
                           if (auto flasher = partAt(DossierRightColumn, "Flasher"))
                             flasher->stop();
                         },
                         [this] {
                           // Once the name plate has closed the file the music stays off:
                           // the file selection has none.
                           if (myLocalSO) resumeMenuMusic(MyMenuTrackSound);
                           if (auto flasher = partAt(DossierRightColumn, "Flasher"))
                             flasher->gotoAndPlay(1);
                         }});
}

void GameRoot::enterDossier() {
  using dossier::Sequence;
  MyLocation = "MyFile";
  // The gear view is the one shown first, so only the records tab is armed here; ShowMyRecords
  // arms the way back.
  arm(partAt(DossierAchievmentsNav, "MyRecords"), "ShowMyRecords",
      [this](const PressEvent& e) { ShowMyRecords(e); });
  // All three are built paused and only the entrance is resumed. A tab press replaces its switch
  // sequence through startFromBeginning.
  myDossierTimeline = dossier::buildSequence(*this, Sequence::Entrance, true);
  myDossierGearSwitchTimeline = dossier::buildSequence(*this, Sequence::GearSwitch, true);
  myDossierRecordsSwitchTimeline = dossier::buildSequence(*this, Sequence::RecordsSwitch, true);
  myDossierTimeline->resume();
  UpdateWatchDisplay();
  UpdateUniformDisplay();
  arm(partAt(DossierRightColumn, "PrimaryNewMissionButton"), "PrimaryMissionLaunch",
      [this](const PressEvent& e) { PrimaryMissionLaunch(e); });
  arm(partAt(DossierRightColumn, "PrimaryTrainingButton"), "PrimaryTrainingLaunch",
      [this](const PressEvent& e) { PrimaryTrainingLaunch(e); });
  // The records panel is filled while it is still away, so it already holds the current
  // operation's figures when it slides in.
  showRecordsOperator();
  LookUpTheRecords();
  stop();
}

}  // namespace game
