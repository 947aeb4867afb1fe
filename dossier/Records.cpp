// The dossier's records view: win counts and training bests of one operation.

#include "dossier/DossierParts.h"

namespace game {

namespace {

// Two places show at most 99 wins, three places a best of at most 999.
constexpr int kMissionPlaces = 2;
constexpr int kSkillPlaces = 3;

// The voice of each operation button, in operation order.
const platform::SoundPtr GameRoot::*const kOperationVoices[] = {
    &GameRoot::MyAdditionSound,
    &GameRoot::MySubtractionSound,
    &GameRoot::MyMultiplicationSound,
    &GameRoot::MyDivisionSound,
    &GameRoot::MyAdditionSubtractionSound,
    &GameRoot::MyMultiplicationDivisionSound,
    &GameRoot::MyAllOperationsSound,
};

// Operations count from 1 here while kOperations counts from 0. There is no range check, so
// callers must pass 1 up to the size of kOperations.
std::string operationButton(int operation) {
  return "Records" + std::string(kOperations[operation - 1]);
}

// The skill name serves twice: as the end of the store key and as the name of the child of
// DossierRecords that shows the value.
struct SkillRecord {
  std::string GameRoot::*field;
  const char* skill;  // also the name of its display
};
// SetEasyRecord, SetMediumRecord and SetHardRecord pick their rows by position, so this order must
// stay.
const SkillRecord kSkillRecords[] = {
    {&GameRoot::MyLevelEasyRecord, "Easy"},
    {&GameRoot::MyLevelMediumRecord, "Medium"},
    {&GameRoot::MyLevelHardRecord, "Hard"},
};

void showSkillRecord(GameRoot& root, const SkillRecord& record) {
  GameRoot::showDigits(partAt(root.DossierRecords, record.skill), root.*record.field);
}

}  // namespace

// Swaps which tab can be pressed, then starts the switch. The gear items stay armed until the
// sequence completes and calls ActivateMyRecords.
void GameRoot::ShowMyRecords(const PressEvent&) {
  voiceChange(MyRecordsSound);
  arm(partAt(DossierAchievmentsNav, "MyGear"), "ShowMyGear",
      [this](const PressEvent& e) { ShowMyGear(e); });
  disarm(partAt(DossierAchievmentsNav, "MyRecords"), "ShowMyRecords");
  // Both switches move the same clips in opposite directions, so an unfinished gear switch must
  // halt before the records switch starts.
  if (myDossierGearSwitchTimeline) myDossierGearSwitchTimeline->pause();
  dossier::startFromBeginning(*this, myDossierRecordsSwitchTimeline,
                              dossier::Sequence::RecordsSwitch);
  if (DossierAchievmentsNav) DossierAchievmentsNav->gotoAndStop(2);
}

// Runs when the records switch completes. The panel is raised after the selector, so it ends up in
// front of it.
void GameRoot::ActivateMyRecords() {
  disarmGearView();
  bringToFront(MyFileRecordsSelector.get());
  bringToFront(DossierRecords.get());
  armOperationButtons();
}

// The button and handler names must match those in disarmOperationButtons, or a button would stay
// armed after the view is left. Each handler captures its operation number by value, as the loop
// variable changes.
void GameRoot::armOperationButtons() {
  for (int operation = 1; operation <= static_cast<int>(kOperations.size()); ++operation) {
    std::string button = operationButton(operation);
    arm(partAt(MyFileRecordsSelector, button), button + "Down",
        [this, operation](const PressEvent&) { RecordsOperationDown(operation); });
  }
}

// Also called when no button has been armed, as when the entrance ends in ActivateMyGear.
void GameRoot::disarmOperationButtons() {
  for (int operation = 1; operation <= static_cast<int>(kOperations.size()); ++operation) {
    std::string button = operationButton(operation);
    disarm(partAt(MyFileRecordsSelector, button), button + "Down");
  }
}

void GameRoot::RecordsOperationDown(int operation) {
  if (operation < 1 || operation > static_cast<int>(kOperations.size())) return;
  voiceChange(this->*kOperationVoices[operation - 1]);
  // Set before the two calls below, since both read it: one for the frame label, the other for the
  // store keys.
  MyHighScoreOperator = kOperations[operation - 1];
  showRecordsOperator();
  LookUpTheRecords();
}

// The selector and both headings carry the same labels, so one string moves all three; for
// Addition it is OperatorAddition.
void GameRoot::showRecordsOperator() {
  std::string label = "Operator" + MyHighScoreOperator;
  for (const auto& clip : {MyFileRecordsSelector.get(), partAt(DossierRecords, "MissionsOperator"),
                           partAt(DossierRecords, "TrainingOperator")})
    goTo(clip, label);
}

void GameRoot::LookUpTheRecords() {
  // A count too large for its places shows as the largest number that fits, and
  // anything that is not a number as zeros.
  std::string prefix = MyPlayerNumber + MyHighScoreOperator;
  // Keys join player, operation and mission: the wins of Player1 in mission 7 of Addition are
  // under Player1Addition7. The fields are filled first because the setters below read only them,
  // not the store.
  for (int mission = 1; mission <= 15; ++mission)
    MyLevelRecord[mission - 1] =
        paddedNumber(getVal(prefix + std::to_string(mission)), kMissionPlaces);
  for (const auto& record : kSkillRecords)
    this->*record.field = paddedNumber(getVal(prefix + record.skill), kSkillPlaces);
  for (int mission = 1; mission <= 15; ++mission) SetMissionRecord(mission);
  SetEasyRecord();
  SetMediumRecord();
  SetHardRecord();
}

// Missions count from 1 and the array from 0; a number outside 1 to 15 is ignored before it can
// index the array.
void GameRoot::SetMissionRecord(int mission) {
  if (mission < 1 || mission > 15) return;
  showDigits(partAt(DossierRecords, "Mission" + std::to_string(mission)),
             MyLevelRecord[mission - 1]);
}

// This and the next two setters show what the last LookUpTheRecords stored, so they must run after
// it to show a new operation.
void GameRoot::SetEasyRecord() {
  showSkillRecord(*this, kSkillRecords[0]);
}
void GameRoot::SetMediumRecord() {
  showSkillRecord(*this, kSkillRecords[1]);
}
void GameRoot::SetHardRecord() {
  showSkillRecord(*this, kSkillRecords[2]);
}

}  // namespace game
