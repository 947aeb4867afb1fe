#include "app/Underlays.h"

#include <algorithm>

namespace app {

namespace {

// Kept in all: at most this many areas, noted or only seen once, and at most this
// share of the output's pixels.
constexpr std::size_t kMostAreas = 16;
constexpr long long kKeptShare = 16;

long long pixelsOf(const SDL_Rect& r) {
  return static_cast<long long>(r.w) * r.h;
}

}  // namespace

Underlays::Entry* Underlays::find(const SDL_Rect& area, std::uint64_t key) {
  for (auto& entry : entries_)
    if (entry.key == key && SDL_RectEquals(&entry.area, &area)) {
      entry.lastUsed = ++uses_;
      return &entry;
    }
  return nullptr;
}

bool Underlays::restore(const SDL_Rect& area, std::uint64_t key) {
  Entry* entry = find(area, key);
  return entry && entry->pixels && SDL_RenderCopy(renderer_, entry->pixels, nullptr, &area) == 0;
}

void Underlays::note(const SDL_Rect& area, std::uint64_t key, long long outputPixels) {
  const long long room = outputPixels / kKeptShare;
  if (area.w <= 0 || area.h <= 0 || pixelsOf(area) > room) return;
  Entry* entry = find(area, key);
  if (!entry) {
    long long freed = 0;
    if (entries_.size() >= kMostAreas) dropOldest(false, freed);
    entries_.push_back({area, key, nullptr, ++uses_});
    return;
  }
  if (entry->pixels) return;
  SDL_Texture* pixels = readOutput(area);
  if (!pixels) return;
  long long held = pixelsOf(area);
  for (const auto& e : entries_)
    if (e.pixels) held += pixelsOf(e.area);
  for (long long freed = 0; held > room && dropOldest(true, freed);) held -= freed;
  // Dropping the others may have moved it.
  if ((entry = find(area, key)))
    entry->pixels = pixels;
  else
    SDL_DestroyTexture(pixels);
}

SDL_Texture* Underlays::readOutput(const SDL_Rect& area) {
  // Read in the format the pictures are made in and written back without blending:
  // the very pixels the output had, whatever its own format.
  SDL_Texture* pixels = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
  void* bytes = nullptr;
  int pitch = 0;
  bool read = pixels && SDL_LockTexture(pixels, nullptr, &bytes, &pitch) == 0;
  if (read) {
    read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, bytes, pitch) == 0;
    SDL_UnlockTexture(pixels);
  }
  if (!read) {
    if (pixels) SDL_DestroyTexture(pixels);
    return nullptr;
  }
  SDL_SetTextureBlendMode(pixels, SDL_BLENDMODE_NONE);
  return pixels;
}

bool Underlays::dropOldest(bool onlyNoted, long long& freed) {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if ((!onlyNoted || it->pixels) && (oldest == entries_.end() || it->lastUsed < oldest->lastUsed))
      oldest = it;
  if (oldest == entries_.end()) return false;
  freed = oldest->pixels ? pixelsOf(oldest->area) : 0;
  if (oldest->pixels) SDL_DestroyTexture(oldest->pixels);
  entries_.erase(oldest);
  return true;
}

void Underlays::clear() {
  for (auto& entry : entries_)
    if (entry.pixels) SDL_DestroyTexture(entry.pixels);
  entries_.clear();
}

}  // namespace app
