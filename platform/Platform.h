#pragma once
// Our stand-in for the animation platform the game was designed on: one object
// that owns the clock, the frame ticker, the display root, presses, focus, the
// clip library, value animation, sound, the stores, randomness and the trace.
// It runs the same under a test's virtual clock and under the desktop loop.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sound.h"
#include "platform/Store.h"
#include "platform/Trace.h"
#include "platform/Tween.h"

namespace platform {

struct PlatformOptions {
  std::string assetFolder;  // holds scenes/ and sounds.json
  std::filesystem::path dataFolder;
  std::uint64_t seed = 1;
};

class Platform {
 public:
  explicit Platform(const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Clock clock;
  Trace trace;
  Random random;
  SceneData scenes;
  Tweener tweens{clock};
  SoundSystem sounds{clock, trace};
  StoreSystem stores;

  // ---- the library of clip classes ----
  // Code-defined behaviour of a class: frame scripts and per-clip state, attached
  // to every new instance before it enters its first frame.
  using Behaviour = std::function<void(Clip&)>;
  void setBehaviour(const std::string& className, Behaviour behaviour);
  bool hasClass(const std::string& className) const;
  // An unknown class name gives an empty clip and a trace line, never a crash.
  ClipPtr create(const std::string& className, const std::string& instanceName = {});
  // A new instance for a placement: at its authored place, alpha and first frame.
  ClipPtr createPlaced(const Placement& placement);

  // ---- the display root and the frame ticker ----
  void setRoot(ClipPtr root);
  const ClipPtr& root() const { return root_; }
  // Enters the root's first frame and starts ticking at the authored frame rate.
  void start();
  long long tickIndex() const { return tick_; }
  // The length of one tick, rounded down to whole microseconds; ticks themselves
  // keep exact time (tickTime).
  Micros framePeriod() const;
  // Tick n falls at n / frame rate seconds after the start, in whole microseconds
  // rounded down, so that no rounding adds up over the ticks: a wait of d seconds
  // ends on the first tick at or after d.
  Micros tickTime(long long n) const;
  void advanceSeconds(double seconds) { clock.advanceBy(secondsToMicros(seconds)); }
  // Runs the next `frames` ticks and stops on the last of them.
  void advanceFrames(int frames);

  // ---- presses ----
  // The frontmost shown clip whose picture holds the stage point, or nullptr.
  Clip* hitTest(double x, double y) const;
  // Delivers a press at a stage point; true when a handler ran.
  bool pressAt(double x, double y);
  // Delivers a press to the clip at `path` below the root, as a pointer on it would:
  // nothing happens when it is missing or not shown. True when a handler ran.
  bool pressPath(const std::string& path);
  bool press(Clip& clip, double x = 0, double y = 0);

  // ---- focus ----
  void addFocusListener(const std::string& key, std::function<void()> onActivate,
                        std::function<void()> onDeactivate);
  void removeFocusListener(const std::string& key);
  void activate();
  void deactivate();

  // Nothing depends on its effect; it is counted so tests can see it was asked for.
  void requestGarbageCollection() { ++gcRequests_; }
  int gcRequests() const { return gcRequests_; }

  // Clips the frame ticker must skip on this tick because they were made during it.
  bool bornThisTick(long long bornTick) const { return ticking_ && bornTick == tick_; }

 private:
  void tick();
  std::map<std::string, Behaviour> behaviours_;
  ClipPtr root_;
  long long tick_ = 0;
  Micros startedAt_ = 0;
  bool ticking_ = false;
  Clock::EventId tickEvent_ = 0;
  struct FocusListener {
    std::string key;
    std::function<void()> onActivate, onDeactivate;
  };
  std::vector<FocusListener> focus_;
  int gcRequests_ = 0;
};

}  // namespace platform
