#include "app/TextureCache.h"

#include "app/CheckedAsset.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

namespace app {

namespace {

// A texture unused by this many paints in a row is freed.
constexpr unsigned long kKeepPaints = 60;
// A decoded PNG is kept only while its size keeps changing (a zoom), as it is
// quick to decode again.
constexpr unsigned long kKeepDecodedPaints = 2;
// The textures kept of each kind, all together, at most (beyond what the last paint
// drew): texts, and pictures (a full-window picture at 1920x1080 is 8 MB). What
// is kept counts in the game's memory at its busiest moments.
constexpr std::size_t kMostBytes[] = {2u << 20, 4u << 20};
// A picture is never rasterized larger than this on either side.
constexpr int kLargestPicture = 4096;

int wrappedAlign(const std::string& align) {
  if (align == "left") return TTF_WRAPPED_ALIGN_LEFT;
  if (align == "right") return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

bool endsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() &&
         std::equal(t.rbegin(), t.rend(), s.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

SDL_Surface* svgAtSize(const std::string& path, int w, int h) {
  return rasterizeCheckedSvg(path, w, h);
}

// `surface` stretched to exactly `w` x `h`, as a new surface (null when it cannot be).
// A texture drawn at its own size is copied by the renderer, never scaled: in
// software a scaled copy that a clip rectangle cuts is sampled and blended
// otherwise than the same copy uncut, so drawing only a part of the window would
// not leave the pixels a whole paint does.
SDL_Surface* stretched(SDL_Surface* surface, int w, int h) {
  if (surface->w == w && surface->h == h) return SDL_DuplicateSurface(surface);
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
  if (sized && SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) == 0) return sized;
  if (sized) SDL_FreeSurface(sized);
  return nullptr;
}

// The same, in place of `surface`; `surface` itself when it cannot be.
SDL_Surface* toSize(SDL_Surface* surface, int w, int h) {
  if (!surface || (surface->w == w && surface->h == h) || w < 1 || h < 1) return surface;
  SDL_Surface* sized = stretched(surface, w, h);
  if (!sized) return surface;
  SDL_FreeSurface(surface);
  return sized;
}

// Where each pixel of a line of `to` pixels samples a line of `from` pixels, in
// 1/256ths: the two neighbours and the share of the second.
struct Sample {
  int first, second, share;
};
Sample sampleAt(int at, int from, int to) {
  long long pos = ((2LL * at + 1) * from * 256) / (2LL * to) - 128;
  pos = std::clamp<long long>(pos, 0, (from - 1) * 256LL);
  int first = static_cast<int>(pos >> 8);
  return {first, std::min(first + 1, from - 1), static_cast<int>(pos & 255)};
}

Uint32 blend(Uint32 a, Uint32 b, int share) {
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= static_cast<Uint32>((ca * (256 - share) + cb * share + 128) >> 8) << shift;
  }
  return out;
}

// Into `out`, the part `part` of `source` stretched (bilinear) to a box of `w` x `h` pixels.
// Each pixel depends on the box alone, never on the part asked for, so that the
// parts of a picture partly outside the window agree with one another.
bool stretchPart(SDL_Surface* source, int w, int h, SDL_Rect part, SDL_Surface* out) {
  std::vector<Sample> across(static_cast<std::size_t>(part.w));
  for (int x = 0; x < part.w; ++x) across[static_cast<std::size_t>(x)] = sampleAt(part.x + x, source->w, w);
  SDL_LockSurface(source);
  const auto* pixels = static_cast<const Uint8*>(source->pixels);
  const auto pitch = static_cast<std::size_t>(source->pitch);  // rows past 2 GB stay in reach
  for (int y = 0; y < part.h; ++y) {
    Sample down = sampleAt(part.y + y, source->h, h);
    const auto* top = reinterpret_cast<const Uint32*>(pixels + down.first * pitch);
    const auto* bottom = reinterpret_cast<const Uint32*>(pixels + down.second * pitch);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < part.w; ++x) {
      const Sample& s = across[static_cast<std::size_t>(x)];
      row[x] = blend(blend(top[s.first], top[s.second], s.share),
                     blend(bottom[s.first], bottom[s.second], s.share), down.share);
    }
  }
  SDL_UnlockSurface(source);
  return true;
}

std::size_t bytesOf(int w, int h) {
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

}  // namespace

bool isAssetName(const std::string& file) {
  std::filesystem::path p(file);
  if (file.empty() || p.is_absolute()) return false;
  return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string fontFile, std::string assetFolder)
    : renderer_(renderer), assetFolder_(std::move(assetFolder)), fonts_(std::move(fontFile)) {}

TextureCache::~TextureCache() { clear(); }

Picture TextureCache::lookUp(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  it->second.lastUsed = paint_;
  return it->second.picture;
}

Picture TextureCache::remember(const std::string& key, SDL_Surface* surface, Kind kind) {
  Picture picture;
  if (surface) {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    picture.w = surface->w;
    picture.h = surface->h;
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
  }
  // A failure is remembered too, so that it is not tried again on every paint.
  std::size_t bytes = bytesOf(picture.w, picture.h);
  auto& entry = entries_[key];
  release(entry);
  entry = {picture, paint_, bytes, kind};
  bytes_[kind] += bytes;
  return picture;
}

Picture TextureCache::rememberMade(const std::string& key, Uint32 format, int w, int h,
                                   const std::function<bool(SDL_Surface*)>& make) {
  // Made straight in the texture's own pixels: no second copy of a big picture on the way.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  bool made = false;
  if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format)) {
      made = make(out);
      SDL_FreeSurface(out);
    }
    SDL_UnlockTexture(texture);
  }
  if (!made && texture) SDL_DestroyTexture(texture);
  Picture picture;
  if (made) {
    picture = {texture, w, h};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  auto& entry = entries_[key];
  release(entry);
  entry = {picture, paint_, made ? bytesOf(w, h) : 0, kImage};
  bytes_[kImage] += entry.bytes;
  return picture;
}

