/*
 * Builds the keys of the name and player stores and the values an empty store starts with, each
 * list made once on its first call and then handed out by reference for GameRoot to walk.
 */
#include "store/Keys.h"

#include "shell/Types.h"

namespace game {

std::string nameKey(int player, int slot) {
  return "Player" + std::to_string(player) + "Letter" + std::to_string(slot);
}

const std::vector<std::string>& playerKeySuffixes() {
  static const std::vector<std::string> suffixes = [] {
    // 2 + 7 × 3 + 7 × 15 gives the 128 suffixes, such as AdditionEasy and Addition15.
    std::vector<std::string> s{"MyWatch", "MyUniform"};
    for (auto op : kOperations)
      for (auto skill : kSkills) s.push_back(std::string(op) + std::string(skill));
    for (auto op : kOperations)
      for (int mission = 1; mission <= 15; ++mission) s.push_back(std::string(op) + std::to_string(mission));
    return s;
  }();
  return suffixes;
}

int defaultOfSuffix(const std::string& suffix) { return suffix == "MyWatch" || suffix == "MyUniform" ? 1 : 0; }

const std::vector<std::string>& defaultNameTiles() {
  static const std::vector<std::string> tiles{"LetterP", "LetterL",     "LetterA",     "LetterY",     "LetterE",
                                              "LetterR", "LetterBLANK", "LetterBLANK", "LetterBLANK", "LetterBLANK"};
  return tiles;
}

}  // namespace game
