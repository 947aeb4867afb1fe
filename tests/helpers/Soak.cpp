#include "tests/helpers/Soak.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "store/Keys.h"
#include "tests/helpers/DamagedStores.h"

#if defined(__SANITIZE_ADDRESS__)
#define AA_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AA_SOAK_SANITIZED 1
#endif
#endif
#ifdef AA_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace testing_support {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ---- the replay of a run that dies on a signal or a sanitizer report ----

const std::string* gFlightLog = nullptr;

void writeFlightLog() {
  if (!gFlightLog) return;
  const std::string& log = *gFlightLog;
  // Only write(2) here: the process is dying and may be anywhere.
  (void)!::write(STDERR_FILENO, log.data(), log.size());
  (void)!::write(STDERR_FILENO, "\n", 1);
}

#ifndef AA_SOAK_SANITIZED
void onFatalSignal(int signal) {
  static const char kHead[] = "\nsoak: the game died on a signal; the run so far:\n";
  (void)!::write(STDERR_FILENO, kHead, sizeof kHead - 1);
  writeFlightLog();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
#endif

void installCrashReport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#ifdef AA_SOAK_SANITIZED
  __sanitizer_set_death_callback(writeFlightLog);
#else
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, onFatalSignal);
#endif
}

// ---- what the stores may hold ----

bool isTileLabel(const std::string& text) {
  if (text == "LetterSPACE" || text == "LetterBLANK") return true;
  return text.size() == 7 && text.rfind("Letter", 0) == 0 && text[6] >= 'A' && text[6] <= 'Z';
}

std::string nameStoreProblem(const Json& values) {
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot) {
      std::string key = game::nameKey(player, slot);
      auto it = values.find(key);
      if (it == values.end()) return "missing " + key;
      if (!it->is_string() || !isTileLabel(it->get<std::string>()))
        return key + " holds " + it->dump();
    }
  return values.size() == 30 ? "" : "holds " + std::to_string(values.size()) + " keys, not 30";
}

// Between two presses a name fills its slots from slot 1 on, the empty ones after
// it, and never starts with a space. (Halfway through the ten saves of a CLEAR it
// need not, so this is no rule for a saved copy as such.)
std::string nameFormProblem(const Json& values) {
  if (!values.is_object()) return "";
  for (int player = 1; player <= 3; ++player) {
    bool blankSeen = false;
    for (int slot = 1; slot <= 10; ++slot) {
      std::string key = game::nameKey(player, slot);
      std::string label = values.value(key, std::string("LetterBLANK"));
      if (slot == 1 && label == "LetterSPACE") return "FileNames2: " + key + " holds a space";
      if (blankSeen && label != "LetterBLANK") return "FileNames2: a gap before " + key;
      blankSeen = blankSeen || label == "LetterBLANK";
    }
  }
  return "";
}

std::string playerStoreProblem(const Json& values, const std::string& player) {
  for (const auto& suffix : game::playerKeySuffixes()) {
    std::string key = player + suffix;
    auto it = values.find(key);
    if (it == values.end()) return "missing " + key;
    if (!it->is_number_integer()) return key + " holds " + it->dump();
    auto value = it->get<long long>();
    bool gear = suffix == "MyWatch" || suffix == "MyUniform";
    if (gear ? (value < 1 || value > 15) : value < 0) return key + " holds " + it->dump();
  }
  return values.size() == 128 ? "" : "holds " + std::to_string(values.size()) + " keys, not 128";
}

std::string savedValuesProblem(const Json& values, const std::string& store) {
  if (values.is_null()) return "";
  if (values.is_discarded()) return store + " is not a readable store";
  if (values.empty()) return "";
  std::string problem = store == game::kNameStoreName
                            ? nameStoreProblem(values)
                            : playerStoreProblem(values, store.substr(0, 7));
  return problem.empty() ? "" : store + " " + problem;
}

// ---- the running game ----

