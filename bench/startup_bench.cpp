// Start-up: reading the authored scenes and the sound list, then launch to the
// file-selection menu with its buttons armed (splash and entrance in virtual time).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchGame.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_LoadAssets(benchmark::State& state) {
  bench::BenchGame game;
  for (auto _ : state) game.makePlatform();
}
BENCHMARK(BM_LoadAssets)->Unit(benchmark::kMillisecond);

void BM_LaunchToArmedMenu(benchmark::State& state) {
  bench::BenchGame game;
  for (auto _ : state) {
    game.makePlatform();
    auto start = Clock::now();
    game.launch();
    bool armed =
        game.advanceUntil([&] { return game.armedWith("Player1ButtonDown") != nullptr; }, 20);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!armed) return state.SkipWithError("menu never armed");
  }
}
BENCHMARK(BM_LaunchToArmedMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
