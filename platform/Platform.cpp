/*
 * Loads the scene data and the sound list, builds clips and drives them at the stage's frame rate.
 * start() enters the root's frame and schedules the first tick; each tick schedules the next,
 * advances the root, which walks its children, and updates the tweens last. A press starts from a
 * clip found by point or by path and climbs to the nearest one with a handler.
 */
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include "platform/AssetFile.h"

namespace platform {

namespace {

struct SoundList {
  std::map<std::string, double> lengths;
  std::map<std::string, std::string> kinds;
};

// A list that can't be read gives empty maps rather than an error. An entry without a text
// `symbol` is skipped, while a length or kind of the wrong type is left out on its own.
SoundList readSoundList(const std::string& file, Trace& trace) {
  SoundList list;
  auto& lengths = list.lengths;
  FileContents contents = readPlainFile(file, caps::kSoundListBytes);
  if (!contents.bytes) {
    trace.line("Sound list unreadable: " + file + " (" + contents.problem + ")");
    return list;
  }
  auto doc = nlohmann::json::parse(*contents.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds")) {
    trace.line("Sound list unreadable: " + file + " (not valid JSON)");
    return list;
  }
  if (!doc["sounds"].is_array()) return list;
  for (const auto& s : doc["sounds"]) {
    if (!s.is_object() || !s.contains("symbol") || !s["symbol"].is_string()) continue;
    auto symbol = s["symbol"].get<std::string>();
    if (s.contains("lengthMs") && s["lengthMs"].is_number())
      lengths[symbol] = s["lengthMs"].get<double>();
    if (s.contains("kind") && s["kind"].is_string()) list.kinds[symbol] = s["kind"].get<std::string>();
  }
  return list;
}

}  // namespace

Platform::Platform(const PlatformOptions& options)
    : random(options.seed), stores(options.dataFolder, trace) {
  if (!options.assetFolder.empty()) {
    for (const auto& problem : scenes.loadFolder(options.assetFolder + "/scenes"))
      trace.line("Scene data: " + problem);
    auto list = readSoundList(options.assetFolder + "/sounds.json", trace);
    sounds.setLibrary(std::move(list.lengths));
    sounds.setKinds(std::move(list.kinds));
  }
}

Platform::~Platform() {
  if (tickEvent_) clock.cancel(tickEvent_);
  // The backend may already be gone; it needs no word of the sounds ending with us.
  sounds.setBackend(nullptr);
  sounds.stopAll();
}

void Platform::setBehaviour(const std::string& className, Behaviour behaviour) {
  behaviours_[className] = std::move(behaviour);
}

bool Platform::hasClass(const std::string& className) const {
  return scenes.find(className) != nullptr;
}

// An unknown class still gives a clip, with one frame and no look. The behaviour runs before the
// first frame is entered, so frame scripts it sets take effect there; play() comes before too, so
// a stop() in that script holds.
ClipPtr Platform::create(const std::string& className, const std::string& instanceName) {
  const ClassDef* def = scenes.find(className);
  if (!def) trace.line("Unknown clip class: " + className);
  auto clip = std::make_shared<Clip>(*this, def, instanceName);
  if (def) {
    if (auto it = behaviours_.find(className); it != behaviours_.end()) it->second(*clip);
    if (def->plays) clip->play();
  }
  clip->enterFirstFrame();
  return clip;
}

// create() has already run the first frame's script by the time the placement's values are set, so
// that script doesn't see them. With firstFrame 5 the clip enters frame 1 and then 5, running both
// scripts.
ClipPtr Platform::createPlaced(const Placement& p) {
  auto clip = create(p.className, p.name);
  clip->x = p.x;
  clip->y = p.y;
  clip->scaleX = p.scaleX;
  clip->scaleY = p.scaleY;
  clip->alpha = p.alpha;
  clip->visible = p.visible;
  if (p.plays) *p.plays ? clip->play() : clip->stop();
  if (p.firstFrame != 1) {
    bool plays = clip->isPlaying();
    plays ? clip->gotoAndPlay(p.firstFrame) : clip->gotoAndStop(p.firstFrame);
  }
  return clip;
}

void Platform::setRoot(ClipPtr root) { root_ = std::move(root); }

namespace {

double frameRateOf(const SceneData& scenes) {
  return scenes.stage().frameRate > 0 ? scenes.stage().frameRate : 30;
}

}  // namespace

Micros Platform::framePeriod() const { return tickTime(1) - tickTime(0); }

// Counts from the start instead of adding up periods, so rounding never piles up. At 30 frames a
// second the ticks fall 33333, 66666 and 100000 after the start; three added periods would give
// 99999.
Micros Platform::tickTime(long long n) const {
  double fps = frameRateOf(scenes);
  auto whole = static_cast<long long>(fps);
  // A whole frame rate counts in integers, which divide without any rounding error.
  if (static_cast<double>(whole) == fps) return startedAt_ + n * 1'000'000 / whole;
  return startedAt_ + static_cast<Micros>(static_cast<double>(n) * 1'000'000.0 / fps);
}

void Platform::start() {
  if (!root_) return;
  root_->enterFirstFrame();
  if (tickEvent_) return;
  startedAt_ = clock.now();
  tickEvent_ = clock.schedule(tickTime(1), [this] { tick(); });
}

void Platform::tick() {
  ++tick_;
  tickEvent_ = clock.schedule(tickTime(tick_ + 1), [this] { tick(); });
  ticking_ = true;
  // The local copy keeps the root alive if a script calls setRoot.
  if (auto root = root_) root->advance();
  ticking_ = false;
  tweens.update();
}

// Before start() there are no ticks, so only time passes. Afterwards the target is an exact tick
// time, so that many ticks run.
void Platform::advanceFrames(int frames) {
  if (!tickEvent_) {
    clock.advanceBy(framePeriod() * frames);
    return;
  }
  clock.advanceTo(tickTime(tick_ + frames));
}

namespace {

struct Affine {
  // stage = offset + scale * local
  double ox = 0, oy = 0, sx = 1, sy = 1;
  // Under a parent at offset 100 with scale 2, a clip at x 10 with scale 0.5 gets offset 120 and
  // scale 1, so stage x 125 is its local 5.
  Affine then(const Clip& c) const { return {ox + sx * c.x, oy + sy * c.y, sx * c.scaleX, sy * c.scaleY}; }
  bool toLocal(double X, double Y, double& lx, double& ly) const {
    if (sx == 0 || sy == 0) return false;
    lx = (X - ox) / sx;
    ly = (Y - oy) / sy;
    return true;
  }
};

// Goes from front to back and asks children before their parent, so the clip drawn on top wins. A
// parent's box doesn't limit its children, but an invisible parent hides them all.
Clip* hitRecursive(Clip& clip, const Affine& parent, double X, double Y) {
  if (!clip.visible) return nullptr;
  Affine mine = parent.then(clip);
  const auto& kids = clip.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Clip* hit = hitRecursive(**it, mine, X, Y)) return hit;
  const Look* look = clip.look();
  double lx, ly;
  if (look && look->box && look->hit && mine.toLocal(X, Y, lx, ly) && look->box->contains(lx, ly))
    return &clip;
  return nullptr;
}

}  // namespace

