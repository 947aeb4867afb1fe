#pragma once
// Contact sheets: every class of one scene file on every frame, each in a cell
// captioned with its class and frame, drawn headless into one PNG per file.

#include <string>

namespace app {

// Writes `outFolder`/<scene file name>.png for each scene file; false when one
// could not be drawn or written (said on standard error).
bool writeGallery(const std::string& assetFolder, const std::string& outFolder);

}  // namespace app
