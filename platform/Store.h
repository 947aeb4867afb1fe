#pragma once
// The per-user persistent key-value store. One file per store name in the data
// folder; every flush replaces the file atomically, so a crash at any instant
// leaves either the old or the new contents. A file that cannot be read is moved
// aside (never overwritten) and the store opens empty; so does a file larger than
// the size cap, which a real store (a few kilobytes) never comes near.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Trace.h"

namespace platform {

using StoreValue = std::variant<std::string, std::int32_t>;

// Why a save failed, in the few words the player is told.
enum class SaveFailure { DiskFull, ReadOnly, NoPermission, NoFolder, TooLarge, DamagedFile, NotLocked, DiskError };
// The word naming each (the label of the notice that tells the player).
const char* nameOf(SaveFailure failure);
SaveFailure saveFailureOf(int error);

class StoreSystem;

class Store {
 public:
  std::size_t size() const { return entries_.size(); }
  std::optional<StoreValue> get(const std::string& key) const;
  std::optional<std::string> getText(const std::string& key) const;
  std::optional<std::int32_t> getInt(const std::string& key) const;
  // New keys keep the order in which they were first set.
  void set(const std::string& key, StoreValue value);
  // Saves the whole store at once. False (with a trace line) when the save failed;
  // the previous file is then left as it was.
  bool flush();
  // Removes every key and deletes the saved copy.
  bool clear();
  const std::string& name() const { return name_; }
  const std::vector<std::pair<std::string, StoreValue>>& entries() const { return entries_; }

 private:
  friend class StoreSystem;
  Store(StoreSystem& system, std::string name) : system_(&system), name_(std::move(name)) {}
  StoreSystem* system_;
  std::string name_;
  std::vector<std::pair<std::string, StoreValue>> entries_;
  std::unordered_map<std::string, std::size_t> positions_;  // key -> place in entries_
};

using StorePtr = std::shared_ptr<Store>;

class StoreSystem {
 public:
  // Files larger than this are not read, and saves that would make one fail.
  static constexpr std::size_t kFileCap = 1 << 20;

  // An empty folder stands for none: every store opens empty and every save fails.
  StoreSystem(std::filesystem::path folder, Trace& trace);

  // Opens (or returns the already open) store of that name. Names are plain letters
  // and digits; any other name is refused with a trace line and yields nullptr.
  StorePtr open(const std::string& name);
  static bool validName(const std::string& name);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileOf(const std::string& name) const;
  // Number of stores some handle still holds open.
  std::size_t openCount() const;

  // Asked before each write into the folder: empty to go on, else why not (the
  // save then fails as NotLocked, and nothing is written).
  void guardWrites(std::function<std::optional<std::string>()> refusal) { refusal_ = std::move(refusal); }
  // Called after each save that failed.
  void onSaveFailure(std::function<void(SaveFailure)> listener) { onFailure_ = std::move(listener); }

  // The user's data folder for this game, by the XDG base directory rules:
  // $XDG_DATA_HOME/agent-arithmetic when that is absolute, else
  // $HOME/.local/share/agent-arithmetic, else the same below the home the password
  // database gives the user. Never the working folder: nullopt when none is found.
  static std::optional<std::filesystem::path> defaultFolder();
  // The same rules on given values; nullptr for a variable not set or no entry.
  static std::optional<std::filesystem::path> folderFrom(const char* xdgDataHome, const char* home,
                                                         const char* passwordHome);

 private:
  friend class Store;
  void load(Store& store);
  bool save(const Store& store);
  bool erase(const Store& store);
  bool failed(const Store& store, SaveFailure why, const std::string& words);
  std::optional<std::string> writeRefusal() const;
  std::filesystem::path folder_;
  std::function<std::optional<std::string>()> refusal_;
  std::function<void(SaveFailure)> onFailure_;
  Trace& trace_;
  std::map<std::string, std::weak_ptr<Store>> open_;
  // Stores whose unreadable file could not be moved aside: never written over.
  std::set<std::string> damaged_;
};

}  // namespace platform
