#pragma once
// Making the pictures the stage is drawn with, apart from keeping them: texts set
// in the game's font, picture files read (SVG rasterized at the size asked for,
// PNG decoded) and pictures stretched to the pixels they cover. Each call makes a
// new surface, or null when it cannot.

#include <SDL.h>

#include <string>

#include "app/TextLayout.h"
#include "platform/Scene.h"

namespace app {

// A picture is never made larger than this on either side.
inline constexpr int kLargestPicture = 4096;

// True when `s` ends with `tail`, whatever the case of `s`.
bool endsWith(const std::string& s, const char* tail);

// The lines of `block` in `font`, aligned "left", "right" or centred.
SDL_Surface* setTextSurface(TTF_Font* font, const TextBlock& block, platform::Color color,
                            const std::string& align);

// The picture file at `path`: an SVG rasterized to cover `w` x `h` pixels
// (never fewer on either axis, exact on one), anything else decoded as it is.
SDL_Surface* loadPicture(const std::string& path, int w, int h);
// A picture file decoded as it is, for stretching: as SDL_PIXELFORMAT_ARGB8888,
// or as SDL_PIXELFORMAT_INDEX8 with its palette when it comes in 8-bit colour.
SDL_Surface* decodedPicture(const std::string& path);
// True when no pixel of a decoded picture lets anything under it show through.
bool isOpaque(SDL_Surface* surface);

// The byte order of every picture kept for drawing, the one texts and decoded PNGs
// come in and the window's own surface has on common displays: copied or blended
// into the window, a picture in another order would be reordered pixel by pixel,
// several times slower in software.
inline constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

// `from` copied, or stretched (bilinear) when the sizes differ, to fill `out`, in the
// byte order of `out`.
bool fillWith(SDL_Surface* from, SDL_Surface* out);

// `surface` stretched to exactly `w` x `h`, in place of `surface`; `surface`
// itself when it cannot be.
SDL_Surface* toSize(SDL_Surface* surface, int w, int h);
// Into `out`, the part `part` of `source` stretched (bilinear) to a box of `w` x `h` pixels.
// Each pixel depends on the box alone, never on the part asked for, so that the
// parts of a picture partly outside the window agree with one another.
bool stretchPart(SDL_Surface* source, int w, int h, SDL_Rect part, SDL_Surface* out);

}  // namespace app