Clip* Platform::hitTest(double x, double y) const {
  if (!root_) return nullptr;
  Affine stage;
  // The root's own position and scale count like any clip's.
  return hitRecursive(*root_, stage, x, y);
}

bool Platform::press(Clip& clip, double x, double y) {
  // Hold the whole chain: a handler may remove the clip it handles, or its parent.
  std::vector<ClipPtr> chain;
  for (Clip* c = &clip; c; c = c->parent()) chain.push_back(c->shared_from_this());
  for (const auto& c : chain) {
    if (!c->hasAnyPress()) continue;
    // A copy, as handlers may add or remove some. One removed by an earlier handler is skipped by
    // the hasPress check; one added waits for the next press.
    auto handlers = c->presses();
    PressEvent event{&clip, c.get(), x, y};
    for (const auto& h : handlers)
      if (c->hasPress(h.key)) h.fn(event);
    return true;
  }
  return false;
}

bool Platform::pressAt(double x, double y) {
  Clip* hit = hitTest(x, y);
  return hit ? press(*hit, x, y) : false;
}

// Skips the hit test, so a clip that is covered or has no hit box can be pressed too, as long as
// it is shown.
bool Platform::pressPath(const std::string& path) {
  if (!root_) return false;
  auto clip = root_->find(path);
  if (!clip || !clip->shown()) return false;
  return press(*clip);
}

void Platform::addFocusListener(const std::string& key, std::function<void()> onActivate,
                                std::function<void()> onDeactivate) {
  for (const auto& l : focus_)
    if (l.key == key) return;
  focus_.push_back({key, std::move(onActivate), std::move(onDeactivate)});
}

void Platform::removeFocusListener(const std::string& key) {
  std::erase_if(focus_, [&](const FocusListener& l) { return l.key == key; });
}

// Walks a copy, so listeners may add or remove entries; one removed during the round still gets
// its call.
void Platform::activate() {
  auto listeners = focus_;
  for (const auto& l : listeners)
    if (l.onActivate) l.onActivate();
}

void Platform::deactivate() {
  auto listeners = focus_;
  for (const auto& l : listeners)
    if (l.onDeactivate) l.onDeactivate();
}

}  // namespace platform
