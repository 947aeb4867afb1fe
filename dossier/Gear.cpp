// The dossier's gear view: fifteen watches and fifteen uniforms, which of them
// are unlocked, which are worn, and the choice of the worn ones.

#include "dossier/DossierParts.h"

namespace game {

using GearKind = GameRoot::GearKind;

namespace {

// Frames of an item button.
constexpr int kAvailable = 1;
constexpr int kWorn = 2;
constexpr int kLocked = 3;
constexpr int kItems = 15;

struct GearRow {
  const char* item;       // "Watch": buttons WatchButton<N>, handlers GearWatchButton<N>Down
  const char* keySuffix;  // the player store key of the worn item
  PlacedClip GameRoot::*sheet;
  const char* wornPicture;  // in the right column, frame N shows item N
  const char* tab;          // in DossierTypeofGear
  const char* tabHandler;
  int markFrame;  // the frame of DossierTypeofGear that marks this kind's tab
};

const GearRow& rowOf(GearKind kind) {
  static const GearRow kRows[] = {
      {"Watch", "MyWatch", &GameRoot::DossierGearSheet, "DossierAgentWatches", "MyWatches",
       "DisplayWatchChoices", 2},
      {"Uniform", "MyUniform", &GameRoot::DossierUniformSheet, "DossierAgentUniform", "MyUniforms",
       "DisplayUniformChoices", 1},
  };
  return kRows[kind == GearKind::Watch ? 0 : 1];
}

GearKind otherKind(GearKind kind) {
  return kind == GearKind::Watch ? GearKind::Uniform : GearKind::Watch;
}

std::string buttonName(GearKind kind, int item) {
  return rowOf(kind).item + std::string("Button") + std::to_string(item);
}

std::string handlerName(GearKind kind, int item) {
  return "Gear" + buttonName(kind, item) + "Down";
}

// Items 2 to 8 and items 9 to 15 are two blocks of one item per operation, in
// operation order; each block opens with a win of one mission or with all three
// training bests above 24.
struct UnlockRule {
  const char* mission;  // nothing: the three bests must each be above 24
};
const UnlockRule& ruleOf(GearKind kind, int block) {
  static const UnlockRule kWatchRules[] = {{"15"}, {nullptr}};
  static const UnlockRule kUniformRules[] = {{"5"}, {"10"}};
  return kind == GearKind::Watch ? kWatchRules[block] : kUniformRules[block];
}

}  // namespace

bool GameRoot::gearUnlocked(GearKind kind, int item) const {
  if (item == 1) return true;
  if (item < 2 || item > kItems) return false;
  const auto& rule = ruleOf(kind, (item - 2) / 7);
  std::string prefix = MyPlayerNumber + std::string(kOperations[(item - 2) % 7]);
  // A missing or non-numeric value compares as false: the item stays locked.
  if (rule.mission) {
    auto wins = getVal(prefix + rule.mission);
    return wins && *wins > 0;
  }
  for (auto skill : kSkills) {
    auto best = getVal(prefix + std::string(skill));
    if (!best || *best <= 24) return false;
  }
  return true;
}

void GameRoot::ShowMyGear(const PressEvent&) {
  voiceChange(MyGearSound);
  arm(partAt(DossierAchievmentsNav, "MyRecords"), "ShowMyRecords",
      [this](const PressEvent& e) { ShowMyRecords(e); });
  disarm(partAt(DossierAchievmentsNav, "MyGear"), "ShowMyGear");
  // The gear view always comes back on the uniforms, and only one sheet is ever shown.
  showGearSheet(GearKind::Uniform);
  if (myDossierRecordsSwitchTimeline) myDossierRecordsSwitchTimeline->pause();
  dossier::startFromBeginning(*this, myDossierGearSwitchTimeline, dossier::Sequence::GearSwitch);
  if (DossierAchievmentsNav) DossierAchievmentsNav->gotoAndStop(1);
  if (DossierTypeofGear) DossierTypeofGear->gotoAndStop(rowOf(GearKind::Uniform).markFrame);
}

void GameRoot::ActivateMyGear() {
  disarmOperationButtons();
  bringToFront(DossierGearSheet.get());
  bringToFront(DossierUniformSheet.get());
  bringToFront(DossierTypeofGear.get());
  arm(partAt(DossierTypeofGear, "MyWatches"), "DisplayWatchChoices",
      [this](const PressEvent& e) { DisplayWatchChoices(e); });
  armGearItems();
  showName(DossierMyFile.get(), MyLetter);
  arm(DossierMyFile, "MyFileBackDown", [this](const PressEvent& e) { MyFileBackDown(e); });
}

void GameRoot::armGearItems() {
  for (auto kind : {GearKind::Watch, GearKind::Uniform})
    for (int item = 1; item <= kItems; ++item)
      arm(partAt(this->*rowOf(kind).sheet, buttonName(kind, item)), handlerName(kind, item),
          [this, kind, item](const PressEvent&) { GearButtonDown(kind, item); });
}

void GameRoot::disarmGearView() {
  for (auto kind : {GearKind::Watch, GearKind::Uniform}) {
    const auto& row = rowOf(kind);
    disarm(partAt(DossierTypeofGear, row.tab), row.tabHandler);
    for (int item = 1; item <= kItems; ++item)
      disarm(partAt(this->*row.sheet, buttonName(kind, item)), handlerName(kind, item));
  }
}

namespace {

// A tab press: its own tab gives way to the other one, its sheet comes in.
void chooseSheet(GameRoot& root, GearKind kind) {
  const auto& mine = rowOf(kind);
  const auto& other = rowOf(otherKind(kind));
  root.playEffect(root.MyChirpSound);
  auto otherTab = partAt(root.DossierTypeofGear, other.tab);
  if (kind == GearKind::Watch)
    root.arm(otherTab, other.tabHandler,
             [&root](const PressEvent& e) { root.DisplayUniformChoices(e); });
  else
    root.arm(otherTab, other.tabHandler,
             [&root](const PressEvent& e) { root.DisplayWatchChoices(e); });
  root.disarm(partAt(root.DossierTypeofGear, mine.tab), mine.tabHandler);
  if (root.DossierTypeofGear) root.DossierTypeofGear->gotoAndStop(mine.markFrame);
  auto sequence = root.platform().tweens.sequence();
  sequence->then(dossier::stepTo((root.*other.sheet).get(), dossier::kSheetAway));
  sequence->then(dossier::stepTo((root.*mine.sheet).get(), dossier::kSheetShown));
  // The tab pressed decides which sheet is shown, so the tab marked and the sheet
  // shown agree even when both tabs were left armed by an interrupted switch.
  root.showGearSheet(kind);
}

}  // namespace

void GameRoot::DisplayWatchChoices(const PressEvent&) {
  chooseSheet(*this, GearKind::Watch);
}
void GameRoot::DisplayUniformChoices(const PressEvent&) {
  chooseSheet(*this, GearKind::Uniform);
}

void GameRoot::showGearSheet(GearKind kind) {
  // A sheet that is not shown is neither drawn nor pressed.
  if (DossierGearSheet) DossierGearSheet->visible = kind == GearKind::Watch;
  if (DossierUniformSheet) DossierUniformSheet->visible = kind == GearKind::Uniform;
}

void GameRoot::UpdateWatchDisplay() {
  updateGearDisplay(GearKind::Watch);
}
void GameRoot::UpdateUniformDisplay() {
  updateGearDisplay(GearKind::Uniform);
}

void GameRoot::updateGearDisplay(GearKind kind) {
  const auto& row = rowOf(kind);
  const auto& sheet = this->*row.sheet;
  for (int item = 1; item <= kItems; ++item)
    if (auto button = partAt(sheet, buttonName(kind, item)))
      button->gotoAndStop(gearUnlocked(kind, item) ? kAvailable : kLocked);
  // A worn number that is missing or outside 1 to 15 shows as item 1.
  int worn = gearNumber(getVal(MyPlayerNumber + row.keySuffix));
  if (auto button = partAt(sheet, buttonName(kind, worn))) button->gotoAndStop(kWorn);
  if (auto picture = partAt(DossierRightColumn, row.wornPicture)) picture->gotoAndStop(worn);
}

void GameRoot::GearButtonDown(GearKind kind, int item) {
  if (!gearUnlocked(kind, item)) {
    voiceChange(MyItemLockedSound);
    return;
  }
  setVal(MyPlayerNumber + rowOf(kind).keySuffix, item);
  playEffect(MyChirpSound);
  updateGearDisplay(kind);
}

}  // namespace game
