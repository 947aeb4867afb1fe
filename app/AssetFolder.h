#pragma once
// Where the authored scenes and sounds are: an assets/ folder beside the binary
// (an installed copy) if there is one, else the source tree the binary was built from.

#include <string>

namespace app {

std::string findAssetFolder();

}  // namespace app
