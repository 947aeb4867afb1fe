#pragma once
// The game's pictures and sounds read for SDL through the careful reading of
// platform/AssetFile.h: only plain files, within their size caps, and a picture
// only when its header says it is whole and not too large to decode.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/AssetFile.h"

namespace app {

// A stream over the whole of the file, or nullptr with SDL's error saying why.
SDL_RWops* openAssetStream(const std::string& file, std::uintmax_t cap);
// The PNG decoded, or nullptr with SDL's error saying why ("too large", "not a PNG"...).
SDL_Surface* loadCheckedPng(const std::string& file,
                            std::uint64_t maxPixels = platform::caps::kPicturePixels);
// The SVG rasterized to fit `w` x `h`, or nullptr with SDL's error saying why. One
// that comes out with nothing drawn is said to be unreadable too, and drawn so.
SDL_Surface* rasterizeCheckedSvg(const std::string& file, int w, int h);
// "Image not readable: <file> (<why>)" on standard error, once per file.
void sayImageNotReadable(const std::string& file, const std::string& why);

}  // namespace app
