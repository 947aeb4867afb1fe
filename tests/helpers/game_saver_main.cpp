// A child program for the crash-safety test: runs the real game headless on the
// data folder it is given and saves in a burst the way players do (the name
// keyboard's CLEAR and letters, the erase, gear changes, win counts and training
// bests) until it is killed. Before each save it logs the whole state the store is
// about to hold, and after it that the save is done, so whoever kills it knows
// the two states each saved copy may hold at that moment.
//
//   game_saver_main <data folder> <seed> <log file> [saves]

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/Platform.h"
#include "shell/GameRoot.h"
#include "shell/Types.h"
#include "store/Keys.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kWrongState = 3;
constexpr int kNoStart = 4;

// One line per write(2), so a kill never leaves half of a line behind a whole one.
class Log {
 public:
  explicit Log(const std::string& file)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644)) {}
  ~Log() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void line(std::string text) {
    text += '\n';
    (void)!::write(fd_, text.data(), text.size());
  }

 private:
  int fd_;
};

// A store's keys and values as an object; null for a store that holds nothing.
Json valuesOf(const platform::StorePtr& store) {
  if (!store || store->size() == 0) return nullptr;
  Json values = Json::object();
  for (const auto& [key, value] : store->entries()) {
    if (const auto* text = std::get_if<std::string>(&value))
      values[key] = *text;
    else
      values[key] = std::get<std::int32_t>(value);
  }
  return values;
}

Json defaultNames() {
  Json values = Json::object();
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot)
      values[game::nameKey(player, slot)] = game::defaultNameTiles()[slot - 1];
  return values;
}

Json defaultPlayer(const std::string& player) {
  Json values = Json::object();
  for (const auto& suffix : game::playerKeySuffixes())
    values[player + suffix] = game::defaultOfSuffix(suffix);
  return values;
}

class Saver {
 public:
  Saver(platform::Platform& platform, Log& log, std::uint64_t seed, long long saves)
      : platform_(platform), log_(log), random_(seed), savesLeft_(saves) {}

  int run() {
    for (const auto& store : {std::string(game::kNameStoreName), std::string("Player1Data6"),
                              std::string("Player2Data6"), std::string("Player3Data6")})
      held_[store] = valuesOf(platform_.stores.open(store));
    if (!start()) return kNoStart;
    log_.line("ready");
    while (savesLeft_ > 0) {
      namePhase();
      playerPhase(1 + below(3));
    }
    log_.line("finished");
    return 0;
  }

 private:
  // Launches the game and runs its start-up until the name store is open.
  bool start() {
    auto launch = [&] {
      root_ = game::launchGame(platform_);
      auto limit = platform_.clock.now() + platform::secondsToMicros(10);
      while (!root_->myLocalSOFN && platform_.clock.now() < limit) platform_.advanceFrames(1);
    };
    if (held_[game::kNameStoreName].is_null())
      save(game::kNameStoreName, defaultNames(), launch);
    else
      launch();
    return root_ && root_->myLocalSOFN;
  }

  // Logs the state a store is about to hold, saves, checks the game now holds it.
  void save(const std::string& store, const Json& next, const std::function<void()>& operation) {
    log_.line("will " + store + " " + next.dump());
    operation();
    if (valuesOf(platform_.stores.open(store)) != next) {
      log_.line("wrong " + store);
      std::exit(kWrongState);
    }
    log_.line("done " + store);
    held_[store] = next;
    --savesLeft_;
  }

  void setName(int player, int slot, const std::string& label) {
    std::string key = game::nameKey(player, slot);
    Json next = held_[game::kNameStoreName];
    next[key] = label;
    save(game::kNameStoreName, next, [&] { root_->setValFN(key, label); });
  }

  // The keyboard: CLEAR empties all ten slots, one save each, then letters fill them.
  void spellName(int player) {
    for (int slot = 1; slot <= 10; ++slot) setName(player, slot, "LetterBLANK");
    int length = 1 + below(10);
    for (int slot = 1; slot <= length; ++slot)
      setName(player, slot, std::string("Letter") + char('A' + below(26)));
  }

  // The erase: the player's store goes, then the name PLAYER comes back.
  void erasePlayer(int player) {
    std::string store = "Player" + std::to_string(player) + "Data6";
    root_->MyPlayerNumber = "Player" + std::to_string(player);
    save(store, nullptr, [&] { root_->clearPlayerStore(); });
    for (int slot = 1; slot <= 10; ++slot)
      setName(player, slot, game::defaultNameTiles()[slot - 1]);
  }

  void namePhase() {
    int player = 1 + below(3);
    below(4) == 0 ? erasePlayer(player) : spellName(player);
  }

  void playerPhase(int number) {
    std::string player = "Player" + std::to_string(number);
    std::string store = player + "Data6";
    root_->myLocalSOFN.reset();
    root_->MyPlayerNumber = player;
    if (held_[store].is_null())
      save(store, defaultPlayer(player), [&] { root_->openPlayerStore(); });
    else
      root_->openPlayerStore();
    for (int n = 4 + below(16); n > 0 && savesLeft_ > 0; --n) changeRecord(player, store);
    root_->myLocalSO.reset();
    root_->openNameStore();
  }

  // A gear choice (setVal) or one more win or training point (addVal).
  void changeRecord(const std::string& player, const std::string& store) {
    Json next = held_[store];
    int kind = below(3);
    if (kind == 0) {
      std::string key = player + (below(2) ? "MyWatch" : "MyUniform");
      int item = 1 + below(15);
      next[key] = item;
      save(store, next, [&] { root_->setVal(key, item); });
      return;
    }
    auto operation = std::string(game::kOperations[static_cast<std::size_t>(below(7))]);
    std::string key = player + operation +
                      (kind == 1 ? std::to_string(1 + below(15))
                                 : std::string(game::kSkills[static_cast<std::size_t>(below(3))]));
    next[key] = next[key].get<int>() + 1;
    save(store, next, [&] { root_->addVal(key); });
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  platform::Platform& platform_;
  Log& log_;
  std::mt19937_64 random_;
  long long savesLeft_;
  game::GameRootPtr root_;
  std::map<std::string, Json> held_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  Log log(argv[3]);
  if (!log.ok()) return 2;
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = argv[1];
  options.seed = std::strtoull(argv[2], nullptr, 10);
  long long saves = argc > 4 ? std::atoll(argv[4]) : 1'000'000;
  platform::Platform platform(options);
  return Saver(platform, log, options.seed, saves).run();
}
