// The settings page: opens over the menu, asks before erasing a player's file,
// and speaks a warning that must end before Yes can be pressed.

#include <filesystem>

#include "players/PlayersLayout.h"
#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

std::string resetButtonName(int player) {
  return "ResetPlayer" + std::to_string(player);
}
std::string eraseHandler(int player) {
  return "ErasePlayer" + std::to_string(player);
}

// Frame 2 of a Reset button shows it selected; 0 selects none.
void selectResetButton(const ClipPtr& page, int selected) {
  if (!page) return;
  for (int player = 1; player <= 3; ++player)
    if (auto button = page->child(resetButtonName(player)))
      button->gotoAndStop(player == selected ? 2 : 1);
}

void deactivateYes(GameRoot& root) {
  auto yes = root.settingsPart("ResetYes");
  root.disarm(yes, "ProceedWithErase");
  if (yes) yes->gotoAndStop(1);
}

}  // namespace

void GameRoot::ActivateSettings(const PressEvent&) {
  playEffect(MyTwinkleSound);
  disarmMenuControls();
  if (SettingsPage) SettingsPage->x = kSettingsShownX;
  arm(settingsPart("CloseButton"), "SettingsClose",
      [this](const PressEvent& e) { SettingsClose(e); });
  for (int player = 1; player <= 3; ++player)
    arm(settingsPart(resetButtonName(player)), eraseHandler(player),
        [this, player](const PressEvent& e) { ErasePlayer(player, e); });
  arm(settingsPart("ResetNo"), "CancelErase", [this](const PressEvent& e) { CancelErase(e); });
}

void GameRoot::SettingsClose(const PressEvent&) {
  playEffect(MyTwinkleSound);
  disarm(settingsPart("CloseButton"), "SettingsClose");
  for (int player = 1; player <= 3; ++player)
    disarm(settingsPart(resetButtonName(player)), eraseHandler(player));
  disarm(settingsPart("ResetNo"), "CancelErase");
  if (SettingsPage) SettingsPage->x = kSettingsParkedX;
  armMenuControls();
}

void GameRoot::ErasePlayer(int player, const PressEvent&) {
  playEffect(MyChirpSound);
  deactivateYes(*this);
  EraseQuestion question{++MyEraseQuestion, SettingsPage.get()};
  fadeOut(MyVoice, 0.5, [this, question] { restartWarning(question); });
  selectResetButton(SettingsPage.get(), player);
  if (SettingsPage) showConfirmation(*SettingsPage, true);
  MyPlayerNumber = playerName(player);
  MyEraseTarget = player;
}

void GameRoot::restartWarning(const EraseQuestion& question) {
  if (!isOpenQuestion(question)) return;
  if (auto yes = settingsPart("ResetYes")) yes->gotoAndStop(1);
  stopVoice();
  startInto(MyVoice, MyFileWarningSound);
  if (MyVoice) MyVoice->onComplete([this, question] { onWarningComplete(question); });
}

void GameRoot::onWarningComplete(const EraseQuestion& question) {
  // A warning that outlived its question, or its page, changes nothing.
  if (!isOpenQuestion(question)) return;
  auto yes = settingsPart("ResetYes");
  if (!yes) return;
  yes->gotoAndStop(2);
  arm(yes, "ProceedWithErase", [this](const PressEvent& e) { ProceedWithErase(e); });
}

void GameRoot::CancelErase(const PressEvent&) {
  playEffect(MyChirpSound);
  // Takes over a Reset press's fade still running, so no warning follows.
  fadeAndStopVoice();
  selectResetButton(SettingsPage.get(), 0);
  if (SettingsPage) showConfirmation(*SettingsPage, false);
  deactivateYes(*this);
  ++MyEraseQuestion;
  MyEraseTarget = 0;
}

void GameRoot::ProceedWithErase(const PressEvent&) {
  playEffect(MyChirpSound);
  deactivateYes(*this);
  if (SettingsPage) showConfirmation(*SettingsPage, false);
  selectResetButton(SettingsPage.get(), 0);
  int player = MyEraseTarget;
  ++MyEraseQuestion;
  MyEraseTarget = 0;
  if (player < 1 || player > 3) return;  // Yes is armed only while a player is selected
  MyPlayerNumber = playerName(player);
  std::string storeName = MyPlayerNumber + "Data6";
  clearPlayerStore();
  std::error_code ec;
  if (std::filesystem::exists(platform().stores.fileOf(storeName), ec) || ec) {
    // The player's file is still on disk: nothing may say it was erased.
    platform().trace.line("Erasing " + storeName + " failed: its saved copy could not be deleted");
    playEffect(MyBeepWrongSound);
    return;
  }
  restoreDefaultName(player);
  platform().trace.line("Deleted" + storeName);
  startInto(MyVoice, MyFileEraseSound);
}

ClipPtr GameRoot::settingsPart(const std::string& name) const {
  return childOf(SettingsPage, name);
}

bool GameRoot::isOpenQuestion(const EraseQuestion& question) const {
  return question.number == MyEraseQuestion && SettingsPage &&
         question.page.lock() == SettingsPage.get();
}

}  // namespace game
