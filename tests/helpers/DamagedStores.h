#pragma once
// Store files the game did not write, as a player's machine may hold them: files it
// cannot read (damaged, of another shape, too large, a directory) and readable ones
// edited by hand with values the game never writes, with what the game must show
// for them. Shared by the damaged-store tests and the soak.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace testing_support {

using Entries = std::vector<std::pair<std::string, platform::StoreValue>>;

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// The 30 default names and the 128 defaults of player 1, in the order the game makes them.
Entries defaultNames();
Entries defaultPlayer1();
// `entries` with each change written over its key, or added after them.
Entries withValues(Entries entries, const Entries& changes);
// Saves a store exactly as the game saves one, with the game not running.
bool saveStore(const std::filesystem::path& folder, const std::string& name,
               const Entries& entries);
// The ten tile labels of a name; '_' is an empty slot.
std::vector<std::string> tilesOf(const std::string& name);

struct Unreadable {
  const char* what;
  std::function<std::string(const std::string& saved)> bytes;  // from a well saved copy
  bool directory = false;
};

inline void PrintTo(const Unreadable& damage, std::ostream* out) {
  *out << damage.what;
}
// Every kind of file the game cannot read.
const std::vector<Unreadable>& unreadableStores();

struct EditedNames {
  const char* what;
  Entries values;  // the whole name store
  std::vector<std::string> shown[3];
};

inline void PrintTo(const EditedNames& edit, std::ostream* out) {
  *out << edit.what;
}
// Hand-edited name stores, each with the three names shown on the menu.
const std::vector<EditedNames>& editedNameStores();

struct EditedPlayer {
  const char* what;
  Entries values;  // the whole store of player 1
  int watchShown, uniformShown;
};

inline void PrintTo(const EditedPlayer& edit, std::ostream* out) {
  *out << edit.what;
}
// Hand-edited stores of player 1, each with the watch and uniform shown.
const std::vector<EditedPlayer>& editedPlayerStores();

}  // namespace testing_support
