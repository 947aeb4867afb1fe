#pragma once
// The single-threaded scheduler every timed thing in the game runs on.
// Tests move it by hand; the desktop loop moves it by real elapsed time.
// Events that fall due inside one advance run one at a time in order of
// their due time (ties in order of scheduling), so no handler interrupts another.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace platform {

using Micros = std::int64_t;

constexpr Micros secondsToMicros(double seconds) {
  return static_cast<Micros>(seconds * 1'000'000.0 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double microsToSeconds(Micros us) { return static_cast<double>(us) / 1'000'000.0; }

class Clock {
 public:
  using EventId = std::uint64_t;

  Micros now() const { return now_; }

  // Runs `fn` once when the clock reaches `at` (or at the next advance if `at` has passed).
  EventId schedule(Micros at, std::function<void()> fn);
  void cancel(EventId id);

  void advanceBy(Micros delta) { advanceTo(now_ + delta); }
  void advanceTo(Micros target);

  // Due time of the next event, or -1 when nothing is scheduled.
  Micros nextDue() const;

 private:
  using Key = std::pair<Micros, EventId>;
  std::map<Key, std::function<void()>> events_;
  std::map<EventId, Micros> index_;
  Micros now_ = 0;
  EventId nextId_ = 1;
};

}  // namespace platform
