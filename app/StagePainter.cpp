#include "app/StagePainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace app {

namespace {

class Hash {
 public:
  void add(const void* data, std::size_t size) {
    auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    add(&v, sizeof v);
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
  std::string_view text = shownText(clip, *look);
  hash.add(text.data(), text.size());
  hash.add(look->textColor);
  hash.add(look->textSize);
  hash.add(look->align.data(), look->align.size());
  hash.add(look->image.data(), look->image.size());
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

StagePainter::StagePainter(SDL_Renderer* renderer, const platform::Platform& platform,
                           const std::string& fontFile, const std::string& assetFolder)
    : renderer_(renderer), platform_(platform), drawer_(renderer, fontFile, assetFolder) {}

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
  dirty_ = false;
  paint();
}

void StagePainter::paint() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const auto& stage = platform_.scenes.stage();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, stage.background.r, stage.background.g, stage.background.b,
                         255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (const auto& root = platform_.root()) drawer_.draw(*root, stageToOutput(stage, w, h));
  SDL_RenderPresent(renderer_);
  drawer_.endPaint();
}

}  // namespace app
