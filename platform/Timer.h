#pragma once
// A repeating timer: ticks every period, at most `maxTicks` times in all.

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace platform {

class RepeatingTimer {
 public:
  RepeatingTimer(Clock& clock, double periodMs, int maxTicks);
  ~RepeatingTimer();
  RepeatingTimer(const RepeatingTimer&) = delete;
  RepeatingTimer& operator=(const RepeatingTimer&) = delete;

  // Listeners are keyed so that adding one twice adds nothing.
  void addListener(const std::string& key, std::function<void()> fn);
  void removeListener(const std::string& key);

  // The first tick comes one full period later; does nothing while running.
  void start();
  // Keeps the tick count.
  void stop();
  // Stops and sets the tick count to 0.
  void reset();

  bool running() const { return event_ != 0; }
  int currentCount() const { return count_; }
  int maxTicks() const { return maxTicks_; }

 private:
  void tick();
  void scheduleNext();
  Clock& clock_;
  Micros period_;
  int maxTicks_;
  int count_ = 0;
  Clock::EventId event_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> listeners_;
};

}  // namespace platform