int clipCount(const platform::Clip& clip) {
  int n = 1;
  for (const auto& child : clip.children()) n += clipCount(*child);
  return n;
}

std::string keptAsideName(const std::string& store) {
  return store + ".json.damaged-1";
}

// Trace lines that only a fault writes: a label, class or sound name built from
// bad state, or a store that could not be read or written, unless it was planted
// unreadable and is said to be kept aside.
std::string faultTraced(const platform::Trace& trace, const PlantedStores& planted) {
  static const std::array<const char*, 5> kFaults = {"Unknown label", "Unknown clip class",
                                                     "Unknown sound", "Store ", "Scene data"};
  auto expected = [&](const std::string& line) {
    for (const auto& [store, bytes] : planted.unreadable)
      if (line == "Store " + store + " was damaged; kept as " + keptAsideName(store)) return true;
    return false;
  };
  for (const auto& line : trace.lines())
    for (const char* fault : kFaults)
      if (line.rfind(fault, 0) == 0 && !expected(line)) return "traced \"" + line + "\"";
  return "";
}

std::string strayFile(const fs::path& folder, const PlantedStores& planted) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    bool store = std::any_of(gameStoreNames().begin(), gameStoreNames().end(),
                             [&](const std::string& s) { return name == s + ".json"; });
    bool keptAside = std::any_of(planted.unreadable.begin(), planted.unreadable.end(),
                                 [&](const auto& p) { return name == keptAsideName(p.first); });
    if (!store && !keptAside) return "a file the game should not have left: " + name;
  }
  return "";
}

// A planted store is judged by what the game may make of it: an unreadable one only
// once the game has put it aside (and then like any other), an edited one only as a
// readable store, whose odd values the game keeps.
bool judgedAsTheGamesOwn(const fs::path& folder, const std::string& store,
                         const PlantedStores& planted) {
  std::error_code ec;
  if (planted.edited.contains(store)) return false;
  return !planted.unreadable.contains(store) ||
         fs::exists(fs::symlink_status(folder / keptAsideName(store), ec));
}

// A store open in the game whose planted unreadable file was not put aside.
std::string unreadableOpened(const fs::path& folder, game::GameRoot& r,
                             const PlantedStores& planted) {
  for (const auto* store : {r.myLocalSOFN.get(), r.myLocalSO.get()}) {
    std::error_code ec;
    if (store && planted.unreadable.contains(store->name()) &&
        !fs::exists(fs::symlink_status(folder / keptAsideName(store->name()), ec)))
      return store->name() + " is open but its unreadable file was not kept aside";
  }
  return "";
}

std::string plantedCopyProblem(const fs::path& folder, SavedCopies& saved, const std::string& store,
                               const PlantedStores& planted) {
  if (judgedAsTheGamesOwn(folder, store, planted)) return saved.problem(store);
  if (planted.edited.contains(store) && saved.values(store).is_discarded())
    return store + " is not a readable store";
  return "";
}

// Every write is saved at once: an open store and its saved copy agree.
std::string unsavedChange(SavedCopies& saved, const platform::StorePtr& store) {
  if (!store) return "";
  const Json& values = saved.values(store->name());
  std::size_t savedSize = values.is_object() ? values.size() : 0;
  if (savedSize != store->entries().size()) return store->name() + " differs from its saved copy";
  for (const auto& [key, value] : store->entries()) {
    auto it = values.find(key);
    if (it == values.end()) return store->name() + ": " + key + " is not saved";
    Json held = std::holds_alternative<std::string>(value) ? Json(std::get<std::string>(value))
                                                           : Json(std::get<std::int32_t>(value));
    if (*it != held)
      return store->name() + ": " + key + " is saved as " + it->dump() + ", held as " + held.dump();
  }
  return "";
}

