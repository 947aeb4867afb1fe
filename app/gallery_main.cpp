// aa-gallery OUT_FOLDER [ASSET_FOLDER]: contact sheets of every class and frame.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>

#include "app/AssetFolder.h"
#include "app/Gallery.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: aa-gallery OUT_FOLDER [ASSET_FOLDER]\n";
    return 2;
  }
  // Drawn on a surface in memory: no display, no window.
  if (TTF_Init() != 0) {
    std::cerr << "No text drawing: " << TTF_GetError() << '\n';
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  std::string assets = argc > 2 ? argv[2] : app::findAssetFolder();
  bool ok = app::writeGallery(assets, argv[1]);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}
