// Pulling the plug mid-save: a child program runs the real game and saves in a
// burst (name clears and letters, erases, gear changes, win counts) until it is
// killed with SIGKILL at a random moment, again and again on the same data folder.
// Every store found afterwards must be whole and hold one of the states the
// child was saving: the last one it finished, or the one it had begun.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "tests/helpers/Soak.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing_support::gameStoreNames;
using testing_support::savedValues;
using testing_support::storeFileProblem;

constexpr double kBudgetSeconds = 3;
constexpr int kAtLeastKills = 10;

// What the child's log says each store may hold now.
struct SaveLog {
  std::map<std::string, Json> done;     // the state of the last finished save
  std::map<std::string, Json> pending;  // a save begun and not finished
  bool ready = false;
  std::string wrong;  // a store the game held differently from what it saved
};

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SaveLog readSaveLog(const fs::path& file, const std::map<std::string, Json>& before) {
  SaveLog log;
  log.done = before;
  std::string text = readAll(file);
  // A line cut short by the kill is not there at all: the child writes each in one go.
  text.erase(text.find_last_of('\n') + 1);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string verb, store;
    words >> verb >> store;
    if (verb == "ready") log.ready = true;
    if (verb == "wrong") log.wrong = store;
    if (verb == "will") {
      std::string state;
      std::getline(words >> std::ws, state);
      log.pending[store] = Json::parse(state);
    }
    if (verb == "done") {
      log.done[store] = log.pending[store];
      log.pending.erase(store);
    }
  }
  return log;
}

// Key order is not part of a store's state.
bool sameState(const Json& a, const Json& b) {
  return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

std::map<std::string, Json> savedStates(const fs::path& folder) {
  std::map<std::string, Json> states;
  for (const auto& store : gameStoreNames()) states[store] = savedValues(folder, store);
  return states;
}

// Only the stores and, after a kill mid-save, the temporary file of one of them.
std::string strayFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    bool known = false;
    for (const auto& store : gameStoreNames())
      known = known || name == store + ".json" || name == store + ".json.tmp";
    if (!known) return name;
  }
  return "";
}

pid_t spawnSaver(const fs::path& folder, std::uint64_t seed, const fs::path& log) {
  std::vector<std::string> args = {AA_BINARY_DIR "/game_saver_main", folder.string(),
                                   std::to_string(seed), log.string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

bool waitUntilReady(const fs::path& log, pid_t pid) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    if (readAll(log).find("ready\n") != std::string::npos) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return false;
}

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("aa-crash-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "data");
  }
  ~TempFolder() { fs::remove_all(path_); }
  fs::path data() const { return path_ / "data"; }
  fs::path log() const { return path_ / "saver.log"; }

 private:
  fs::path path_;
};

TEST(CrashSafety, AKillAtAnyMomentOfASaveLeavesEveryStoreWholeAndAsSaved) {
  TempFolder folder;
  std::mt19937_64 random(20240611);
  int kills = 0, killsMidSave = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kBudgetSeconds);
  while (kills < kAtLeastKills || std::chrono::steady_clock::now() < until) {
    auto before = savedStates(folder.data());
    pid_t pid = spawnSaver(folder.data(), random(), folder.log());
    ASSERT_GT(pid, 0) << "could not start " << AA_BINARY_DIR "/game_saver_main";
    // Now and then during start-up, where a first start writes the default names;
    // mostly somewhere in the burst.
    bool duringStartUp = random() % 4 == 0;
    bool ready = duringStartUp || waitUntilReady(folder.log(), pid);
    std::this_thread::sleep_for(
        std::chrono::microseconds(random() % (duringStartUp ? 80000 : 15000)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(ready) << "the saver never got going:\n" << readAll(folder.log());
    ++kills;
    ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0)
        << "the saver failed, status " << status;

    SaveLog log = readSaveLog(folder.log(), before);
    ASSERT_EQ(log.wrong, "") << "the game held another state than it saved";
    killsMidSave += !log.pending.empty();
    for (const auto& store : gameStoreNames()) {
      SCOPED_TRACE("kill " + std::to_string(kills) + ", store " + store);
      ASSERT_EQ(storeFileProblem(folder.data(), store), "");
      Json found = savedValues(folder.data(), store);
      bool asDone = sameState(found, log.done[store]);
      bool asPending = log.pending.contains(store) && sameState(found, log.pending[store]);
      ASSERT_TRUE(asDone || asPending)
          << "found " << found.dump() << "\nlast saved " << log.done[store].dump();
    }
    ASSERT_EQ(strayFile(folder.data()), "");
  }
  std::cout << "crash safety: " << kills << " kills, " << killsMidSave << " of them mid-save\n";
  EXPECT_GT(killsMidSave, 0) << "no kill landed during a save";

  // The game that starts next finds nothing damaged.
  testing_support::Scenario s(folder.data(), 1);
  s.launch().advance(3);
  for (const auto& line : s.platform().trace.lines())
    EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
  EXPECT_TRUE(s.root().myLocalSOFN && s.root().myLocalSOFN->size() == 30);
}

}  // namespace