std::string TextureCache::textKey(const TextBlock& block, int pixelSize, platform::Color color,
                                  const std::string& align) {
  return "t" + std::to_string(pixelSize) + ':' + std::to_string(color.r) + ',' +
         std::to_string(color.g) + ',' + std::to_string(color.b) + ':' + align + ':' +
         joinedLines(block);
}

Picture TextureCache::text(const TextBlock& block, int pixelSize, platform::Color color,
                           const std::string& align) {
  return text(textKey(block, pixelSize, color, align), block, pixelSize, color, align);
}

Picture TextureCache::text(const std::string& key, const TextBlock& block, int pixelSize,
                           platform::Color color, const std::string& align) {
  if (block.lines.empty() || pixelSize < 1) return {};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = paint_;
    return it->second.picture;
  }
  return remember(key, setSurface(block, pixelSize, color, align), kText);
}

Picture TextureCache::shrunkText(const std::string& key, const TextBlock& block, int pixelSize,
                                 platform::Color color, const std::string& align, int w, int h) {
  if (block.lines.empty() || pixelSize < 1) return {};
  std::string sized = key + '@' + std::to_string(w) + 'x' + std::to_string(h);
  if (entries_.contains(sized)) return lookUp(sized);
  return remember(sized, toSize(setSurface(block, pixelSize, color, align), w, h), kText);
}

SDL_Surface* TextureCache::setSurface(const TextBlock& block, int pixelSize, platform::Color color,
                                      const std::string& align) {
  TTF_Font* f = fonts_.font(pixelSize);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, wrappedAlign(align));
  SDL_Color c{color.r, color.g, color.b, 255};
  // Wrapped only at the line breaks: the lines are already set.
  std::string lines = joinedLines(block);
  return TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), c, 0);
}

SDL_Surface* TextureCache::loadPicture(const std::string& file, int w, int h) {
  std::string path = assetFolder_ + "/" + file;
  SDL_Surface* surface = nullptr;
  if (endsWith(file, ".svg")) {
    surface = svgAtSize(path, w, h);
    // The rasterizer keeps the drawing's proportions and fits it inside the size
    // asked for; a box of other proportions (the stage stretched to the window)
    // gets one covering it, so that neither axis is drawn with fewer pixels than
    // shown, then brought to the box's size.
    if (surface && (surface->w < w || surface->h < h)) {
      // Asked again with the other side left roomy, the short side comes out exact.
      double aspect = static_cast<double>(surface->w) / std::max(1, surface->h);
      int cw = w, ch = h;
      if (surface->h < h)
        cw = static_cast<int>(std::ceil(h * aspect * 1.25)) + 2;
      else
        ch = static_cast<int>(std::ceil(w / aspect * 1.25)) + 2;
      cw = std::min(cw, kLargestPicture);
      ch = std::min(ch, kLargestPicture);
      if (SDL_Surface* covering = svgAtSize(path, cw, ch)) {
        SDL_FreeSurface(surface);
        surface = covering;
      }
    }
  } else {
    surface = loadCheckedPng(path);
  }
  if (!surface) sayImageNotReadable(path, IMG_GetError());
  return surface;
}

