// The repeating timer: first tick one period after a start, counts kept over a
// stop, zeroed by a reset, a limit on the ticks, listeners added once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Timer.h"

using namespace platform;

namespace {

// Holds one clock and a timer with a 1000 ms period and a limit of 65 ticks. Time moves only
// through advanceTo, so tick times are exact. The clock is declared first because the timer is
// built on it and must be destroyed before it.
struct TimerTest : ::testing::Test {
  Clock clock;
  RepeatingTimer timer{clock, 1000, 65};
  std::vector<long long> ticksAtMs;

  TimerTest() {
    // The clock counts microseconds, so 1300000 is noted as 1300.
    timer.addListener("tick", [this] { ticksAtMs.push_back(clock.now() / 1000); });
  }
  void advanceTo(double seconds) { clock.advanceTo(secondsToMicros(seconds)); }
  using Times = std::vector<long long>;
};

TEST_F(TimerTest, TheFirstTickComesOneFullPeriodAfterTheStart) {
  advanceTo(0.3);
  timer.start();
  // One millisecond short of 0.3 + 1.0 seconds.
  advanceTo(1.299);
  EXPECT_TRUE(ticksAtMs.empty());
  advanceTo(3.3);
  EXPECT_EQ(ticksAtMs, (Times{1300, 2300, 3300}));
  EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, StartingARunningTimerChangesNothing) {
  timer.start();
  advanceTo(0.6);
  // If this call began a new period, the first tick would come at 1600.
  timer.start();
  advanceTo(2.0);
  EXPECT_EQ(ticksAtMs, (Times{1000, 2000}));
}

TEST_F(TimerTest, AStopKeepsTheCountAndTheNextStartWaitsAFullPeriod) {
  timer.start();
  advanceTo(2.5);
  timer.stop();
  EXPECT_FALSE(timer.running());
  // The half second run since the tick at 2.0 is lost: a start at 10.0 ticks at 11000, not 10500.
  advanceTo(10.0);
  EXPECT_EQ(timer.currentCount(), 2);
  timer.start();
  advanceTo(11.0);
  EXPECT_EQ(ticksAtMs, (Times{1000, 2000, 11000}));
  EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, AResetStopsAndZeroesTheCount) {
  timer.start();
  advanceTo(2.5);
  timer.reset();
  advanceTo(4.0);
  EXPECT_EQ(timer.currentCount(), 0);
  EXPECT_EQ(ticksAtMs.size(), 2u);
  timer.start();
  advanceTo(5.0);
  EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(TimerTest, ItStopsAfterItsLastTick) {
  RepeatingTimer short3{clock, 500, 3};
  int ticks = 0;
  short3.addListener("count", [&] { ++ticks; });
  short3.start();
  // Ticks fall at 0.5, 1.0 and 1.5; the remaining time would show any extra ones.
  advanceTo(10.0);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(short3.currentCount(), 3);
  EXPECT_FALSE(short3.running());
}

TEST_F(TimerTest, ListenersAreAddedOnceAndCanBeRemovedEvenWhileTicking) {
  int other = 0;
  timer.addListener("tick", [&] { other += 100; });  // the key is taken: ignored
  timer.addListener("other", [&] {
    // Runs at 1.0 and removes itself in that call, so the ticks at 2.0 and 3.0 add nothing.
    ++other;
    timer.removeListener("other");
  });
  timer.start();
  advanceTo(3.0);
  EXPECT_EQ(ticksAtMs.size(), 3u);
  EXPECT_EQ(other, 1);
}

TEST_F(TimerTest, AListenerMayStopTheTimerOrLetItGo) {
  auto owned = std::make_unique<RepeatingTimer>(clock, 1000, 65);
  int ticks = 0;
  owned->addListener("end", [&] {
    ++ticks;
    // The capture is by reference, so the callback destroys the very timer that is calling it.
    owned.reset();  // the countdown's clip goes away on its last tick
  });
  owned->start();
  timer.start();
  advanceTo(5.0);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(ticksAtMs.size(), 5u) << "the clock goes on with the other timer";
}

TEST_F(TimerTest, TicksTakeTheirTurnAmongTheClocksOtherEvents) {
  std::vector<std::string> order;
  timer.addListener("order", [&] { order.push_back("tick"); });
  timer.start();
  // Both are due at exactly 1.0, so only the order of scheduling separates them.
  clock.schedule(secondsToMicros(1.0), [&] { order.push_back("event"); });
  advanceTo(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "event"})) << "the timer was scheduled first";
}

}  // namespace
