/*
 * Owns one platform and the game root launched on it, and drives both for the tests. A constructor
 * builds just the platform; root_ stays empty until launch(), so root(), location() and frame()
 * need launch() or toFileSelection() first. The navigation steps are built from press(),
 * advanceUntil() and advance(). Seed and folder are kept as members so that relaunch() can build a
 * second platform from them.
 */
#include "tests/helpers/Scenario.h"

#include <fstream>
#include <random>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

fs::path freshFolder() {
  std::random_device rd;
  for (;;) {
    fs::path p = fs::temp_directory_path() / ("aa-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    // False without an error means the name was already taken, so another one is drawn.
    if (fs::create_directory(p, ec)) return p;
  }
}

}  // namespace

Scenario::Scenario(std::uint64_t seed) : seed_(seed), folder_(freshFolder()), ownsFolder_(true) { makePlatform(); }

Scenario::Scenario(fs::path dataFolder, std::uint64_t seed)
    : seed_(seed), folder_(std::move(dataFolder)), ownsFolder_(false) {
  makePlatform();
}

Scenario::~Scenario() {
  // A test's sound log usually dies before the scenario does.
  platform_->sounds.setBackend(nullptr);
  // The root goes before the platform it was launched on, and the folder last, once no platform
  // uses it.
  root_.reset();
  platform_.reset();
  if (ownsFolder_) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

void Scenario::makePlatform() {
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = folder_;
  options.seed = seed_;
  platform_ = std::make_unique<platform::Platform>(options);
}

Scenario& Scenario::launch() {
  root_ = game::launchGame(*platform_);
  return *this;
}

Scenario& Scenario::relaunch() {
  root_.reset();
  platform_.reset();
  // The new platform gets the same seed again, while the store files carry over from the run
  // before.
  makePlatform();
  return launch();
}

Scenario& Scenario::toFileSelection() {
  if (!root_) launch();
  // A timeout is not reported here; the caller sees it in location().
  advanceUntil([&] { return location() == "FileSelection"; }, 10);
  // The menu's entrance arms the buttons when it completes.
  advance(3);
  return *this;
}

Scenario& Scenario::toDossier(int player) {
  press("MainBackground.Player" + std::to_string(player) + "Button");
  advanceUntil([&] { return location() == "MyFile"; }, 10);
  advance(3);
  return *this;
}

Scenario& Scenario::advance(double seconds) {
  platform_->advanceSeconds(seconds);
  return *this;
}

Scenario& Scenario::frames(int count) {
  platform_->advanceFrames(count);
  return *this;
}

bool Scenario::advanceUntil(const std::function<bool()>& done, double maxSeconds) {
  auto limit = platform_->clock.now() + platform::secondsToMicros(maxSeconds);
  // The condition is tested before the clock, so one that already holds costs no time. With 40 ms
  // frames and a limit of 0.1 s, it is last tested at 120 ms.
  while (!done()) {
    if (platform_->clock.now() >= limit) return false;
    platform_->advanceFrames(1);
  }
  return true;
}

bool Scenario::press(const std::string& path) { return platform_->pressPath(path); }

std::optional<std::pair<double, double>> Scenario::stagePointOf(const std::string& path) const {
  auto clip = root_ ? root_->find(path) : nullptr;
  const platform::Look* look = clip ? clip->look() : nullptr;
  if (!look || !look->box) return std::nullopt;
  double x = look->box->x + look->box->w / 2, y = look->box->y + look->box->h / 2;
  // Each level scales, then shifts: a middle of 20 in a clip at x 100 with scale 2 becomes 140,
  // and a parent at 5 with scale 1 makes it 145.
  for (const platform::Clip* c = clip.get(); c; c = c->parent()) {
    x = c->x + c->scaleX * x;
    y = c->y + c->scaleY * y;
  }
  return std::make_pair(x, y);
}

bool Scenario::tap(const std::string& path) {
  auto point = stagePointOf(path);
  return point && platform_->pressAt(point->first, point->second);
}

Scenario& Scenario::loseFocus() {
  platform_->deactivate();
  return *this;
}

Scenario& Scenario::regainFocus() {
  platform_->activate();
  return *this;
}

bool Scenario::traced(const std::string& line) const { return platform_->trace.contains(line); }

int Scenario::traceCount(const std::string& line) const {
  int n = 0;
  for (const auto& l : platform_->trace.lines()) n += (l == line);
  return n;
}

void Scenario::clearTrace() { platform_->trace.clear(); }

nlohmann::ordered_json Scenario::storeFile(const std::string& name) const {
  std::ifstream in(platform_->stores.fileOf(name));
  if (!in) return nullptr;
  // With exceptions off, unreadable text comes back discarded and is returned as null, just like
  // an absent file.
  auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
  return doc.is_discarded() ? nlohmann::ordered_json() : doc;
}

std::string Scenario::symbolOf(const platform::PlaybackPtr& playback) {
  return playback && playback->sound() ? playback->sound()->symbol() : std::string{};
}

}  // namespace testing_support
