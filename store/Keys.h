#pragma once
// The keys of the two stores.

#include <string>
#include <vector>

namespace game {

inline const char* const kNameStoreName = "FileNames2";

// "Player<P>Letter<K>"
std::string nameKey(int player, int slot);
// The 128 suffixes of a player store, in the order a new store creates them.
const std::vector<std::string>& playerKeySuffixes();
// MyWatch and MyUniform default to 1, everything else to 0.
int defaultOfSuffix(const std::string& suffix);
// The default name PLAYER as tile labels, slot 1 to 10.
const std::vector<std::string>& defaultNameTiles();

}  // namespace game
