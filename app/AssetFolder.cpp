#include "app/AssetFolder.h"

#include <SDL.h>

#include <filesystem>

namespace app {

namespace {

namespace fs = std::filesystem;

// The binary's own folder comes from the system (the link to the running
// program), not from the command line, the working folder or the environment.
fs::path binaryFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path folder(base);
  SDL_free(base);
  return folder;
}

bool holdsScenes(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "scenes", ec);
}

}  // namespace

std::string findAssetFolder() {
  fs::path binary = binaryFolder();
  if (binary.empty()) return AA_ASSET_DIR;
  fs::path installed = (binary / AA_ASSETS_FROM_BINARY).lexically_normal();
  if (holdsScenes(installed)) return installed.string();
  // The source tree only for a binary still in the folder it was built in: an
  // installed one that lost its files must say so, not play from somewhere else.
  std::error_code ec;
  if (fs::equivalent(binary, AA_BUILD_FOLDER, ec)) return AA_ASSET_DIR;
  return installed.string();
}

}  // namespace app
