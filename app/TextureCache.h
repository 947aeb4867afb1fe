#pragma once
// Keeps the textures the stage is drawn with that cost something to make: set
// texts (at the pixel size they are shown at) and pictures (SVG rasterized to the
// size they are drawn at, PNG as decoded; app/PictureMaking makes them). Each
// is made on first use, never ahead, and kept for as long as a paint shows it,
// whether or not that paint drew it again. What no paint shows any longer is
// dropped after a while, the least recent first past a share of the window's own
// size: a zoom, a long session or a window resized again and again does not grow
// memory, and a screen that plays on never makes its pictures again.

#include <SDL.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/TextLayout.h"
#include "platform/Scene.h"

namespace app {

struct Picture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  // Where it stands in its box, when it is only a part of a picture.
  int x = 0, y = 0;
  // No pixel lets what is under it show through: drawn at full alpha, it is copied, not blended.
  bool opaque = false;
  // A PNG as decoded, to be stretched to `w` x `h` where it is drawn; no texture then.
  SDL_Surface* source = nullptr;
  // Made at another size, to be drawn scaled to the whole box: a picture whose
  // size changes from paint to paint (a zoom) is made again only once it holds still.
  bool standIn = false;
  // Where the cache keeps it, for TextureCache::keep(); null when it keeps nothing.
  const void* held = nullptr;
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string fontFile, std::string assetFolder);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The lines of `block`, set in `font`; an empty picture when there is nothing to show.
  Picture text(const TextBlock& block, int pixelSize, platform::Color color,
               const std::string& align);
  // The same under a name made once by textKey().
  Picture text(const std::string& key, const TextBlock& block, int pixelSize,
               platform::Color color, const std::string& align);
  // The same shrunk to exactly `w` x `h` pixels, for a text too big for its box.
  Picture shrunkText(const std::string& key, const TextBlock& block, int pixelSize,
                     platform::Color color, const std::string& align, int w, int h);
  static std::string textKey(const TextBlock& block, int pixelSize, platform::Color color,
                             const std::string& align);
  // A picture file under the asset folder for a box of `w` x `h` pixels, exactly
  // that size; an empty picture when it cannot be read. A PNG comes as decoded,
  // for the drawer to stretch where it draws it.
  // A size asked for first while the last paint drew the file at another size gets
  // that picture as a stand-in; the same size asked for by the next paint again is made.
  Picture image(const std::string& file, int w, int h, SDL_Rect shown = {0, 0, 0, 0});
  // True when the paint under way drew a stand-in: the next one must draw all again.
  bool drewStandIns() const { return standIns_; }
  // Counts the paint under way as showing a picture an earlier paint was given, as
  // asking for it again would, without naming it: `held` is the picture's `held`,
  // good for as long as forgotten() stays the same.
  void keep(const void* held);
  // Changes each time the cache lets go of any picture it held.
  unsigned long forgotten() const { return forgotten_; }

  FontShelf& fonts() { return fonts_; }

  // Marks the end of one paint over an output of `w` x `h` pixels: what it did
  // not show and was unused for a while, or past the room kept, is freed.
  void endPaint(int w, int h);
  // Drops every texture (their contents are lost when the render targets are reset).
  void clear();
  std::size_t size() const { return entries_.size(); }
  // How many texts and pictures it has made so far.
  std::size_t made() const { return made_; }
  // What the kept textures hold, in bytes.
  std::size_t bytes() const { return bytes_[kText] + bytes_[kImage]; }

 private:
  // Texts are quick to make again; pictures (an SVG rasterized) are not, and have more room.
  enum Kind { kText = 0, kImage = 1 };
  struct Entry {
    Picture picture;
    unsigned long lastUsed = 0;
    std::size_t bytes = 0;
    Kind kind = kText;
    // A PNG as decoded; no texture then.
    SDL_Surface* surface = nullptr;
    // Drawn by the last paint.
    bool shownBefore = false;
  };
  // Frees the least recent entry of that kind that the paint `shown` did not use;
  // the bytes freed, 0 when there is none.
  std::size_t dropLeastRecent(Kind kind, unsigned long shown);
  Picture remember(const std::string& key, SDL_Surface* surface, Kind kind);
  Picture lookUp(const std::string& key);
  // A picture of `w` x `h` pixels drawn by `make` into the texture itself.
  Picture rememberMade(const std::string& key, Uint32 format, int w, int h,
                       const std::function<bool(SDL_Surface*)>& make);
  SDL_Surface* setSurface(const TextBlock& block, int pixelSize, platform::Color color,
                          const std::string& align);
  SDL_Surface* loadPicture(const std::string& file, int w, int h);
  SDL_Surface* decoded(const std::string& file);
  // Another size of `file` that the last paint drew, to draw scaled in its place;
  // an empty picture when there is none.
  Picture standIn(const std::string& file, bool svg);
  // The stand-in of a PNG whose size changes from paint to paint.
  Picture pngStandIn(const std::string& file);
  // A copy of the pixels of a PNG's stand-in, to draw it from once it is still; null when there is none.
  SDL_Surface* pixelsOfStandIn(const std::string& file);
  // Hands memory back to the system once much has been freed since it last did.
  void returnFreedMemory();
  // Frees the entry under `key`, if any.
  void drop(const std::string& key);
  // Frees what `entry` holds; the entry itself is erased or overwritten next.
  void release(const Entry& entry);

  SDL_Renderer* renderer_;
  std::string assetFolder_;
  FontShelf fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string imageKey_;
  // The pictures asked for and not yet made, by this paint and by the last.
  std::unordered_set<std::string> asked_, askedBefore_;
  bool standIns_ = false;
  std::size_t made_ = 0;
  std::size_t bytes_[2] = {0, 0};
  unsigned long paint_ = 0;
  unsigned long forgotten_ = 0;
  // What the kept textures held at most since memory was last handed back.
  std::size_t heldAtTrim_ = 0;
};

// True for a picture name that stays inside the asset folder: relative, no "..".
bool isAssetName(const std::string& file);

}  // namespace app