Picture TextureCache::image(const std::string& file, int w, int h, SDL_Rect shown) {
  w = std::clamp(w, 1, kLargestPicture);
  h = std::clamp(h, 1, kLargestPicture);
  bool svg = endsWith(file, ".svg");
  SDL_Rect whole{0, 0, w, h}, part = whole;
  if (!svg && (shown.w <= 0 || !SDL_IntersectRect(&shown, &whole, &part))) part = whole;
  std::string key = "i" + std::to_string(w) + 'x' + std::to_string(h) + '+' +
                    std::to_string(part.x) + ',' + std::to_string(part.y) + ',' +
                    std::to_string(part.w) + 'x' + std::to_string(part.h) + ':' + file;
  if (entries_.contains(key)) return lookUp(key);
  if (!isAssetName(file)) return remember(key, nullptr, kImage);
  if (svg) {
    SDL_Surface* drawn = loadPicture(file, w, h);
    if (!drawn || (drawn->w == w && drawn->h == h)) return remember(key, drawn, kImage);
    Picture picture = rememberMade(key, drawn->format->format, w, h, [&](SDL_Surface* out) {
      return SDL_SoftStretchLinear(drawn, nullptr, out, nullptr) == 0;
    });
    SDL_FreeSurface(drawn);
    return picture;
  }
  // A PNG is decoded once and stretched for each size it is drawn at, only as
  // much of it as the window shows: a zoom needs a new size at every frame, and
  // the sizes it passed through are not kept.
  dropOtherSizes(file);
  SDL_Surface* source = decoded(file);
  if (!source) return remember(key, nullptr, kImage);
  Picture picture = rememberMade(key, source->format->format, part.w, part.h, [&](SDL_Surface* out) {
    return stretchPart(source, w, h, part, out);
  });
  picture.x = part.x;
  picture.y = part.y;
  entries_[key].picture = picture;
  return picture;
}

SDL_Surface* TextureCache::decoded(const std::string& file) {
  std::string key = "d:" + file;
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = paint_;
    return it->second.surface;
  }
  SDL_Surface* surface = loadPicture(file, 0, 0);
  // Stretched only from four bytes a pixel.
  if (surface && surface->format->BytesPerPixel != 4) {
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = wide;
  }
  auto& entry = entries_[key];
  entry = {Picture{}, paint_, surface ? bytesOf(surface->w, surface->h) : 0, kImage, surface};
  bytes_[kImage] += entry.bytes;
  return surface;
}

void TextureCache::dropOtherSizes(const std::string& file) {
  std::string tail = ':' + file;
  std::erase_if(entries_, [&](auto& item) {
    const std::string& key = item.first;
    bool other = key.starts_with('i') && key.ends_with(tail) && item.second.lastUsed < paint_;
    if (other) release(item.second);
    return other;
  });
}

void TextureCache::release(const Entry& entry) {
  if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
  if (entry.surface) SDL_FreeSurface(entry.surface);
  bytes_[entry.kind] -= entry.bytes;
}

void TextureCache::endPaint() {
  ++paint_;
  std::erase_if(entries_, [&](auto& item) {
    bool stale = paint_ - item.second.lastUsed >
                 (item.second.surface ? kKeepDecodedPaints : kKeepPaints);
    if (stale) release(item.second);
    return stale;
  });
  for (Kind kind : {kText, kImage})
    while (bytes_[kind] > kMostBytes[kind] && dropLeastRecent(kind)) {
    }
  fonts_.endPaint();
}

bool TextureCache::dropLeastRecent(Kind kind) {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->second.kind == kind && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
      oldest = it;
  // What the paint just made shows stays, however much it is: it is drawn again next time.
  if (oldest == entries_.end() || oldest->second.lastUsed + 1 >= paint_) return false;
  release(oldest->second);
  entries_.erase(oldest);
  return true;
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_) release(entry);
  entries_.clear();
  bytes_[kText] = bytes_[kImage] = 0;
}

}  // namespace app