std::string storeHandleProblem(game::GameRoot& r, const platform::StoreSystem& stores) {
  if (stores.openCount() > 1) return std::to_string(stores.openCount()) + " stores open";
  if (r.myLocalSOFN && r.myLocalSO) return "the name store and a player store open together";
  if (r.myLocalSO && r.myLocalSO->name() != r.MyPlayerNumber + "Data6")
    return "MyPlayerNumber is " + r.MyPlayerNumber + " while " + r.myLocalSO->name() + " is open";
  // Frames 7 to 18 are the screens of a loaded player.
  int frame = r.currentFrame();
  if (frame >= 7 && frame <= 18 && !r.myLocalSO)
    return "frame " + std::to_string(frame) + " with no player store";
  return "";
}

// Leaks show as a display, a tween clock or a mixer that keeps growing.
std::string runawayGrowth(Scenario& s) {
  auto& p = s.platform();
  if (int clips = clipCount(*p.root()); clips > 5000)
    return std::to_string(clips) + " clips on the display";
  if (p.tweens.activeCount() > 2000)
    return std::to_string(p.tweens.activeCount()) + " animations running";
  if (p.sounds.playing().size() > 100)
    return std::to_string(p.sounds.playing().size()) + " sounds playing";
  return "";
}

// The stage point at the middle of a control's picture, where a pointer would press it.
std::pair<double, double> stageMiddle(const platform::Clip& clip) {
  double x = 0, y = 0;
  if (const auto* look = clip.look(); look && look->box) {
    x = look->box->x + look->box->w / 2;
    y = look->box->y + look->box->h / 2;
  }
  for (const platform::Clip* c = &clip; c; c = c->parent()) {
    x = c->x + c->scaleX * x;
    y = c->y + c->scaleY * y;
  }
  return {x, y};
}

void collectPressable(platform::Clip& clip, std::vector<platform::Clip*>& out) {
  if (!clip.visible) return;
  if (clip.hasAnyPress()) out.push_back(&clip);
  for (const auto& child : clip.children()) collectPressable(*child, out);
}

// Presses the shown control armed with `handler` now, if there is one.
void pressArmed(Scenario& s, const std::string& handler, SoakTally& tally) {
  for (auto* clip : pressableControls(*s.platform().root()))
    if (clip->hasPress(handler)) {
      tally.handlers.insert(handler);
      auto [x, y] = stageMiddle(*clip);
      s.platform().press(*clip, x, y);
      return;
    }
}

