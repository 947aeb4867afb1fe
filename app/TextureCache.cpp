#include "app/TextureCache.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/PictureMaking.h"

namespace app {

namespace {

// A texture unused by this many paints in a row is freed.
constexpr unsigned long kKeepPaints = 60;
// What no screen shows any longer is kept, of each kind, up to this many bytes
// for each byte of the window: texts, and pictures. What the last paint showed
// is kept whatever its size, for as long as it is shown.
constexpr double kOffScreenShare[] = {0.15, 0.15};

// Freed texture memory past this is handed back to the system.
constexpr std::size_t kTrimAfterFreeing = 1u << 20;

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
    picture.opaque = kind == kImage && isOpaque(surface);
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
  }
  ++made_;
  // A failure is remembered too, so that it is not tried again on every paint.
  std::size_t bytes = bytesOf(picture.w, picture.h);
  auto& entry = entries_[key];
  release(entry);
  entry = {picture, paint_, bytes, kind};
  entry.picture.held = &entry;
  bytes_[kind] += bytes;
  return entry.picture;
}

Picture TextureCache::rememberMade(const std::string& key, Uint32 format, int w, int h,
                                   const std::function<bool(SDL_Surface*)>& make) {
  // Made straight in the texture's own pixels: no second copy of a big picture on the way.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  bool made = false, opaque = false;
  if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format)) {
      made = make(out);
      opaque = made && isOpaque(out);
      SDL_FreeSurface(out);
    }
    SDL_UnlockTexture(texture);
  }
  if (!made && texture) SDL_DestroyTexture(texture);
  Picture picture;
  if (made) {
    picture = {texture, w, h};
    picture.opaque = opaque;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  ++made_;
  auto& entry = entries_[key];
  release(entry);
  entry = {picture, paint_, made ? bytesOf(w, h) : 0, kImage};
  entry.picture.held = &entry;
  bytes_[kImage] += entry.bytes;
  return entry.picture;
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
  return setTextSurface(fonts_.font(pixelSize), block, color, align);
}

SDL_Surface* TextureCache::loadPicture(const std::string& file, int w, int h) {
  return app::loadPicture(assetFolder_ + "/" + file, w, h);
}

Picture TextureCache::image(const std::string& file, int w, int h, SDL_Rect shown) {
  w = std::clamp(w, 1, kLargestPicture);
  h = std::clamp(h, 1, kLargestPicture);
  bool svg = endsWith(file, ".svg");
  SDL_Rect whole{0, 0, w, h}, part = whole;
  if (!svg && (shown.w <= 0 || !SDL_IntersectRect(&shown, &whole, &part))) part = whole;
  // Asked for every picture on screen at every paint: the name is set in a buffer
  // kept for its capacity, without a new string.
  std::string& key = imageKey_;
  key.assign(1, 'i');
  for (int n : {w, h, part.x, part.y, part.w, part.h}) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    key.append(digits, end).push_back(',');
  }
  key.append(file);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = paint_;
    return it->second.picture;
  }
  if (!isAssetName(file)) return remember(key, nullptr, kImage);
  asked_.insert(key);
  if (!askedBefore_.contains(key)) {
    if (Picture stand = standIn(file, svg); stand.texture) {
      standIns_ = true;
      return stand;
    }
  }
  if (svg) {
    SDL_Surface* drawn = loadPicture(file, w, h);
    if (!drawn) return remember(key, nullptr, kImage);
    Picture picture = rememberMade(key, kPictureFormat, w, h,
                                   [&](SDL_Surface* out) { return fillWith(drawn, out); });
    SDL_FreeSurface(drawn);
    return picture;
  }
  // A PNG is decoded once and drawn straight from its pixels, stretched at each
  // paint only where that paint draws it: no picture of the window's size is
  // kept for it, at any scale.
  SDL_Surface* source = decoded(file);
  // Still again: the texture it moved with is no longer drawn.
  drop("s:" + file);
  if (!source) return remember(key, nullptr, kImage);
  const Entry& pixels = entries_["d:" + file];
  Picture picture;
  picture.source = source;
  picture.w = w;
  picture.h = h;
  picture.opaque = pixels.picture.opaque;
  picture.held = &pixels;
  return picture;
}

Picture TextureCache::standIn(const std::string& file, bool svg) {
  Picture found;
  if (svg) {
    // The largest size of the file the last paint drew.
    std::string tail = ',' + file;
    Entry* best = nullptr;
    for (auto& [key, entry] : entries_)
      if (entry.shownBefore && entry.picture.texture && key.starts_with('i') &&
          key.ends_with(tail) &&
          (!best || entry.picture.w * entry.picture.h > best->picture.w * best->picture.h))
        best = &entry;
    if (best) {
      best->lastUsed = paint_;
      found = best->picture;
    }
  } else {
    found = pngStandIn(file);
  }
  found.standIn = found.texture != nullptr;
  found.x = found.y = 0;
  return found;
}

