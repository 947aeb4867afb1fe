/*
 * Moves numeric properties of weakly held targets along easing curves, driven by one clock. On a
 * tick, update() walks a copy of the active list, adds the elapsed clock time to an animation's
 * local time and renders it; a sequence renders by handing its steps that time less their start.
 * Completions run inside render(), so they may add, restart or freeze animations in mid-walk, and
 * the state flags are read again after them. Serial numbers decide which of two animations keeps a
 * shared property. Ending or cancelling just sets a flag, and update() drops flagged entries once
 * its walk is done.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Compares ownership rather than pointers, so no lock is needed and two handles to the same
// expired object still match.
bool sameTarget(const std::weak_ptr<Animatable>& a, const std::weak_ptr<Animatable>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

double applyEase(Ease ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::CubicInOut:
      // At t = 0.25 this gives 4 * 0.015625 = 0.0625, and at 0.75 the mirrored half gives 1 -
      // 0.125 / 2 = 0.9375.
      return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::ExpoInOut:
      // The curve itself misses both ends: at 0 it would give 2^-10 / 2, about 0.0005, so the ends
      // are pinned.
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::QuartIn:
      return t * t * t * t;
    case Ease::QuintIn:
      return t * t * t * t * t;
    case Ease::QuadOut:
      return 1 - (1 - t) * (1 - t);
  }
  return t;
}

// ---- Animation ----

void Animation::catchUp(Micros now) {
  if (!paused_ && !frozen_ && !finished_) local_ += now - lastUpdate_;
  // Moves on even when no time was added, so a stretch spent paused is dropped and not made up
  // later.
  lastUpdate_ = now;
}

void Animation::pause() {
  if (frozen_ || finished_ || paused_) return;
  // Must come before the flag is set: catchUp() adds nothing once paused_ is true, and the time
  // since the last tick would be lost.
  catchUp(tweener_->now());
  paused_ = true;
}

void Animation::resume() {
  if (frozen_ || finished_ || !paused_) return;
  paused_ = false;
  // The last tick may lie before this call; without this line the rest of the pause would count as
  // played time.
  lastUpdate_ = tweener_->now();
}

void Animation::restart() {
  if (frozen_) return;
  finished_ = false;
  paused_ = false;
  ++runs_;
  local_ = 0;
  // Puts an animation that update() already removed back on the list, with a new serial and a
  // fresh time base.
  tweener_->add(shared_from_this());
}

void Animation::finishQuietly() { finished_ = true; }

// ---- Tween ----

Tween::Tween(Tweener& tweener, TweenSpec spec)
    : Animation(tweener),
      target_(spec.target),
      delay_(secondsToMicros(spec.delay)),
      duration_(secondsToMicros(spec.duration)),
      ease_(spec.ease),
      onComplete_(std::move(spec.onComplete)) {
  for (const auto& pv : spec.to) channels_.push_back(Channel{pv.prop, pv.value});
}

bool Tween::hasProp(Prop prop) const {
  for (const auto& c : channels_)
    if (c.active && c.prop == prop) return true;
  return false;
}

// Gives up one property to a newer animation. A tween left with no active channel ends silently. A
// step sets just its own ended_, because finished_ on the clock belongs to its sequence, which
// still runs on to its full length.
void Tween::takeOver(Prop prop) {
  bool anyLeft = false;
  for (auto& c : channels_) {
    if (c.prop == prop) c.active = false;
    anyLeft = anyLeft || c.active;
  }
  if (!anyLeft && !channels_.empty()) {
    ended_ = true;
    if (!sequence_) finishQuietly();
  }
}

const Animation& Tween::owner() const {
  if (sequence_) return *sequence_;
  return *this;
}

bool Tween::renderAt(Micros t) {
  if (ended_ || t < delay_) return false;
  auto target = target_.lock();
  if (!started_) {
    started_ = true;
    // Start values are read on the first render after the delay, so the motion begins from
    // wherever the properties stand then, not where they stood at creation.
    if (target)
      for (auto& c : channels_) c.from = target->get(c.prop);
    tweener_->claim(*this);
  }
  // With a delay of 500000 and a duration of 1000000, t = 750000 gives 0.25. A zero duration jumps
  // straight to the end and avoids the division.
  double progress = duration_ <= 0 ? 1.0 : static_cast<double>(t - delay_) / duration_;
  progress = std::min(progress, 1.0);
  double eased = progress >= 1.0 ? 1.0 : applyEase(ease_, progress);
  // A target that is gone skips the writes but not the ending below, so the completion still runs.
  if (target)
    for (const auto& c : channels_)
      if (c.active) target->set(c.prop, c.from + (c.to - c.from) * eased);
  if (progress >= 1.0) {
    ended_ = true;
    return true;
  }
  return false;
}

void Tween::render() {
  if (!renderAt(local_)) return;
  // Set before the completion runs: a restart() from inside it clears the flag, and setting it
  // afterwards would undo that.
  finished_ = true;
  if (onComplete_ && !frozen_) {
    auto fn = onComplete_;
    fn();
  }
}

void Tween::restart() {
  if (frozen_) return;
  // Has to precede resetProgress(), which clears started_ and reactivates channels lost to other
  // tweens; their old start values would then be written over newer ones.
  restoreStart();
  resetProgress();
  Animation::restart();
}

void Tween::restoreStart() {
  if (!started_) return;
  if (auto target = target_.lock())
    for (const auto& c : channels_)
      if (c.active) target->set(c.prop, c.from);
}

void Tween::resetProgress() {
  started_ = false;
  ended_ = false;
  for (auto& c : channels_) c.active = true;
}

void Tween::dropFor(const Animatable* target) {
  auto mine = target_.lock();
  if (!mine || mine.get() != target) return;
  ended_ = true;
  for (auto& c : channels_) c.active = false;
  if (!sequence_) finishQuietly();
}

// ---- Sequence ----

Sequence& Sequence::then(TweenSpec step, double offset) {
  // A negative offset overlaps the steps before it, but not past the beginning: with end_ at
  // 200000, an offset of -0.5 gives 0, not -300000.
  return addStep(std::move(step), std::max<Micros>(0, end_ + secondsToMicros(offset)));
}

Sequence& Sequence::together(TweenSpec step) { return addStep(std::move(step), lastStart_); }

Sequence& Sequence::addStep(TweenSpec step, Micros start) {
  auto tween = TweenPtr(new Tween(*tweener_, std::move(step)));
  // A step is not put on the Tweener's list; its sequence renders it, and this pointer lends it
  // the sequence's serial.
  tween->sequence_ = this;
  steps_.push_back(Step{tween, start});
  lastStart_ = start;
  // A short step added alongside a longer one must not pull the end back: lengths of 500000 and
  // 200000 from 0 leave it at 500000.
  end_ = std::max(end_, start + tween->totalDuration());
  return *this;
}

void Sequence::render() {
  struct Ended {
    Micros at;
    std::size_t index;
  };
  std::vector<Ended> endedNow;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    auto& step = steps_[i];
    Micros t = local_ - step.start;
    if (t < 0) continue;
    if (step.tween->renderAt(t)) endedNow.push_back({step.start + step.tween->totalDuration(), i});
  }
  // One late tick can end several steps. They complete in the order they were due, so a step
  // ending at 0.5 s goes before one ending at 1 s even if added after it; ties keep the order of
  // adding.
  std::stable_sort(endedNow.begin(), endedNow.end(),
                   [](const Ended& a, const Ended& b) { return a.at < b.at; });
  auto self = shared_from_this();  // a completion may drop the last outside reference
  // A completion may freeze or restart this sequence: what was due before that is
  // no longer due. One that pauses it holds back only the sequence's own completion,
  // which then comes when it plays on.
  const unsigned run = runs_;
  auto interrupted = [&] { return frozen_ || runs_ != run; };
  for (const auto& e : endedNow) {
    if (interrupted()) return;
    // Looked up by index because a completion may add steps, which can reallocate steps_.
    if (auto& fn = steps_[e.index].tween->onComplete_) {
      auto copy = fn;
      copy();
    }
  }
  // end_ is compared after the step completions, so a step one of them appended keeps the sequence
  // going. A sequence without steps has end_ 0 and finishes on its first unpaused tick.
  if (interrupted() || paused_ || finished_ || local_ < end_) return;
  finished_ = true;
  if (onComplete_) {
    auto fn = onComplete_;
    fn();
  }
}

void Sequence::restart() {
  if (frozen_) return;
  // Backwards, so that the earliest step writes last: for x going 0 to 10 and then 10 to 20, this
  // restores 10, then 0.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) it->tween->restoreStart();
  for (auto& step : steps_) step.tween->resetProgress();
  Animation::restart();
}

void Sequence::dropFor(const Animatable* target) {
  for (auto& step : steps_) step.tween->dropFor(target);
}

// ---- Tweener ----

void Tweener::add(AnimationPtr a) {
  a->lastUpdate_ = clock_.now();
  // A restart counts as a new start: it wins over what was made before it.
  a->serial_ = ++lastSerial_;
  // A restart from inside a completion finds its animation still on the list.
  if (std::find(active_.begin(), active_.end(), a) == active_.end())
    active_.push_back(std::move(a));
}

TweenPtr Tweener::to(TweenSpec spec) {
  auto tween = TweenPtr(new Tween(*this, std::move(spec)));
  add(tween);
  // With no delay it starts now: an older tween of the same properties must not get
  // to finish (and complete) on the tick before this one first renders.
  if (tween->delay_ <= 0) claim(*tween);
  return tween;
}

SequencePtr Tweener::sequence(bool paused) {
  auto seq = SequencePtr(new Sequence(*this));
  add(seq);
  seq->paused_ = paused;
  return seq;
}

void Tweener::claim(Tween& starting) {
  // A step ranks by its sequence's serial, so starting late does not make it newer than a tween
  // begun after that sequence.
  const Animation& mine = starting.owner();
  auto takeFrom = [&](Tween& other) {
    if (other.ended_ || !sameTarget(other.target_, starting.target_)) return;
    for (const auto& c : starting.channels_)
      if (c.active && other.hasProp(c.prop)) other.takeOver(c.prop);
  };
  for (const auto& a : active_) {
    // Only older ones give way; a held one too, or it would win again on its return.
    if (a.get() == &mine || a->serial_ > mine.serial_ || a->frozen_ || a->finished_) continue;
    if (auto* tween = dynamic_cast<Tween*>(a.get())) {
      takeFrom(*tween);
    } else if (auto* seq = dynamic_cast<Sequence*>(a.get())) {
      // Steps that have not started yet lose the property too, so they cannot seize it back when
      // their time comes.
      for (auto& step : seq->steps_) takeFrom(*step.tween);
    }
  }
}

void Tweener::killTweensOf(const std::shared_ptr<Animatable>& target) {
  if (!target) return;
  for (const auto& a : active_) a->dropFor(target.get());
}

GroupPtr Tweener::freezeAll() {
  auto group = std::make_shared<Group>();
  for (auto& a : active_) {
    // Before frozen_ is set, since catchUp() adds no time to a frozen animation.
    a->catchUp(clock_.now());
    a->frozen_ = true;
    group->items_.push_back(a);
  }
  active_.clear();
  return group;
}

void Tweener::update() {
  Micros now = clock_.now();
  // Completions may add to the list, so the update walks a copy; its buffer is kept
  // between ticks so that a steady frame allocates nothing.
  std::vector<AnimationPtr> snapshot = std::move(updating_);
  snapshot.assign(active_.begin(), active_.end());
  for (const auto& a : snapshot) {
    // Checked for each entry because a completion earlier in this walk may have frozen or ended
    // this one.
    if (a->frozen_ || a->finished_) continue;
    a->catchUp(now);
    if (a->paused_) continue;
    a->render();
  }
  snapshot.clear();
  updating_ = std::move(snapshot);
  std::erase_if(active_, [](const AnimationPtr& a) { return a->frozen_ || a->finished_; });
}

}  // namespace platform
