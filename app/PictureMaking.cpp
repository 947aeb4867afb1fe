#include "app/PictureMaking.h"

#include <SDL_image.h>

#include "app/CheckedAsset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app {

namespace {

int wrappedAlign(const std::string& align) {
  if (align == "left") return TTF_WRAPPED_ALIGN_LEFT;
  if (align == "right") return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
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

// ABGR8888 and ARGB8888 differ only in where red and blue stand.
void swapRedAndBlue(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                          static_cast<std::size_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x];
      row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
  }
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

// (a (256 - share) + b share + 128) / 256 for each byte, two bytes at a time.
Uint32 blend(Uint32 a, Uint32 b, int share) {
  auto keep = static_cast<Uint32>(256 - share), take = static_cast<Uint32>(share);
  Uint32 even = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * take + 0x00800080u) >> 8;
  Uint32 odd = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * take + 0x00800080u;
  return (even & 0x00FF00FFu) | (odd & 0xFF00FF00u);
}

// The ARGB8888 colour of each index of an 8-bit picture; its colour key, if any, clear.
std::array<Uint32, 256> paletteColours(SDL_Surface* indexed) {
  std::array<Uint32, 256> colours{};
  const SDL_Palette* palette = indexed->format->palette;
  for (int i = 0; palette && i < std::min(palette->ncolors, 256); ++i) {
    const SDL_Color& c = palette->colors[i];
    colours[static_cast<std::size_t>(i)] = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
  }
  Uint32 key = 0;
  if (SDL_GetColorKey(indexed, &key) == 0 && key < 256) colours[key] = 0;
  return colours;
}

bool isIndexed(const SDL_Surface* surface) { return surface->format->format == SDL_PIXELFORMAT_INDEX8; }

// An ABGR8888 picture (a PNG as decoded) as ARGB8888 in the same pixels, which
// change hands to the surface returned: a big picture is never held twice on
// the way. Null, and `surface` as it was, when that cannot be.
SDL_Surface* reorderedInPlace(SDL_Surface* surface) {
  if (surface->flags & SDL_PREALLOC) return nullptr;  // its pixels are not its own to hand on
  SDL_Surface* reordered = SDL_CreateRGBSurfaceWithFormatFrom(
      surface->pixels, surface->w, surface->h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!reordered) return nullptr;
  swapRedAndBlue(surface);
  // Freed with `reordered` as they were allocated for `surface`, and not with `surface`.
  reordered->flags = (reordered->flags & ~SDL_PREALLOC) | (surface->flags & SDL_SIMD_ALIGNED);
  surface->flags |= SDL_PREALLOC;
  SDL_FreeSurface(surface);
  return reordered;
}

}  // namespace

bool endsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() &&
         std::equal(t.rbegin(), t.rend(), s.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

SDL_Surface* setTextSurface(TTF_Font* font, const TextBlock& block, platform::Color color,
                            const std::string& align) {
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, wrappedAlign(align));
  SDL_Color c{color.r, color.g, color.b, 255};
  // Wrapped only at the line breaks: the lines are already set.
  std::string lines = joinedLines(block);
  return TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), c, 0);
}

