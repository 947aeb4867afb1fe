// One whole repaint of a screen at a window's resolution, in software as the
// window draws by default: every box, line, text and picture of the display tree,
// with the textures of texts and pictures already made (as on every repaint but
// the first). The busiest screen is the addition table: 441 cells and 42 headers.
// And what mission play costs to paint frame after frame as the window paints
// it, drawing only the rectangles that changed (the countdown, the pulsing lock),
// and the mission map's entrance zoom, frame by frame.

#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <chrono>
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

// One frame of mission play painted as the window paints it: only what changed.
void BM_PaintChangesMissionPlay(benchmark::State& state) {
  if (!TTF_WasInit() && TTF_Init() != 0) return state.SkipWithError("no text drawing");
  bench::BenchGame game;
  if (!game.toMissionPlay()) return state.SkipWithError("mission play not reached");
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  app::Snapshot shot(w, h, AA_ASSET_DIR);
  if (!shot.ok()) return state.SkipWithError("no software renderer");
  const auto& stage = game.platform().scenes.stage();
  shot.drawStage(*game.platform().root(), stage);
  auto playSince = game.platform().clock.now();
  for (auto _ : state) {
    game.platform().advanceFrames(1);
    auto start = std::chrono::steady_clock::now();
    shot.drawStageChanges(*game.platform().root(), stage);
    SDL_RenderFlush(shot.renderer());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Before the countdown runs out, play again from the start.
    if (game.platform().clock.now() - playSince > platform::secondsToMicros(50)) {
      if (!game.toMissionPlay()) return state.SkipWithError("mission play not reached again");
      shot.drawStage(*game.platform().root(), stage);
      playSince = game.platform().clock.now();
    }
  }
}
BENCHMARK(BM_PaintChangesMissionPlay)
    ->Args({1920, 1080})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One frame of the mission map's one-second entrance zoom, painted as the window paints it.
void BM_PaintMapZoom(benchmark::State& state) {
  if (!TTF_WasInit() && TTF_Init() != 0) return state.SkipWithError("no text drawing");
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  app::Snapshot shot(w, h, AA_ASSET_DIR);
  if (!shot.ok()) return state.SkipWithError("no software renderer");
  bench::BenchGame game;
  int frame = 30;
  for (auto _ : state) {
    if (frame == 30) {
      if (!(game.toArmedMenu() && game.pressHandler("Player1ButtonDown") &&
            game.pressHandler("PrimaryMissionLaunch") && game.pressHandler("OperatorAddDown")))
        return state.SkipWithError("mission map not reached");
      frame = 0;
    }
    game.platform().advanceFrames(1);
    ++frame;
    auto start = std::chrono::steady_clock::now();
    shot.drawStageChanges(*game.platform().root(), game.platform().scenes.stage());
    SDL_RenderFlush(shot.renderer());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_PaintMapZoom)->Args({1920, 1080})->Args({1280, 720})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