// A data folder of its own for each run, in memory where the machine has it: the
// soak saves thousands of times, and what it judges is the files, not the disk.
class RunFolder {
 public:
  explicit RunFolder(std::uint64_t seed) {
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path_ = base / ("aa-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(path_, ec);
    fs::create_directories(path_, ec);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string formatted(double value) {
  std::ostringstream out;
  out.precision(4);
  out << value;
  return out.str();
}

}  // namespace

// ---- invariants ----

bool isLocation(const std::string& text) {
  static const std::set<std::string> kLocations = {
      "StartUp",        "FileSelection", "FileLoading",        "MyFile",     "ChooseOperation",
      "ChooseMission",  "MissionIntro",  "PlayingMission",     "MissionWin", "MissionFailed",
      "MissionSuccess", "TrainingRoom",  "TrainingDifficulty", "TrainingRun"};
  return kLocations.contains(text);
}

const std::vector<std::string>& gameStoreNames() {
  static const std::vector<std::string> names = {game::kNameStoreName, "Player1Data6",
                                                 "Player2Data6", "Player3Data6"};
  return names;
}

Json savedValues(const fs::path& folder, const std::string& store) {
  fs::path file = folder / (store + ".json");
  std::error_code ec;
  if (!fs::exists(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") ||
      !doc["values"].is_object())
    return Json(Json::value_t::discarded);
  return doc["values"];
}

std::string storeFileProblem(const fs::path& folder, const std::string& store) {
  return savedValuesProblem(savedValues(folder, store), store);
}

SavedCopies::Copy& SavedCopies::look(const std::string& store) {
  Copy& copy = copies_[store];
  struct stat info {};
  std::array<long long, 6> stamp{};
  if (::stat((folder_ / (store + ".json")).c_str(), &info) == 0)
    stamp = {static_cast<long long>(info.st_ino),
             info.st_size,
             info.st_ctim.tv_sec,
             info.st_ctim.tv_nsec,
             info.st_mtim.tv_sec,
             info.st_mtim.tv_nsec};
  if (!copy.read || copy.stamp != stamp) {
    copy.stamp = stamp;
    copy.read = true;
    copy.values = savedValues(folder_, store);
    copy.problem = savedValuesProblem(copy.values, store);
  }
  return copy;
}

std::string brokenInvariant(Scenario& s, SavedCopies& saved, const PlantedStores& planted) {
  auto& r = s.root();
  if (!isLocation(r.MyLocation)) return "MyLocation is \"" + r.MyLocation + "\"";
  if (r.currentFrame() == 10 || r.currentFrame() == 15)
    return "frame " + std::to_string(r.currentFrame()) + " shown";
  std::string problem = storeHandleProblem(r, s.platform().stores);
  if (problem.empty()) problem = faultTraced(s.platform().trace, planted);
  s.clearTrace();
  if (problem.empty()) problem = strayFile(s.dataFolder(), planted);
  for (const auto& store : gameStoreNames())
    if (problem.empty()) problem = plantedCopyProblem(s.dataFolder(), saved, store, planted);
  if (problem.empty()) problem = unreadableOpened(s.dataFolder(), r, planted);
  if (problem.empty() && judgedAsTheGamesOwn(s.dataFolder(), game::kNameStoreName, planted))
    problem = nameFormProblem(saved.values(game::kNameStoreName));
  if (problem.empty()) problem = unsavedChange(saved, r.myLocalSOFN);
  if (problem.empty()) problem = unsavedChange(saved, r.myLocalSO);
  if (problem.empty()) problem = runawayGrowth(s);
  // Where the game tells the player that progress cannot be saved, no screen has a control.
  if (const auto* notice = s.platform().scenes.find("SaveNotice"); problem.empty() && notice)
    if (std::string under = controlUnder(s, *notice->look->box); !under.empty())
      problem = "the save notice's place covers " + under;
  return problem;
}

namespace {

platform::Clip* controlAt(Scenario& s, double x, double y) {
  for (platform::Clip* c = s.platform().hitTest(x, y); c; c = c->parent())
    if (c->hasAnyPress()) return c;
  return nullptr;
}

}  // namespace

std::string controlUnder(Scenario& s, const platform::Rect& box) {
  // A page that any press anywhere leaves (the portal page) hides nothing under a notice.
  const auto& stage = s.platform().scenes.stage();
  platform::Clip* wholePage = controlAt(s, 0.5, 0.5);
  if (wholePage != controlAt(s, stage.width - 0.5, stage.height - 0.5)) wholePage = nullptr;
  constexpr double kStep = 4;
  for (double y = box.y + 0.5; y < box.y + box.h; y += kStep)
    for (double x = box.x + 0.5; x < box.x + box.w; x += kStep)
      if (platform::Clip* c = controlAt(s, x, y); c && c != wholePage)
        return c->path() + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
  return "";
}

std::string keptAsideProblem(const fs::path& folder, const PlantedStores& planted) {
  for (const auto& [store, bytes] : planted.unreadable) {
    fs::path aside = folder / keptAsideName(store);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(aside, ec))) continue;  // never opened in this run
    bool same = fs::is_directory(aside, ec)
                    ? bytes.empty() && fs::is_directory(aside / "inside", ec)
                    : readBytes(aside) == bytes;
    if (!same) return keptAsideName(store) + " does not hold what was planted";
  }
  return "";
}

std::vector<platform::Clip*> pressableControls(platform::Clip& root) {
  std::vector<platform::Clip*> out;
  collectPressable(root, out);
  return out;
}

bool pressHandler(Scenario& s, const std::string& handler, double seconds) {
  platform::Clip* control = nullptr;
  auto armed = [&] {
    for (auto* clip : pressableControls(*s.platform().root()))
      if (clip->hasPress(handler)) return (control = clip) != nullptr;
    return false;
  };
  if (!s.advanceUntil(armed, seconds)) return false;
  auto [x, y] = stageMiddle(*control);
  return s.platform().press(*control, x, y);
}

// ---- steps ----

std::string SoakStep::describe() const {
  switch (kind) {
    case Kind::PressControl:
      return "press " + control;
    case Kind::TypeAnswer:
      return "clear, type " + digits + " and Enter on the " + control + " keypad";
    case Kind::PressPoint:
      return "press at (" + formatted(x) + ", " + formatted(y) + ")";
    case Kind::LoseFocus:
      return "lose focus";
    case Kind::RegainFocus:
      return "regain focus";
    case Kind::Relaunch:
      return "quit and relaunch";
    case Kind::Advance:
      return "advance " + formatted(seconds) + " s";
  }
  return "";
}

SoakStep SoakRun::choose(Scenario& s) {
  SoakStep step;
  double pick = uniform(0, 1);
  if (!focused_) {
    // Presses may still reach the game while its window is away.
    step.kind = pick < 0.4 ? SoakStep::Kind::RegainFocus : SoakStep::Kind::Advance;
    if (pick >= 0.4 && pick < 0.7 && !chooseAnswer(s, step)) chooseControl(s, step);
  } else if (pick < 0.50) {
    if (!chooseAnswer(s, step)) chooseControl(s, step);
  } else if (pick < 0.58) {
    const auto& stage = s.platform().scenes.stage();
    step.kind = SoakStep::Kind::PressPoint;
    step.x = uniform(0, stage.width);
    step.y = uniform(0, stage.height);
  } else if (pick < 0.64) {
    step.kind = SoakStep::Kind::LoseFocus;
  } else if (pick < 0.65) {
    step.kind = SoakStep::Kind::Relaunch;
  }
  if (step.kind == SoakStep::Kind::Advance) {
    // Mostly a frame or a few, sometimes long enough for a countdown to run out.
    double span = uniform(0, 1);
    double frame = platform::microsToSeconds(s.platform().framePeriod());
    step.seconds = span < 0.40   ? frame
                   : span < 0.65 ? frame * (2 + below(9))
                   : span < 0.85 ? uniform(0.3, 2)
                   : span < 0.95 ? uniform(2, 8)
                                 : uniform(8, 65);
  }
  return step;
}

void SoakRun::chooseControl(Scenario& s, SoakStep& step) {
  auto controls = pressableControls(*s.platform().root());
  // Half the time a curious player: a control whose handler this run has not
  // pressed yet, if any, which carries runs deeper into the game.
  std::vector<platform::Clip*> untried;
  for (auto* clip : controls)
    if (!pressedHandlers_.contains(clip->presses().front().key)) untried.push_back(clip);
  const auto& pool = !untried.empty() && below(2) == 0 ? untried : controls;
  if (pool.empty()) return;
  step.kind = SoakStep::Kind::PressControl;
  step.control = pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))]->path();
}

bool SoakRun::chooseAnswer(Scenario& s, SoakStep& step) {
  // A keypad is a set of controls armed with <prefix>0Down .. <prefix>9Down,
  // <prefix>EnterDown and perhaps <prefix>ClearDown; the answers are those of the
  // two doors.
  std::string prefix;
  for (auto* clip : pressableControls(*s.platform().root()))
    for (const auto& handler : clip->presses())
      if (handler.key.ends_with("EnterDown"))
        prefix = handler.key.substr(0, handler.key.size() - 9);
  if (prefix.empty() || uniform(0, 1) < 0.5) return false;
  const std::string& answer = below(2) ? s.root().MyProblemA : s.root().MyProblemB;
  if (answer.empty()) return false;
  step.kind = SoakStep::Kind::TypeAnswer;
  step.control = prefix;
  step.digits = answer;
  return true;
}

void SoakRun::perform(Scenario& s, const SoakStep& step, SoakTally& tally) {
  auto& p = s.platform();
  switch (step.kind) {
    case SoakStep::Kind::PressControl: {
      auto clip = p.root()->find(step.control);
      if (!clip) break;
      for (const auto& handler : clip->presses()) {
        tally.handlers.insert(handler.key);
        pressedHandlers_.insert(handler.key);
      }
      auto [x, y] = stageMiddle(*clip);
      p.press(*clip, x, y);
      break;
    }
    case SoakStep::Kind::TypeAnswer:
      // Whatever was typed before goes first, where the keypad has a Clear key.
      pressArmed(s, step.control + "ClearDown", tally);
      for (char digit : step.digits) pressArmed(s, step.control + digit + "Down", tally);
      pressArmed(s, step.control + "EnterDown", tally);
      break;
    case SoakStep::Kind::PressPoint:
      if (auto* hit = p.hitTest(step.x, step.y))
        for (auto* c = hit; c; c = c->parent())
          if (c->hasAnyPress()) {
            for (const auto& handler : c->presses()) tally.handlers.insert(handler.key);
            break;
          }
      p.pressAt(step.x, step.y);
      break;
    case SoakStep::Kind::LoseFocus:
      s.loseFocus();
      focused_ = false;
      break;
    case SoakStep::Kind::RegainFocus:
      s.regainFocus();
      focused_ = true;
      break;
    case SoakStep::Kind::Relaunch:
      s.relaunch();
      focused_ = true;
      break;
    case SoakStep::Kind::Advance:
      s.advance(step.seconds);
      break;
  }
}

