#pragma once
// What lies under the parts of the window that change again and again. A lock that
// pulses over still pictures changes the same few pixels at every frame: the
// pictures under it are drawn there once, their pixels noted, and at each later
// frame copied back under the pulse instead of being blended all over again.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace app {

class Underlays {
 public:
  explicit Underlays(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Underlays() { clear(); }
  Underlays(const Underlays&) = delete;
  Underlays& operator=(const Underlays&) = delete;

  // Copies back onto the output the pixels noted for `area` under `key` (what was
  // drawn there); false when there are none.
  bool restore(const SDL_Rect& area, std::uint64_t key);
  // Notes the output's pixels in `area` as what `key` draws there, the second time
  // the same area and key come: what changes only once is not worth a copy. All
  // kept together stay within a small share of the output's `outputPixels`.
  void note(const SDL_Rect& area, std::uint64_t key, long long outputPixels);
  void clear();

 private:
  struct Entry {
    SDL_Rect area;
    std::uint64_t key;
    SDL_Texture* pixels;  // null until the area and key come again
    unsigned long lastUsed;
  };
  Entry* find(const SDL_Rect& area, std::uint64_t key);
  SDL_Texture* readOutput(const SDL_Rect& area);
  // Drops the least recently used entry (with `onlyNoted`, of those with pixels),
  // giving the pixels it freed; false when there is none.
  bool dropOldest(bool onlyNoted, long long& freed);

  SDL_Renderer* renderer_;
  std::vector<Entry> entries_;
  unsigned long uses_ = 0;
};

}  // namespace app
