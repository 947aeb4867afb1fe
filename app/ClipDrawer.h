#pragma once
// Draws a display tree with a renderer at the renderer's own resolution: each
// clip's transform is scaled by the given base (window size over stage size), so
// boxes, lines, texts and pictures are all made at the pixel size they appear at.

#include <SDL.h>

#include <string>
#include <string_view>

#include "app/TextureCache.h"
#include "platform/Clip.h"

namespace app {

// Stage units to pixels: a point (x, y) of the clip is at (ox + sx x, oy + sy y).
struct Transform {
  double ox = 0, oy = 0, sx = 1, sy = 1, alpha = 1;
  Transform then(const platform::Clip& clip) const;
  SDL_FRect map(const platform::Rect& r) const;
};

// Where a look's text stands once set in its box: the pixel size, the lines, and
// the rectangle they fill (shrunk when the text cannot fit).
struct PlacedText {
  int pixelSize = 0;
  TextBlock block;
  SDL_FRect where{};
};

// The text a look shows on the clip's current frame: its own, or the frame's
// label without the look's prefix. A view into data that outlives any paint.
std::string_view shownText(const platform::Clip& clip, const platform::Look& look);

// Sets `text` of `look` for a clip drawn under `at`; `font` is null when there is none.
PlacedText placeText(FontShelf& fonts, std::string_view text, const platform::Look& look,
                     const Transform& at);

class ClipDrawer {
 public:
  ClipDrawer(SDL_Renderer* renderer, const std::string& fontFile, const std::string& assetFolder)
      : renderer_(renderer), textures_(renderer, fontFile, assetFolder) {}

  void draw(const platform::Clip& clip, const Transform& parent);
  // Ends one paint of the textures' life count.
  void endPaint() { textures_.endPaint(); }
  void resetTextures() { textures_.clear(); }
  TextureCache& textures() { return textures_; }

 private:
  void drawLook(const platform::Clip& clip, const platform::Look& look, const Transform& at);
  void drawOutline(const SDL_FRect& box, const Transform& at);
  void drawText(std::string_view text, const platform::Look& look, const Transform& at);
  void setColor(platform::Color color, double alpha);

  SDL_Renderer* renderer_;
  TextureCache textures_;
};

}  // namespace app
