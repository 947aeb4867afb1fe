// One store save with its flush to disk, through the game's own operations: the
// whole store written to a temporary file, made durable and renamed over the old one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchGame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Medians and tails of single saves: a mean would hide the disk's slow flushes.
void reportSpread(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

template <typename Save>
void measureSaves(benchmark::State& state, Save save) {
  std::vector<double> micros;
  int n = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    save(++n);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  reportSpread(state, micros);
}

// setVal on the player store (128 keys), as a gear choice does.
void BM_SavePlayerStore(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.toDossier()) return state.SkipWithError("dossier not reached");
  measureSaves(state, [&](int n) { game.root().setVal("Player1MyWatch", 1 + n % 15); });
}
BENCHMARK(BM_SavePlayerStore);

// setValFN on the name store (30 keys), as every letter of a name does.
void BM_SaveNameStore(benchmark::State& state) {
  bench::BenchGame game;
  if (!game.toArmedMenu()) return state.SkipWithError("menu not reached");
  measureSaves(
      state, [&](int n) { game.root().setValFN("Player1Letter1", n % 2 ? "LetterA" : "LetterP"); });
}
BENCHMARK(BM_SaveNameStore);

}  // namespace
