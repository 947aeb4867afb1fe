// What a frame tick costs on the busiest screens, what a press costs, and a whole
// mission in virtual time. Work that only sets a benchmark up is left out of the
// measured time (manual timing), so each figure is the cost of that one thing.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchGame.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One tick of mission play: both doors up, the countdown running, the lock marker pulsing.
void BM_TickMissionPlay(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.toMissionPlay()) return state.SkipWithError("mission play not reached");
  auto playSince = game.platform().clock.now();
  for (auto _ : state) {
    auto start = Clock::now();
    game.platform().advanceFrames(1);
    state.SetIterationTime(secondsSince(start));
    // Before the countdown runs out, play again from the start.
    if (game.location() != "PlayingMission" ||
        game.platform().clock.now() - playSince > platform::secondsToMicros(50)) {
      if (!game.toMissionPlay()) return state.SkipWithError("mission play not reached again");
      playSince = game.platform().clock.now();
    }
  }
}
BENCHMARK(BM_TickMissionPlay)->UseManualTime();

// One tick while the name keyboard slides in or out (a dozen tweens at once).
void BM_TickNameKeyboardSlide(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.toArmedMenu()) return state.SkipWithError("menu not reached");
  int ticksLeft = 0;
  bool open = false;
  for (auto _ : state) {
    if (ticksLeft == 0) {
      // Each slide lasts one second.
      if (!game.pressHandler(open ? "EnterButton" : "EditName1"))
        return state.SkipWithError("keyboard not armed");
      open = !open;
      ticksLeft = 30;
    }
    auto start = Clock::now();
    game.platform().advanceFrames(1);
    state.SetIterationTime(secondsSince(start));
    --ticksLeft;
  }
}
BENCHMARK(BM_TickNameKeyboardSlide)->UseManualTime();

// A press on a records operation button of the dossier, by stage point: the hit
// test, the voice change and the eighteen records read and shown.
void BM_PressRecordsOperation(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.toDossier() || !game.pressHandler("ShowMyRecords"))
    return state.SkipWithError("records view not reached");
  if (!game.advanceUntil([&] { return game.armedWith("RecordsAdditionDown") != nullptr; }, 5))
    return state.SkipWithError("records buttons not armed");
  auto [x, y] = bench::BenchGame::stageMiddle(*game.armedWith("RecordsAdditionDown"));
  for (auto _ : state) {
    auto start = Clock::now();
    bool handled = game.platform().pressAt(x, y);
    state.SetIterationTime(secondsSince(start));
    if (!handled) return state.SkipWithError("the press reached no handler");
    // Let the voice fades of the press end, as they would between two presses.
    game.platform().advanceSeconds(0.6);
  }
}
BENCHMARK(BM_PressRecordsOperation)->UseManualTime();

// From Start on the mission map to the fail screen: the music fade, the intro, and
// 60 seconds of play with the countdown running out, all in virtual time.
void BM_WholeMissionInVirtualTime(benchmark::State& state) {
  bench::BenchGame game;
  for (auto _ : state) {
    if (!game.toMissionMap()) return state.SkipWithError("mission map not reached");
    auto start = Clock::now();
    auto from = game.platform().clock.now();
    game.pressHandler("MissionButtDown");
    bool failed = game.advanceUntil([&] { return game.location() == "MissionFailed"; }, 120);
    state.SetIterationTime(secondsSince(start));
    if (!failed) return state.SkipWithError("the countdown did not end the mission");
    state.counters["virtual_s"] = platform::microsToSeconds(game.platform().clock.now() - from);
  }
}
BENCHMARK(BM_WholeMissionInVirtualTime)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
