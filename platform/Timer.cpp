/*
 * Builds a repeating timer from single Clock events, each tick booking the next one before it
 * calls the listeners.
 */
#include "platform/Timer.h"

namespace platform {

RepeatingTimer::RepeatingTimer(Clock& clock, double periodMs, int maxTicks)
    : clock_(clock), period_(static_cast<Micros>(periodMs * 1000.0)), maxTicks_(maxTicks) {}

// The pending event's callback captures this, so it must be cancelled before the object goes.
RepeatingTimer::~RepeatingTimer() { stop(); }

void RepeatingTimer::addListener(const std::string& key, std::function<void()> fn) {
  for (const auto& l : listeners_)
    if (l.first == key) return;
  listeners_.emplace_back(key, std::move(fn));
}

void RepeatingTimer::removeListener(const std::string& key) {
  std::erase_if(listeners_, [&](const auto& l) { return l.first == key; });
}

void RepeatingTimer::start() {
  if (running() || (maxTicks_ > 0 && count_ >= maxTicks_)) return;
  scheduleNext();
}

void RepeatingTimer::stop() {
  if (event_) clock_.cancel(event_);
  event_ = 0;
}

void RepeatingTimer::reset() {
  stop();
  count_ = 0;
}

void RepeatingTimer::scheduleNext() {
  event_ = clock_.schedule(clock_.now() + period_, [this] { tick(); });
}

void RepeatingTimer::tick() {
  event_ = 0;
  ++count_;
  // Booked before the listeners run, so that a stop() from one of them cancels the next tick; with
  // maxTicks 3, the third tick books none, and 0 or less means no limit.
  if (maxTicks_ <= 0 || count_ < maxTicks_) scheduleNext();
  auto listeners = listeners_;  // a listener may remove itself or stop the timer
  for (const auto& l : listeners) l.second();
}

}  // namespace platform