SDL_Surface* loadPicture(const std::string& path, int w, int h) {
  SDL_Surface* surface = nullptr;
  if (endsWith(path, ".svg")) {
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

bool fillWith(SDL_Surface* from, SDL_Surface* out) {
  Uint32 source = from->format->format, target = out->format->format;
  if (from->w == out->w && from->h == out->h)
    return SDL_ConvertPixels(from->w, from->h, source, from->pixels, from->pitch, target,
                             out->pixels, out->pitch) == 0;
  bool swapOnly = (source == SDL_PIXELFORMAT_ABGR8888 && target == SDL_PIXELFORMAT_ARGB8888) ||
                  (source == SDL_PIXELFORMAT_ARGB8888 && target == SDL_PIXELFORMAT_ABGR8888);
  if (source != target && !swapOnly) {
    SDL_Surface* reordered = SDL_ConvertSurfaceFormat(from, target, 0);
    bool filled = reordered && fillWith(reordered, out);
    if (reordered) SDL_FreeSurface(reordered);
    return filled;
  }
  // Stretched in the source's byte order straight into `out`, then put in its own.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32,
                                                         out->pitch, source);
  bool filled = view && SDL_SoftStretchLinear(from, nullptr, view, nullptr) == 0;
  if (view) SDL_FreeSurface(view);
  if (filled && swapOnly) swapRedAndBlue(out);
  return filled;
}

SDL_Surface* toSize(SDL_Surface* surface, int w, int h) {
  if (!surface || (surface->w == w && surface->h == h) || w < 1 || h < 1) return surface;
  SDL_Surface* sized = stretched(surface, w, h);
  if (!sized) return surface;
  SDL_FreeSurface(surface);
  return sized;
}

bool stretchPart(SDL_Surface* source, int w, int h, SDL_Rect part, SDL_Surface* out) {
  if (part.w <= 0 || part.h <= 0) return true;
  // An 8-bit picture (a full-stage backdrop kept at a quarter of the bytes) is
  // looked up in its palette as its rows are read.
  const bool indexed = isIndexed(source);
  const std::array<Uint32, 256> colours = indexed ? paletteColours(source) : std::array<Uint32, 256>{};
  std::vector<Sample> across(static_cast<std::size_t>(part.w));
  for (int x = 0; x < part.w; ++x) across[static_cast<std::size_t>(x)] = sampleAt(part.x + x, source->w, w);
  // The source columns this part samples, blended down once per row of the part.
  int first = across.front().first, last = across.back().second;
  std::vector<Uint32> down(static_cast<std::size_t>(last - first + 1));
  SDL_LockSurface(source);
  const auto* pixels = static_cast<const Uint8*>(source->pixels);
  auto pitch = static_cast<std::size_t>(source->pitch);
  for (int y = 0; y < part.h; ++y) {
    Sample along = sampleAt(part.y + y, source->h, h);
    const Uint8* top = pixels + static_cast<std::size_t>(along.first) * pitch;
    const Uint8* bottom = pixels + static_cast<std::size_t>(along.second) * pitch;
    if (indexed) {
      for (int c = first; c <= last; ++c)
        down[static_cast<std::size_t>(c - first)] = blend(colours[top[c]], colours[bottom[c]], along.share);
    } else {
      const auto* topRow = reinterpret_cast<const Uint32*>(top);
      const auto* bottomRow = reinterpret_cast<const Uint32*>(bottom);
      for (int c = first; c <= last; ++c)
        down[static_cast<std::size_t>(c - first)] = blend(topRow[c], bottomRow[c], along.share);
    }
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < part.w; ++x) {
      const Sample& s = across[static_cast<std::size_t>(x)];
      row[x] = blend(down[static_cast<std::size_t>(s.first - first)],
                     down[static_cast<std::size_t>(s.second - first)], s.share);
    }
  }
  SDL_UnlockSurface(source);
  return true;
}

bool isOpaque(SDL_Surface* surface) {
  if (isIndexed(surface)) {
    const SDL_Palette* palette = surface->format->palette;
    return palette && !SDL_HasColorKey(surface) &&
           std::all_of(palette->colors, palette->colors + palette->ncolors,
                       [](const SDL_Color& c) { return c.a == 255; });
  }
  if (surface->format->BytesPerPixel != 4) return false;
  Uint32 mask = surface->format->Amask;
  if (mask == 0) return true;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

SDL_Surface* decodedPicture(const std::string& path) {
  SDL_Surface* surface = loadPicture(path, 0, 0);
  // Stretched only from four bytes a pixel, in the one order the drawer stretches
  // into, or from one byte and its palette.
  if (surface && surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
    if (SDL_Surface* reordered = reorderedInPlace(surface)) return reordered;
  }
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 && !isIndexed(surface)) {
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = wide;
  }
  return surface;
}

}  // namespace app
