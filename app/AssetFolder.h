#pragma once
// Where the authored scenes, sounds and pictures are: the installed copy in the
// prefix the binary was installed to (found from the binary's own folder), else,
// for a binary in its build folder, the source tree it was built from.

#include <string>

namespace app {

std::string findAssetFolder();

}  // namespace app
