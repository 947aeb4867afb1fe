#pragma once
// Drawing without a window: SDL's software renderer on a surface, written out as
// PNG. The gallery and the layout check see exactly what the window would draw.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ClipDrawer.h"

namespace app {

class Snapshot {
 public:
  Snapshot(int w, int h, const std::string& assetFolder);
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  ClipDrawer& drawer() { return *drawer_; }
  void clear(platform::Color color);
  // A display tree at the stage's size scaled to the whole surface.
  void drawStage(const platform::Clip& root, const platform::StageInfo& stage);
  // The same, drawing only where the tree changed since the last call, as the
  // window does; the rectangles drawn, none when nothing changed.
  std::vector<SDL_Rect> drawStageChanges(const platform::Clip& root, const platform::StageInfo& stage);
  // The first pixel where two snapshots of one size differ; (-1, -1) when none does.
  SDL_Point firstDifference(const Snapshot& other) const;
  bool savePng(const std::string& file) const;
  // The colour drawn at one pixel.
  platform::Color pixel(int x, int y) const;
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ClipDrawer> drawer_;
};

}  // namespace app