Picture TextureCache::pngStandIn(const std::string& file) {
  std::string key = "s:" + file;
  if (auto it = entries_.find(key); it != entries_.end() && it->second.shownBefore) {
    it->second.lastUsed = paint_;
    return it->second.picture;
  }
  auto source = entries_.find("d:" + file);
  if (source == entries_.end() || !source->second.shownBefore || !source->second.surface) return {};
  // While its size keeps changing a PNG is drawn from the whole of it as a
  // texture, made from the decoded pixels, which are let go meanwhile: the
  // pixels are held once, not twice.
  SDL_Surface* pixels = source->second.surface;
  // An 8-bit picture (a backdrop, in a window being resized) is stretched from
  // its own pixels at every size: as a texture it would take four bytes a pixel.
  if (pixels->format->format == SDL_PIXELFORMAT_INDEX8) return {};
  // Streaming, so that its pixels can be read back when the move holds still.
  Picture made = rememberMade(key, pixels->format->format, pixels->w, pixels->h,
                              [&](SDL_Surface* out) {
                                return SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format,
                                                         pixels->pixels, pixels->pitch, out->format->format,
                                                         out->pixels, out->pitch) == 0;
                              });
  drop("d:" + file);
  return made;
}

SDL_Surface* TextureCache::pixelsOfStandIn(const std::string& file) {
  auto it = entries_.find("s:" + file);
  if (it == entries_.end() || !it->second.picture.texture) return nullptr;
  SDL_Texture* texture = it->second.picture.texture;
  Uint32 format = 0;
  int w = 0, h = 0, pitch = 0;
  void* pixels = nullptr;
  SDL_QueryTexture(texture, &format, nullptr, &w, &h);
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Surface* copy = nullptr;
  if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format)) {
    copy = SDL_DuplicateSurface(view);
    SDL_FreeSurface(view);
  }
  SDL_UnlockTexture(texture);
  return copy;
}

void TextureCache::drop(const std::string& key) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    release(it->second);
    entries_.erase(it);
    ++forgotten_;
  }
}

void TextureCache::keep(const void* held) {
  // Only ever the address of an entry still in the map: see forgotten().
  if (held) static_cast<Entry*>(const_cast<void*>(held))->lastUsed = paint_;
}

SDL_Surface* TextureCache::decoded(const std::string& file) {
  std::string key = "d:" + file;
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = paint_;
    return it->second.surface;
  }
  // A PNG that has just stopped moving is read back from the texture it moved with.
  SDL_Surface* surface = pixelsOfStandIn(file);
  if (!surface && isAssetName(file)) surface = decodedPicture(assetFolder_ + "/" + file);
  auto& entry = entries_[key];
  std::size_t bytes = surface ? static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h) : 0;
  entry = {Picture{}, paint_, bytes, kImage, surface};
  entry.picture.opaque = surface && isOpaque(surface);
  entry.picture.held = &entry;
  bytes_[kImage] += entry.bytes;
  return surface;
}

void TextureCache::release(const Entry& entry) {
  if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
  if (entry.surface) SDL_FreeSurface(entry.surface);
  bytes_[entry.kind] -= entry.bytes;
}

void TextureCache::endPaint(int w, int h) {
  unsigned long shown = paint_++;
  askedBefore_.swap(asked_);
  asked_.clear();
  standIns_ = false;
  for (auto& [key, entry] : entries_) entry.shownBefore = entry.lastUsed == shown;
  if (std::erase_if(entries_, [&](auto& item) {
        bool stale = paint_ - item.second.lastUsed > kKeepPaints;
        if (stale) release(item.second);
        return stale;
      }) > 0)
    ++forgotten_;
  std::size_t offScreen[2] = {0, 0};
  for (const auto& [key, entry] : entries_)
    if (entry.lastUsed != shown) offScreen[entry.kind] += entry.bytes;
  double windowBytes = static_cast<double>(bytesOf(std::max(w, 1), std::max(h, 1)));
  for (Kind kind : {kText, kImage}) {
    auto most = static_cast<std::size_t>(windowBytes * kOffScreenShare[kind]);
    while (offScreen[kind] > most) {
      std::size_t freed = dropLeastRecent(kind, shown);
      if (freed == 0) break;
      offScreen[kind] -= std::min(freed, offScreen[kind]);
    }
  }
  fonts_.endPaint();
  returnFreedMemory();
}

void TextureCache::returnFreedMemory() {
#ifdef __GLIBC__
  // Small textures live among the allocator's other blocks, and what they free in
  // the middle of its heap stays with the process until it is handed back: once a
  // good deal has been freed (a screen left), it is.
  std::size_t held = bytes_[kText] + bytes_[kImage];
  if (held + kTrimAfterFreeing < heldAtTrim_) {
    malloc_trim(0);
    heldAtTrim_ = held;
  }
  heldAtTrim_ = std::max(heldAtTrim_, held);
#endif
}

std::size_t TextureCache::dropLeastRecent(Kind kind, unsigned long shown) {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->second.kind == kind && it->second.lastUsed != shown &&
        (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
      oldest = it;
  if (oldest == entries_.end()) return 0;
  // An empty entry (a picture that could not be made) frees nothing but is gone too.
  std::size_t freed = std::max<std::size_t>(oldest->second.bytes, 1);
  release(oldest->second);
  entries_.erase(oldest);
  ++forgotten_;
  return freed;
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_) release(entry);
  entries_.clear();
  ++forgotten_;
  bytes_[kText] = bytes_[kImage] = 0;
  asked_.clear();
  askedBefore_.clear();
}

}  // namespace app
