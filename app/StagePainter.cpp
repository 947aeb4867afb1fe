#include "app/StagePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace app {

namespace {

// Runs over the whole tree on every pass of the loop (thirty times a second
// when idle): words are mixed in whole, never byte by byte.
class Hash {
 public:
  void mix(std::uint64_t v) { value_ ^= v + 0x9E3779B97F4A7C15ull + (value_ << 6) + (value_ >> 2); }
  template <typename T>
  void add(const T& v) {
    std::uint64_t words[(sizeof v + 7) / 8] = {};
    std::memcpy(words, &v, sizeof v);
    for (std::uint64_t w : words) mix(w);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 1469598103934665603ull;
};

void addColor(Hash& hash, const std::optional<platform::Color>& color) {
  hash.add(color.has_value());
  if (color) hash.add(*color);
}

// What the look puts on screen, not which frame holds it: a blinking highlight
// whose frames look alike costs no paint on every frame.
void addLook(Hash& hash, const platform::Clip& clip, const platform::Look* look) {
  hash.add(look != nullptr);
  if (!look) return;
  hash.add(look->box.has_value());
  if (look->box) hash.add(*look->box);
  addColor(hash, look->fill);
  addColor(hash, look->line);
  // Texts and picture names are the scenes' own strings, which outlive the tree:
  // where they are says which they are. A text taken from the frame's label
  // follows the frame.
  if (look->labelText)
    hash.add(clip.currentFrame());
  else
    hash.add(reinterpret_cast<std::uintptr_t>(look->text.data()));
  hash.add(look->textColor);
  hash.add(look->textSize);
  hash.add(reinterpret_cast<std::uintptr_t>(look->align.data()));
  hash.add(reinterpret_cast<std::uintptr_t>(look->image.data()));
}

void addClip(Hash& hash, const platform::Clip& clip) {
  hash.add(&clip);
  hash.add(clip.visible);
  if (!clip.visible) return;
  addLook(hash, clip, clip.look());
  hash.add(clip.x);
  hash.add(clip.y);
  hash.add(clip.scaleX);
  hash.add(clip.scaleY);
  hash.add(clip.alpha);
  hash.add(clip.numChildren());
  for (const auto& child : clip.children()) addClip(hash, *child);
}

}  // namespace

Transform stageToOutput(const platform::StageInfo& stage, int w, int h) {
  Transform t;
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
  partialPaints_ = window_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                   std::string_view(info.name) == "software";
}

void StagePainter::resetTextures() {
  drawer_.resetTextures();
  dirty_ = true;
}

std::uint64_t StagePainter::signature() const {
  Hash hash;
  if (const auto& root = platform_.root()) addClip(hash, *root);
  return hash.value();
}

void StagePainter::paintIfChanged() {
  std::uint64_t now = signature();
  if (!dirty_ && now == lastSignature_) return;
  lastSignature_ = now;
  bool everything = dirty_ || !partialPaints_;
  dirty_ = false;
  paint(everything);
}

void StagePainter::paint() { paint(true); }

void StagePainter::paint(bool everything) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const auto& stage = platform_.scenes.stage();
  const auto& root = platform_.root();
  if (!root) return;
  SDL_Rect drawn =
      drawer_.drawChanges(*root, stageToOutput(stage, w, h), stage.background, w, h, everything);
  drawer_.endPaint();
  if (drawn.w <= 0 || drawn.h <= 0) return;
  ++paints_;
  if (partialPaints_ && (drawn.w < w || drawn.h < h)) {
    ++partial_;
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, &drawn, 1);
    return;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace app
