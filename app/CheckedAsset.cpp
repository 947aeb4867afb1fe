/*
 * Reads a picture or sound file whole into memory, has pictures checked there, and only then hands
 * those same bytes to SDL through a custom SDL_RWops. Reading goes through readAsset, refusal
 * through refused, and streamOver wraps what passed, so the decoder sees exactly the bytes that
 * were checked. Failures come back as nullptr. The stream owns its bytes, and closing it frees
 * both.
 */
#include "app/CheckedAsset.h"

#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>

namespace app {

namespace {

// A read-only stream that owns the bytes it reads.
struct OwnedBytes {
  std::string bytes;
  Sint64 at = 0;
};

OwnedBytes& ownedBy(SDL_RWops* rw) { return *static_cast<OwnedBytes*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return static_cast<Sint64>(ownedBy(rw).bytes.size()); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  OwnedBytes& owned = ownedBy(rw);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? owned.at : streamSize(rw);
  // Clamped, not refused: at 4 in a 10-byte stream, seeking -6 from the current place lands on 0.
  // Keeping `at` within 0 and the size is what lets streamRead subtract it without going negative.
  owned.at = std::clamp<Sint64>(base + offset, 0, streamSize(rw));
  return owned.at;
}

size_t streamRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
  OwnedBytes& owned = ownedBy(rw);
  if (size == 0) return 0;
  auto left = static_cast<size_t>(streamSize(rw) - owned.at);
  // Whole objects only: with 10 bytes left, size 4 and count 5 give 2 objects, and the last 2
  // bytes stay unread.
  size_t whole = std::min(count, left / size);
  std::copy_n(owned.bytes.data() + owned.at, whole * size, static_cast<char*>(to));
  owned.at += static_cast<Sint64>(whole * size);
  return whole;
}

size_t streamWrite(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("read-only stream");
  return 0;
}

int streamClose(SDL_RWops* rw) {
  // The bytes go first, since the pointer to them lives in `rw`.
  delete &ownedBy(rw);
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* streamOver(std::string bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = streamSize;
  rw->seek = streamSeek;
  rw->read = streamRead;
  rw->write = streamWrite;
  rw->close = streamClose;
  rw->hidden.unknown.data1 = new OwnedBytes{std::move(bytes)};
  return rw;
}

// The file's bytes, or nullopt with SDL's error set to why not.
std::optional<std::string> readAsset(const std::string& file, std::uintmax_t cap) {
  platform::FileContents contents = platform::readPlainFile(file, cap);
  if (!contents.bytes) SDL_SetError("%s", contents.problem.c_str());
  return std::move(contents.bytes);
}

bool refused(const std::string& problem) {
  if (problem.empty()) return false;
  // Passed as an argument, so that a percent sign in the text is not taken for a format.
  SDL_SetError("%s", problem.c_str());
  return true;
}

bool drawsNothing(SDL_Surface* surface) {
  Uint32 alpha = surface->format->Amask;
  // Without an alpha mask in 32-bit pixels there is no transparency to test, so the surface counts
  // as drawn.
  if (surface->format->BytesPerPixel != 4 || alpha == 0) return false;
  SDL_LockSurface(surface);
  bool blank = true;
  for (int y = 0; y < surface->h && blank; ++y) {
    // The pitch is in bytes and may be more than the width needs, so rows are stepped in bytes.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::size_t>(y) * surface->pitch);
    blank = std::none_of(row, row + surface->w, [&](Uint32 pixel) { return (pixel & alpha) != 0; });
  }
  SDL_UnlockSurface(surface);
  return blank;
}

}  // namespace

SDL_RWops* openAssetStream(const std::string& file, std::uintmax_t cap) {
  auto bytes = readAsset(file, cap);
  return bytes ? streamOver(std::move(*bytes)) : nullptr;
}

SDL_Surface* loadCheckedPng(const std::string& file, std::uint64_t maxPixels) {
  auto bytes = readAsset(file, platform::caps::kPictureBytes);
  if (!bytes || refused(platform::pngProblem(*bytes, maxPixels))) return nullptr;
  SDL_RWops* stream = streamOver(std::move(*bytes));
  // The 1 makes SDL_image close the stream, even when decoding fails.
  return stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
}

SDL_Surface* rasterizeCheckedSvg(const std::string& file, int w, int h) {
  auto bytes = readAsset(file, platform::caps::kPictureBytes);
  if (!bytes || refused(platform::svgProblem(*bytes))) return nullptr;
  SDL_RWops* stream = streamOver(std::move(*bytes));
  if (!stream) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, w, h);
  // The SVG loader leaves the stream open, unlike the PNG call above.
  SDL_RWclose(stream);
  if (surface && drawsNothing(surface)) sayImageNotReadable(file, "draws nothing");
  return surface;
}

void sayImageNotReadable(const std::string& file, const std::string& why) {
  // Only the window's thread draws; a picture asked for at every size says it once.
  static std::set<std::string> said;
  // Keyed by file alone: a second reason for the same file is not printed.
  if (said.insert(file).second) std::cerr << "Image not readable: " << file << " (" << why << ")\n";
}

}  // namespace app
