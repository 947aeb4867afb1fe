/*
 * Draws a display tree through a ClipDrawer into an ARGB surface in memory, whose pixels can then
 * be compared, read or saved. Surface, renderer and drawer are made in that order, each only when
 * the one before it exists. SDL may hold drawing commands back in a queue, so whatever reads the
 * pixels flushes the renderer first.
 */
#include "app/Snapshot.h"

#include <SDL_image.h>

#include "app/StagePainter.h"

namespace app {

Snapshot::Snapshot(int w, int h, const std::string& assetFolder) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) drawer_ = std::make_unique<ClipDrawer>(renderer_, kFontFile, assetFolder);
}

Snapshot::~Snapshot() {
  // Torn down in the reverse order of making: left to its own destructor, the drawer would outlive
  // the renderer it was given.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Snapshot::clear(platform::Color color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Alpha is 255 whatever `color.a` holds, so the cleared surface is opaque.
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Snapshot::drawStage(const platform::Clip& root, const platform::StageInfo& stage) {
  drawer_->drawOver(root, stageToOutput(stage, surface_->w, surface_->h), stage.background,
                    surface_->w, surface_->h);
  drawer_->endPaint();
}

std::vector<SDL_Rect> Snapshot::drawStageChanges(const platform::Clip& root,
                                                 const platform::StageInfo& stage) {
  std::vector<SDL_Rect> drawn =
      drawer_->drawChanges(root, stageToOutput(stage, surface_->w, surface_->h), stage.background,
                           surface_->w, surface_->h, ClipDrawer::Redraw::kChangedParts);
  if (!drawn.empty()) drawer_->endPaint();
  return drawn;
}

SDL_Point Snapshot::firstDifference(const Snapshot& other) const {
  SDL_RenderFlush(renderer_);
  SDL_RenderFlush(other.renderer_);
  // Rows from the top, each from the left: with differences at (9, 2) and (3, 5), the answer is
  // (9, 2).
  for (int y = 0; y < surface_->h; ++y) {
    // The pitch counts bytes and may exceed four per pixel, so the row is found in bytes before
    // the cast.
    auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(other.surface_->pixels) +
                                              y * other.surface_->pitch);
    for (int x = 0; x < surface_->w; ++x)
      if (a[x] != b[x]) return {x, y};
  }
  return {-1, -1};
}

bool Snapshot::savePng(const std::string& file) const {
  SDL_RenderFlush(renderer_);
  return IMG_SavePNG(surface_, file.c_str()) == 0;
}

platform::Color Snapshot::pixel(int x, int y) const {
  // Outside the surface, or without one, the answer is a default Color.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  SDL_RenderFlush(renderer_);
  auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  platform::Color c;
  SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace app
