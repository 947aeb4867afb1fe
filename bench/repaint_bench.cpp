// One whole repaint of a screen at a window's resolution, in software as the
// window draws by default: every box, line, text and picture of the display tree,
// with the textures of texts and pictures already made (as on every repaint but
// the first). The busiest screen is the addition table: 441 cells and 42 headers.

#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <functional>

#include "app/Snapshot.h"
#include "bench/BenchGame.h"

namespace {

bool toAdditionTable(bench::BenchGame& game) {
  bool on = game.toDossier() && game.pressHandler("PrimaryTrainingLaunch") &&
            game.pressHandler("RefPlusDown");
  game.platform().advanceSeconds(2);
  return on;
}

void repaint(benchmark::State& state, const std::function<bool(bench::BenchGame&)>& reach) {
  if (!TTF_WasInit() && TTF_Init() != 0) return state.SkipWithError("no text drawing");
  bench::BenchGame game;
  if (!reach(game)) return state.SkipWithError("screen not reached");
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  app::Snapshot shot(w, h, AA_ASSET_DIR);
  if (!shot.ok()) return state.SkipWithError("no software renderer");
  const auto& stage = game.platform().scenes.stage();
  shot.drawStage(*game.platform().root(), stage);
  for (auto _ : state) {
    shot.drawStage(*game.platform().root(), stage);
    SDL_RenderFlush(shot.renderer());
  }
}

void BM_RepaintAdditionTable(benchmark::State& state) { repaint(state, toAdditionTable); }
BENCHMARK(BM_RepaintAdditionTable)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_RepaintMissionPlay(benchmark::State& state) {
  repaint(state, [](bench::BenchGame& game) { return game.toMissionPlay(); });
}
BENCHMARK(BM_RepaintMissionPlay)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace
