/*
 * Chooses how much of the window each paint may redraw, lets the ClipDrawer draw it, then shows
 * either the changed rectangles or the whole output. When the drawer returns no rectangles,
 * nothing is shown or counted.
 */
#include "app/StagePainter.h"

#include <string>
#include <string_view>

namespace app {

Transform stageToOutput(const platform::StageInfo& stage, int w, int h) {
  Transform t;
  // Each axis has its own scale: an 800 unit wide stage on 1600 pixels gives 2. A stage without a
  // size keeps scale 1 and avoids a division by zero.
  t.sx = stage.width > 0 ? w / stage.width : 1;
  t.sy = stage.height > 0 ? h / stage.height : 1;
  return t;
}

StagePainter::StagePainter(SDL_Window* window, SDL_Renderer* renderer,
                           const platform::Platform& platform, const std::string& fontFile,
                           const std::string& assetFolder)
    : window_(window),
      renderer_(renderer),
      platform_(platform),
      drawer_(renderer, fontFile, assetFolder) {
  SDL_RendererInfo info;
  // Without a window there is no window surface to update in parts, so this stays false.
  partialPaints_ = window_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                   std::string_view(info.name) == "software";
}

void StagePainter::resetTextures() {
  drawer_.resetTextures();
  dirty_ = true;
}

void StagePainter::paintIfChanged() {
  using Redraw = ClipDrawer::Redraw;
  paint(dirty_ ? Redraw::kEverything
               : partialPaints_ ? Redraw::kChangedParts : Redraw::kWholeIfChanged);
  dirty_ = false;
}

void StagePainter::paint() { paint(ClipDrawer::Redraw::kEverything); }

void StagePainter::paint(ClipDrawer::Redraw redraw) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const auto& stage = platform_.scenes.stage();
  const auto& root = platform_.root();
  if (!root) return;
  const auto& drawn =
      drawer_.drawChanges(*root, stageToOutput(stage, w, h), stage.background, w, h, redraw);
  if (drawn.empty()) return;
  drawer_.endPaint();
  ++paints_;
  bool whole = drawn.size() == 1 && drawn[0].w == w && drawn[0].h == h;
  if (partialPaints_ && !whole) {
    ++partial_;
    // Queued drawing must reach the window's surface before its rectangles are copied to the
    // screen.
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, drawn.data(), static_cast<int>(drawn.size()));
    return;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace app
