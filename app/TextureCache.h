#pragma once
// The textures the stage is drawn with that cost something to make: rendered
// texts (one font per pixel size) and image files. Entries not used by the last
// few paints are dropped, so a long session does not grow without bound.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>

#include "platform/Scene.h"

namespace app {

struct Picture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string fontFile, std::string assetFolder);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line breaks).
  // An empty picture when there is nothing to show or no font.
  Picture text(const std::string& text, int pixelSize, platform::Color color, int wrapWidth,
               const std::string& align);
  // A BMP file under the asset folder; an empty picture when it cannot be read.
  Picture image(const std::string& file);

  // Marks the end of one paint: entries unused for a while are freed.
  void endPaint();
  // Drops every texture (their contents are lost when the render targets are reset).
  void clear();

 private:
  struct Entry {
    Picture picture;
    unsigned long lastUsed = 0;
  };
  TTF_Font* font(int pixelSize);
  Picture remember(const std::string& key, SDL_Surface* surface);
  Picture lookUp(const std::string& key);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  std::string assetFolder_;
  bool fontMissing_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  unsigned long paint_ = 0;
};

}  // namespace app
