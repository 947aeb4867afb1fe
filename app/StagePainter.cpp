#include "app/StagePainter.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace app {

namespace {

// Inner margin of left- and right-aligned text, in stage units.
constexpr double kTextMargin = 4;
// Width of a box's outline, in stage units.
constexpr float kLineWidth = 2;

// A view into the look or the class's labels, which outlive any paint: the change
// check runs on every pass of the loop and must not copy texts.
std::string_view shownText(const platform::Clip& clip, const platform::Look& look) {
  if (!look.labelText) return look.text;
  std::string_view label = clip.currentLabel();
  if (label.starts_with(*look.labelText)) label.remove_prefix(look.labelText->size());
  return label;
}

// A rect with a positive width and height, whatever the sign of the scale.
SDL_FRect normalized(SDL_FRect r) {
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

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

StagePainter::Transform StagePainter::Transform::then(const platform::Clip& clip) const {
  return {ox + sx * clip.x, oy + sy * clip.y, sx * clip.scaleX, sy * clip.scaleY,
          alpha * clip.alpha};
}

SDL_FRect StagePainter::Transform::map(const platform::Rect& r) const {
  return normalized({static_cast<float>(ox + sx * r.x), static_cast<float>(oy + sy * r.y),
                     static_cast<float>(sx * r.w), static_cast<float>(sy * r.h)});
}

StagePainter::StagePainter(SDL_Renderer* renderer, const platform::Platform& platform,
                           const std::string& fontFile, const std::string& assetFolder)
    : renderer_(renderer), platform_(platform), textures_(renderer, fontFile, assetFolder) {
  makeStageTexture();
}

StagePainter::~StagePainter() {
  textures_.clear();
  if (stage_) SDL_DestroyTexture(stage_);
}

bool StagePainter::makeStageTexture() {
  if (stage_) SDL_DestroyTexture(stage_);
  const auto& stage = platform_.scenes.stage();
  int w = std::max(1, static_cast<int>(std::lround(stage.width)));
  int h = std::max(1, static_cast<int>(std::lround(stage.height)));
  stage_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!stage_) {
    std::cerr << "Cannot make the stage texture: " << SDL_GetError() << '\n';
    return false;
  }
  SDL_SetTextureScaleMode(stage_, SDL_ScaleModeNearest);
  return true;
}

void StagePainter::resetTextures() {
  textures_.clear();
  makeStageTexture();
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
  if (!stage_) return;
  SDL_SetRenderTarget(renderer_, stage_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  setColor(platform_.scenes.stage().background, 1);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (const auto& root = platform_.root()) drawClip(*root, Transform{});
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The whole stage over the whole window, aspect ratio not kept.
  SDL_RenderCopy(renderer_, stage_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  textures_.endPaint();
}

void StagePainter::drawClip(const platform::Clip& clip, const Transform& parent) {
  if (!clip.visible) return;
  Transform at = parent.then(clip);
  if (at.alpha <= 0) return;
  if (const platform::Look* look = clip.look()) drawLook(clip, *look, at);
  for (const auto& child : clip.children()) drawClip(*child, at);
}

void StagePainter::setColor(platform::Color color, double alpha) {
  auto a = static_cast<Uint8>(std::clamp(color.a * alpha, 0.0, 255.0));
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
}

void StagePainter::drawLook(const platform::Clip& clip, const platform::Look& look,
                            const Transform& at) {
  SDL_FRect box{};
  if (look.box) box = at.map(*look.box);
  if (look.box && look.fill) {
    setColor(*look.fill, at.alpha);
    SDL_RenderFillRectF(renderer_, &box);
  }
  if (look.box && !look.image.empty()) {
    Picture picture = textures_.image(look.image);
    if (picture.texture) {
      SDL_SetTextureAlphaMod(picture.texture,
                             static_cast<Uint8>(std::clamp(at.alpha * 255, 0.0, 255.0)));
      SDL_RenderCopyF(renderer_, picture.texture, nullptr, &box);
    }
  }
  if (look.box && look.line) {
    setColor(*look.line, at.alpha);
    float t = std::min({kLineWidth, box.w / 2, box.h / 2});
    SDL_FRect edges[] = {{box.x, box.y, box.w, t},
                         {box.x, box.y + box.h - t, box.w, t},
                         {box.x, box.y, t, box.h},
                         {box.x + box.w - t, box.y, t, box.h}};
    SDL_RenderFillRectsF(renderer_, edges, 4);
  }
  std::string_view text = shownText(clip, look);
  if (!text.empty()) drawText(std::string(text), look, look.box ? &box : nullptr, at);
}

void StagePainter::drawText(const std::string& text, const platform::Look& look,
                            const SDL_FRect* box, const Transform& at) {
  int pixelSize = static_cast<int>(std::lround(look.textSize * std::abs(at.sy)));
  int wrap = box ? static_cast<int>(box->w) : 0;
  Picture picture = textures_.text(text, pixelSize, look.textColor, wrap, look.align);
  if (!picture.texture) return;
  float w = static_cast<float>(picture.w), h = static_cast<float>(picture.h);
  float x = static_cast<float>(at.ox), y = static_cast<float>(at.oy);
  float margin = static_cast<float>(kTextMargin * std::abs(at.sx));
  if (box) {
    // Too big for its box (a long word, many lines): drawn smaller, never spilling out.
    float fit = std::min({1.0f, box->w / w, box->h / h});
    w *= fit;
    h *= fit;
    y = box->y + (box->h - h) / 2;
    if (look.align == "left")
      x = box->x + std::min(margin, box->w - w);
    else if (look.align == "right")
      x = box->x + box->w - w - std::min(margin, box->w - w);
    else
      x = box->x + (box->w - w) / 2;
  } else if (look.align == "center") {
    x -= w / 2;
  } else if (look.align == "right") {
    x -= w;
  }
  SDL_FRect where{x, y, w, h};
  double alpha = at.alpha * look.textColor.a;
  SDL_SetTextureAlphaMod(picture.texture, static_cast<Uint8>(std::clamp(alpha, 0.0, 255.0)));
  SDL_RenderCopyF(renderer_, picture.texture, nullptr, &where);
}

}  // namespace app
