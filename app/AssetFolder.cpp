#include "app/AssetFolder.h"

#include <SDL.h>

#include <filesystem>

namespace app {

std::string findAssetFolder() {
  namespace fs = std::filesystem;
  if (char* base = SDL_GetBasePath()) {
    fs::path beside = fs::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (fs::is_directory(beside / "scenes", ec)) return beside.string();
  }
  return AA_ASSET_DIR;
}

}  // namespace app
