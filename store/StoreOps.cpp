// The five store operations of GameRoot and the opening of the two stores.

#include "shell/GameRoot.h"
#include "store/Keys.h"

namespace game {

void GameRoot::setValFN(const std::string& key, const std::string& value) {
  if (!myLocalSOFN) return;
  myLocalSOFN->set(key, value);
  myLocalSOFN->flush();
}

std::optional<std::string> GameRoot::getValFN(const std::string& key) const {
  if (!myLocalSOFN) return std::nullopt;
  auto value = myLocalSOFN->get(key);
  if (!value) return std::nullopt;
  // Names are texts; a number here was not written by the game.
  if (auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;
}

void GameRoot::setVal(const std::string& key, Whole value) {
  if (!myLocalSO) return;
  myLocalSO->set(key, value);
  platform().trace.line(key + " set to " + std::to_string(value));
  myLocalSO->flush();
}

void GameRoot::addVal(const std::string& key) {
  if (!myLocalSO) return;
  // A key with no number counts from 0.
  myLocalSO->set(key, wrapAdd(getVal(key).value_or(0), 1));
  platform().trace.line(key + " increased ");
  myLocalSO->flush();
}

std::optional<Whole> GameRoot::getVal(const std::string& key) const {
  if (!myLocalSO) return std::nullopt;
  return myLocalSO->getInt(key);
}

void GameRoot::openNameStore() {
  myLocalSOFN = platform().stores.open(kNameStoreName);
  if (!myLocalSOFN || myLocalSOFN->size() != 0) return;
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot)
      myLocalSOFN->set(nameKey(player, slot), defaultNameTiles()[slot - 1]);
  myLocalSOFN->flush();
}

void GameRoot::openPlayerStore() {
  myLocalSO = platform().stores.open(MyPlayerNumber + "Data6");
  if (!myLocalSO || myLocalSO->size() != 0) return;
  std::string digit = MyPlayerNumber.substr(MyPlayerNumber.size() - 1);
  platform().trace.line("Created Player " + digit + " Data");
  for (const auto& suffix : playerKeySuffixes()) myLocalSO->set(MyPlayerNumber + suffix, defaultOfSuffix(suffix));
  myLocalSO->flush();
}

void GameRoot::clearPlayerStore() {
  // A handle of the erase's own: let go when this returns.
  auto store = platform().stores.open(MyPlayerNumber + "Data6");
  if (store) store->clear();
}

std::string GameRoot::storedTile(int player, int slot) const { return tileLabel(getValFN(nameKey(player, slot))); }

}  // namespace game
