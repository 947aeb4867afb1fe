#include "app/TextureCache.h"

#include <iostream>

namespace app {

namespace {

// A texture unused by this many paints in a row is freed.
constexpr unsigned long kKeepPaints = 120;
// Font sizes past this are drawn no larger: a huge scale must not make huge surfaces.
constexpr int kLargestFont = 400;

int wrappedAlign(const std::string& align) {
  if (align == "left") return TTF_WRAPPED_ALIGN_LEFT;
  if (align == "right") return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string fontFile, std::string assetFolder)
    : renderer_(renderer), fontFile_(std::move(fontFile)), assetFolder_(std::move(assetFolder)) {}

TextureCache::~TextureCache() {
  clear();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextureCache::font(int pixelSize) {
  if (fontMissing_) return nullptr;
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    std::cerr << "No font for the texts (" << fontFile_ << "): " << TTF_GetError() << '\n';
    fontMissing_ = true;
    return nullptr;
  }
  // The stage is drawn at low quality: hard-edged glyphs, no smoothing.
  TTF_SetFontHinting(font, TTF_HINTING_MONO);
  fonts_[pixelSize] = font;
  return font;
}

Picture TextureCache::lookUp(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  it->second.lastUsed = paint_;
  return it->second.picture;
}

Picture TextureCache::remember(const std::string& key, SDL_Surface* surface) {
  Picture picture;
  if (surface) {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    picture.w = surface->w;
    picture.h = surface->h;
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeNearest);
    }
  }
  // A failure is remembered too, so that it is not tried again on every paint.
  entries_[key] = {picture, paint_};
  return picture;
}

Picture TextureCache::text(const std::string& text, int pixelSize, platform::Color color,
                           int wrapWidth, const std::string& align) {
  if (text.empty() || pixelSize < 1) return {};
  pixelSize = std::min(pixelSize, kLargestFont);
  std::string key = "t" + std::to_string(pixelSize) + ':' + std::to_string(color.r) + ',' +
                    std::to_string(color.g) + ',' + std::to_string(color.b) + ':' +
                    std::to_string(wrapWidth) + ':' + align + ':' + text;
  if (entries_.contains(key)) return lookUp(key);
  TTF_Font* f = font(pixelSize);
  if (!f) return {};
  TTF_SetFontWrappedAlign(f, wrappedAlign(align));
  SDL_Color c{color.r, color.g, color.b, 255};
  return remember(key,
                  TTF_RenderUTF8_Solid_Wrapped(f, text.c_str(), c, static_cast<Uint32>(wrapWidth)));
}

Picture TextureCache::image(const std::string& file) {
  std::string key = "i" + file;
  if (entries_.contains(key)) return lookUp(key);
  // Only names inside the asset folder are read.
  if (file.find("..") != std::string::npos || file.starts_with('/')) return remember(key, nullptr);
  std::string path = assetFolder_ + "/" + file;
  SDL_Surface* surface = SDL_LoadBMP(path.c_str());
  if (!surface) std::cerr << "Image not readable: " << path << '\n';
  return remember(key, surface);
}

void TextureCache::endPaint() {
  ++paint_;
  std::erase_if(entries_, [&](auto& item) {
    bool stale = paint_ - item.second.lastUsed > kKeepPaints;
    if (stale && item.second.picture.texture) SDL_DestroyTexture(item.second.picture.texture);
    return stale;
  });
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_)
    if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
  entries_.clear();
}

}  // namespace app