// A third of the runs starts on a fresh machine; the others on stores a player
// could have left: names of every length, and records from none to everything won.
void SoakRun::prefillStores(const fs::path& folder) {
  int kind = static_cast<int>(seed_ % 3);
  if (kind == 0) return;
  platform::Trace quiet;
  platform::StoreSystem stores(folder, quiet);
  if (auto names = stores.open(game::kNameStoreName)) {
    for (int player = 1; player <= 3; ++player) {
      int length = below(11);
      for (int slot = 1; slot <= 10; ++slot) {
        int symbol = below(slot == 1 ? 26 : 27);
        std::string label = slot > length  ? "BLANK"
                            : symbol == 26 ? "SPACE"
                                           : std::string(1, char('A' + symbol));
        names->set(game::nameKey(player, slot), "Letter" + label);
      }
    }
    names->flush();
  }
  bool everything = kind == 2;
  for (int player = 1; player <= 3; ++player) {
    if (below(3) == 0) continue;
    std::string prefix = "Player" + std::to_string(player);
    auto store = stores.open(prefix + "Data6");
    if (!store) continue;
    for (const auto& suffix : game::playerKeySuffixes()) {
      bool gear = suffix == "MyWatch" || suffix == "MyUniform";
      bool best =
          suffix.ends_with("Easy") || suffix.ends_with("Medium") || suffix.ends_with("Hard");
      // With everything won every item is unlocked, so any watch and uniform may be worn.
      int value = gear   ? (everything ? 1 + below(15) : 1)
                  : best ? (everything ? 25 + below(20) : below(30))
                         : (everything ? 1 + below(3) : below(4) / 3);
      store->set(prefix + suffix, value);
    }
    store->flush();
  }
}

namespace {

// A case written for player 1, under the prefix of the store it goes into.
Entries asStoreOf(const std::string& store, Entries entries) {
  for (auto& [key, value] : entries)
    if (store != game::kNameStoreName && key.rfind("Player1", 0) == 0)
      key.replace(0, 7, store.substr(0, 7));
  return entries;
}

Entries defaultsOf(const std::string& store) {
  return store == game::kNameStoreName ? defaultNames() : asStoreOf(store, defaultPlayer1());
}

}  // namespace

