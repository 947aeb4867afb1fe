#pragma once
// Value animation: single tweens, sequences of steps, frozen groups.
//
// Everything animated lives on one Tweener, which the stage updates on every
// frame tick; a completion therefore runs on the tick at which its animation ends.
// Targets are held weakly: a clip or playback that goes away mid-tween is simply
// no longer moved.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animatable.h"
#include "platform/Clock.h"

namespace platform {

enum class Ease { Linear, CubicInOut, ExpoInOut, QuartIn, QuintIn, QuadOut };

// Volume fades name no curve; they all take this one.
constexpr Ease kVolumeFadeEase = Ease::QuadOut;

double applyEase(Ease ease, double t);

struct PropValue {
  Prop prop;
  double value;
};

struct TweenSpec {
  std::weak_ptr<Animatable> target;
  double duration = 0;  // seconds
  std::vector<PropValue> to;
  double delay = 0;  // seconds
  Ease ease = Ease::CubicInOut;
  std::function<void()> onComplete;
};

class Tweener;
class Sequence;

// Common state of everything on the animation clock.
class Animation : public std::enable_shared_from_this<Animation> {
 public:
  virtual ~Animation() = default;
  void pause();
  void resume();
  void stop() { pause(); }
  // Ends it now and for good, without its completions.
  void cancel() { frozen_ = true; }
  void play() { resume(); }
  // Back to the start, start values restored, and playing from there (also when
  // it was paused, or had already ended).
  virtual void restart();

  bool paused() const { return paused_; }
  bool frozen() const { return frozen_; }
  bool finished() const { return finished_; }
  virtual Micros totalDuration() const = 0;

 protected:
  friend class Tweener;
  friend class Group;
  explicit Animation(Tweener& tweener) : tweener_(&tweener) {}
  // Brings the local time to `now` without rendering.
  void catchUp(Micros now);
  // Renders at the current local time; may run completions.
  virtual void render() = 0;
  virtual void dropFor(const Animatable* target) = 0;
  void finishQuietly();

  Tweener* tweener_;
  // Order of (re)starting on the clock: of two animations of one property, the one
  // with the higher number is the newer and wins it.
  std::uint64_t serial_ = 0;
  // Counts restarts, so that completions running on one tick can tell that one of
  // them sent the animation back to its start.
  unsigned runs_ = 0;
  Micros local_ = 0;
  Micros lastUpdate_ = 0;
  bool paused_ = false;
  bool frozen_ = false;
  bool finished_ = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

// One target, several properties, from their values at the start to the given ones.
class Tween : public Animation {
 public:
  Micros totalDuration() const override { return delay_ + duration_; }
  void restart() override;
  bool hasProp(Prop prop) const;
  std::shared_ptr<Animatable> target() const { return target_.lock(); }

 protected:
  friend class Tweener;
  friend class Sequence;
  Tween(Tweener& tweener, TweenSpec spec);
  void render() override;
  void dropFor(const Animatable* target) override;

  // Renders at `t` microseconds after this tween's own start (delay included).
  // Returns true when it reached its end on this call.
  bool renderAt(Micros t);
  void restoreStart();
  void resetProgress();
  void takeOver(Prop prop);
  // The animation this tween belongs to on the clock: its sequence, or itself.
  const Animation& owner() const;

  struct Channel {
    Prop prop;
    double to;
    double from = 0;
    bool active = true;
  };
  std::weak_ptr<Animatable> target_;
  std::vector<Channel> channels_;
  Micros delay_;
  Micros duration_;
  Ease ease_;
  std::function<void()> onComplete_;
  bool started_ = false;
  bool ended_ = false;
  const Sequence* sequence_ = nullptr;  // the sequence it is a step of, if any
};

using TweenPtr = std::shared_ptr<Tween>;

// Steps added one after another ("then") or alongside the previous step ("together").
class Sequence : public Animation {
 public:
  // A step starting at the current end, plus `offset` seconds.
  Sequence& then(TweenSpec step, double offset = 0);
  // A step starting with the previous step.
  Sequence& together(TweenSpec step);
  void onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  Micros totalDuration() const override { return end_; }
  void restart() override;

 protected:
  friend class Tweener;
  explicit Sequence(Tweener& tweener) : Animation(tweener) {}
  void render() override;
  void dropFor(const Animatable* target) override;
  Sequence& addStep(TweenSpec step, Micros start);

  struct Step {
    TweenPtr tween;
    Micros start;
  };
  std::vector<Step> steps_;
  Micros end_ = 0;
  Micros lastStart_ = 0;
  std::function<void()> onComplete_;
};

using SequencePtr = std::shared_ptr<Sequence>;

// A set of animations gathered at one moment and held still for good.
class Group {
 public:
  void stop() {}
  // Drops the gathered animations for good; nothing of them ever runs again.
  void clear() { items_.clear(); }
  std::size_t size() const { return items_.size(); }

 private:
  friend class Tweener;
  std::vector<AnimationPtr> items_;
};

using GroupPtr = std::shared_ptr<Group>;

class Tweener {
 public:
  explicit Tweener(Clock& clock) : clock_(clock) {}

  // A tween takes the properties it changes over from every older animation of them
  // on its target (running, held or still waiting for its delay), never from a step
  // of its own sequence: one with no delay at once, one with a delay when the delay
  // ends. An animation left with no property ends without its completion.
  TweenPtr to(TweenSpec spec);
  SequencePtr sequence(bool paused = false);
  // Everything of `target` ends now, without completions.
  void killTweensOf(const std::shared_ptr<Animatable>& target);
  // Gathers every animation on the clock (running, paused or waiting) into a
  // stopped group; none of them advances or completes again.
  GroupPtr freezeAll();

  void update();
  std::size_t activeCount() const { return active_.size(); }
  Micros now() const { return clock_.now(); }

 private:
  friend class Animation;
  friend class Tween;
  void add(AnimationPtr a);
  void claim(Tween& starting);
  Clock& clock_;
  std::uint64_t lastSerial_ = 0;
  std::vector<AnimationPtr> active_;
  std::vector<AnimationPtr> updating_;  // update()'s copy of active_, kept for its capacity
};

}  // namespace platform
