#pragma once
// Reading the game's own files (scenes, the sound list, sounds, pictures) as
// carefully as its saved stores: a broken install or a disk error can leave
// anything under those names. A file is read only when it is a plain file, never
// a pipe or a device, never blocking, and never beyond a size cap that the
// largest real file of its kind stays far below. A picture's header is checked
// before anything decodes it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SvgCost.h"

namespace platform {

// What one file of each kind may weigh, and how many pixels a decoded picture may
// hold. The largest real ones: a scene file 94 KB, the sound list 5 KB, a sound
// 3.2 MB, a picture file 77 KB, a PNG 960 x 540, the window icon 256 x 256.
namespace caps {
inline constexpr std::uintmax_t kSceneBytes = 1 << 20;
inline constexpr std::uintmax_t kSoundListBytes = 256 << 10;
inline constexpr std::uintmax_t kSoundBytes = 8 << 20;
inline constexpr std::uintmax_t kPictureBytes = 2 << 20;
inline constexpr std::uint64_t kPicturePixels = 2048 * 2048;
inline constexpr std::uint64_t kIconPixels = 512 * 512;
}  // namespace caps

struct FileContents {
  std::optional<std::string> bytes;
  // Why there are none, in a few words ("not a plain file", "too large"...).
  std::string problem;
};

// The whole of a plain file of at most `cap` bytes. Devices are not even opened
// (opening some of them does something); a file swapped for another between the
// look and the open, or one that grows while read, is refused.
FileContents readPlainFile(const std::filesystem::path& file, std::uintmax_t cap);

// Empty when `bytes` hold a PNG whose header gives it at most `maxPixels` pixels
// (twice as many in palette colour); else why not ("not a PNG", "truncated", "too large").
std::string pngProblem(std::string_view bytes, std::uint64_t maxPixels);
// Empty when `bytes` hold a whole SVG document: tags that close in order inside one
// <svg> root that has a size, drawn at a cost within the bounds of platform/SvgCost.h;
// else why not ("truncated", "malformed", "no size", "too many points"...).
std::string svgProblem(std::string_view bytes);
// What drawing the document in `bytes` costs, as far as it could be read.
SvgCost svgCost(std::string_view bytes);

}  // namespace platform