// One run in four: the cases of the damaged-store tests, on any of the four stores.
void SoakRun::plantOutsideStores(const fs::path& folder) {
  planted_ = {};
  if (seed_ % 4 != 3) return;
  for (int count = 1 + below(2); count > 0; --count) {
    const std::string& store = gameStoreNames()[static_cast<std::size_t>(below(4))];
    if (planted_.unreadable.contains(store) || planted_.edited.contains(store)) continue;
    if (below(2) == 0)
      plantUnreadable(folder, store);
    else
      plantEdited(folder, store);
  }
}

void SoakRun::plantUnreadable(const fs::path& folder, const std::string& store) {
  const fs::path file = folder / (store + ".json");
  std::error_code ec;
  // The damage is made from a well saved copy: the prefilled one, or the defaults.
  if (!fs::exists(file, ec)) saveStore(folder, store, defaultsOf(store));
  const auto& damage = pick(unreadableStores());
  std::string bytes = damage.directory ? "" : damage.bytes(readBytes(file));
  fs::remove(file, ec);
  if (damage.directory)
    fs::create_directories(file / "inside", ec);
  else
    writeBytes(file, bytes);
  planted_.unreadable[store] = bytes;
  note("  planted " + store + ": " + damage.what);
}

void SoakRun::plantEdited(const fs::path& folder, const std::string& store) {
  std::string what;
  Entries values;
  if (store == game::kNameStoreName) {
    const auto& edit = pick(editedNameStores());
    what = edit.what;
    values = edit.values;
  } else {
    const auto& edit = pick(editedPlayerStores());
    what = edit.what;
    values = asStoreOf(store, edit.values);
  }
  std::error_code ec;
  fs::remove(folder / (store + ".json"), ec);
  saveStore(folder, store, values);
  planted_.edited.insert(store);
  note("  planted " + store + ", edited: " + what);
}

void SoakRun::note(const std::string& line) {
  log_ += line + "\n";
}

bool SoakRun::play(SoakTally& tally) {
  installCrashReport();
  gFlightLog = &log_;
  log_.clear();
  note("soak seed " + std::to_string(seed_) + " (replay: AA_SOAK_SEED=" + std::to_string(seed_) +
       " game_tests --gtest_filter='Soak.*')");
  RunFolder folder(seed_);
  Scenario s(folder.path(), seed_);
  prefillStores(s.dataFolder());
  plantOutsideStores(s.dataFolder());
  s.launch();
  ++tally.runs;
  tally.runsOnPlantedStores += !planted_.unreadable.empty() || !planted_.edited.empty();
  SavedCopies saved(s.dataFolder());
  failure_ = brokenInvariant(s, saved, planted_);
  for (int i = 1; i <= steps_ && failure_.empty(); ++i) {
    SoakStep step = choose(s);
    note("  " + std::to_string(i) + " [" + s.location() + "] " + step.describe());
    bool away = !focused_;
    perform(s, step, tally);
    tally.pressesWhileAway +=
        away && step.kind != SoakStep::Kind::Advance && step.kind != SoakStep::Kind::RegainFocus;
    ++tally.steps;
    tally.locations.insert(s.location());
    failure_ = brokenInvariant(s, saved, planted_);
  }
  if (failure_.empty()) failure_ = keptAsideProblem(s.dataFolder(), planted_);
  gFlightLog = nullptr;
  if (!failure_.empty()) note("  broken after the last step, on " + s.location() + ": " + failure_);
  return failure_.empty();
}

std::string SoakRun::replay() const {
  return log_;
}

SoakBudget SoakBudget::fromEnvironment(double defaultSeconds) {
  SoakBudget budget;
  budget.seconds = defaultSeconds;
  if (const char* text = std::getenv("AA_SOAK_SECONDS"); text && *text)
    budget.seconds = std::atof(text);
  if (const char* text = std::getenv("AA_SOAK_SEED"); text && *text)
    budget.onlySeed = std::strtoull(text, nullptr, 10);
  return budget;
}

}  // namespace testing_support
