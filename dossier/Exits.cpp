// The dossier's three ways out: a new mission, training, and back to the file
// selection through the name plate.

#include "dossier/DossierParts.h"

namespace game {

namespace {

// The dossier's clips, in the order an exit removes them.
PlacedClip GameRoot::*const kRemovalOrder[] = {
    &GameRoot::DossierUniformSheet,   &GameRoot::DossierGearSheet,
    &GameRoot::DossierTypeofGear,     &GameRoot::DossierMyFile,
    &GameRoot::WelcomeTitle,          &GameRoot::DossierAchievmentsNav,
    &GameRoot::MyFileRecordsSelector, &GameRoot::DossierRightColumn,
    &GameRoot::DossierRecords,
};

}  // namespace

void GameRoot::tearDownDossier() {
  freezeAnimations();
  disarm(partAt(DossierRightColumn, "PrimaryNewMissionButton"), "PrimaryMissionLaunch");
  disarm(partAt(DossierRightColumn, "PrimaryTrainingButton"), "PrimaryTrainingLaunch");
  disarm(DossierMyFile, "MyFileBackDown");
  disarm(partAt(DossierAchievmentsNav, "MyRecords"), "ShowMyRecords");
  disarm(partAt(DossierAchievmentsNav, "MyGear"), "ShowMyGear");
  disarmOperationButtons();
  disarmGearView();
  for (auto clip : kRemovalOrder) removePlaced(this->*clip);
}

void GameRoot::PrimaryMissionLaunch(const PressEvent&) {
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  tearDownDossier();
  collectGarbage();
  play();
}

void GameRoot::PrimaryTrainingLaunch(const PressEvent&) {
  fadeOut(MyVoice, 0.5);
  playEffect(MyTwinkleSound);
  tearDownDossier();
  collectGarbage();
  gotoAndStop("TrainingRoom");
}

void GameRoot::MyFileBackDown(const PressEvent&) {
  fadeOut(MyVoice, 0.5);
  tearDownDossier();
  myLocalSO.reset();
  collectGarbage();
  playEffect(MyTwinkleSound);
  // Started after the freeze, so it runs: the file selection has no music.
  fadeOut(MyMenuMusic, 0.5, [this] { stopMenuSoundonChange(); });
  gotoAndPlay("ChooseFile");
}

void GameRoot::stopMenuSoundonChange() {
  if (MyMenuMusic) MyMenuMusic->stop();
}

}  // namespace game
