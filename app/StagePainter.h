#pragma once
// Draws the display tree onto a stage-sized texture and stretches that over the
// whole window: the aspect ratio is not kept, the top left stays at the top left,
// and nothing is smoothed. Paints only when something visible has changed.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/TextureCache.h"
#include "platform/Platform.h"

namespace app {

class StagePainter {
 public:
  StagePainter(SDL_Renderer* renderer, const platform::Platform& platform,
               const std::string& fontFile, const std::string& assetFolder);
  ~StagePainter();
  StagePainter(const StagePainter&) = delete;
  StagePainter& operator=(const StagePainter&) = delete;

  // Paints when the tree looks different from the last paint, or when asked to.
  void paintIfChanged();
  // The window's contents were lost or resized: paint again at the next chance.
  void invalidate() { dirty_ = true; }
  // The render targets were reset: every texture must be made again.
  void resetTextures();

 private:
  struct Transform {
    double ox = 0, oy = 0, sx = 1, sy = 1, alpha = 1;
    Transform then(const platform::Clip& clip) const;
    SDL_FRect map(const platform::Rect& r) const;
  };
  void paint();
  void drawClip(const platform::Clip& clip, const Transform& parent);
  void drawLook(const platform::Clip& clip, const platform::Look& look, const Transform& at);
  void drawText(const std::string& text, const platform::Look& look, const SDL_FRect* box,
                const Transform& at);
  void setColor(platform::Color color, double alpha);
  std::uint64_t signature() const;
  bool makeStageTexture();

  SDL_Renderer* renderer_;
  const platform::Platform& platform_;
  TextureCache textures_;
  SDL_Texture* stage_ = nullptr;
  bool dirty_ = true;
  std::uint64_t lastSignature_ = 0;
};

}  // namespace app
