// Store saves with their flush to disk, through the game's own operations (the
// whole store written to a temporary file, made durable and renamed over the old
// one), and opening and saving stores from the game's size up to the size cap.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "platform/Store.h"
#include "platform/Trace.h"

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

// ---- opening and saving stores of many keys ----

namespace fs = std::filesystem;

std::string keyOf(long i) {
  return "Player1Key" + std::to_string(i);
}
std::string textOf(long i) {
  return i % 2 ? std::to_string(i) : "\"LetterBLANK\"";
}

// As many keys as the store below holds in a file no larger than the size cap: one
// line each, `  "key": value,`, between a few lines of frame.
long keysFillingTheCap() {
  std::size_t bytes = 64;
  long keys = 0;
  while ((bytes += keyOf(keys).size() + textOf(keys).size() + 8) <= platform::StoreSystem::kFileCap)
    ++keys;
  return keys;
}

// A data folder of its own holding one saved store of `keys` keys, half texts and
// half numbers, like the two stores of the game but as long as asked.
class StoreShelf {
 public:
  explicit StoreShelf(long keys)
      : folder_(fs::temp_directory_path() /
                ("aa-bench-store-" + std::to_string(::getpid()) + "-" + std::to_string(keys))) {
    fs::create_directories(folder_);
    platform::Trace quiet;
    platform::StoreSystem stores(folder_, quiet);
    auto store = stores.open(kName);
    for (long i = 0; i < keys; ++i) {
      if (i % 2)
        store->set(keyOf(i), static_cast<std::int32_t>(i));
      else
        store->set(keyOf(i), std::string("LetterBLANK"));
    }
    saved_ = store->flush();
  }
  ~StoreShelf() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  bool saved() const { return saved_; }
  const fs::path& folder() const { return folder_; }
  std::uintmax_t fileBytes() const {
    return fs::file_size(folder_ / (std::string(kName) + ".json"));
  }
  static constexpr const char* kName = "Player1Data6";

 private:
  fs::path folder_;
  bool saved_ = false;
};

// Launch reads each store once: a fresh store system per open.
void BM_OpenStore(benchmark::State& state) {
  StoreShelf shelf(state.range(0));
  if (!shelf.saved()) return state.SkipWithError("store not saved");
  for (auto _ : state) {
    platform::Trace trace;
    platform::StoreSystem stores(shelf.folder(), trace);
    auto store = stores.open(StoreShelf::kName);
    if (!store || store->size() != static_cast<std::size_t>(state.range(0)))
      return state.SkipWithError("store not read back");
  }
  state.counters["file_bytes"] = static_cast<double>(shelf.fileBytes());
}

// Every letter of a name and every record saves the whole store with its flush.
void BM_SaveStore(benchmark::State& state) {
  StoreShelf shelf(state.range(0));
  if (!shelf.saved()) return state.SkipWithError("store not saved");
  platform::Trace trace;
  platform::StoreSystem stores(shelf.folder(), trace);
  auto store = stores.open(StoreShelf::kName);
  std::vector<double> micros;
  std::int32_t n = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    store->set("Player1Key1", ++n);
    if (!store->flush()) return state.SkipWithError("save failed");
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  reportSpread(state, micros);
  state.counters["file_bytes"] = static_cast<double>(shelf.fileBytes());
}

// The game's two stores, a hundred times the larger one, and a store at the size cap.
BENCHMARK(BM_OpenStore)
    ->Arg(30)
    ->Arg(128)
    ->Arg(10000)
    ->Arg(keysFillingTheCap())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStore)
    ->Arg(30)
    ->Arg(128)
    ->Arg(10000)
    ->Arg(keysFillingTheCap())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
