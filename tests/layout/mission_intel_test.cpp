// The mission map's intel line ("MISSION 6: MEDIUM, 5 LOCKS") may wrap in its box,
// but a count never ends a line away from the locks it counts, in any window.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "platform/Platform.h"

namespace {

bool isCount(const std::string& word) {
  // The empty check matters because all_of is true for an empty range; a word with punctuation,
  // such as "6:", is no count.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Trailing spaces are skipped first, so "MEDIUM, 5 " gives end 8, start 7 and the word "5"; a
// blank line gives "".
std::string lastWord(const std::string& line) {
  auto end = line.find_last_not_of(' ');
  if (end == std::string::npos) return "";
  auto start = line.find_last_of(' ', end);
  return line.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(MissionIntel, ACountStaysOnTheLineOfTheLocksItCounts) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  auto folder = std::filesystem::temp_directory_path() / "aa-mission-intel";
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = folder;
  platform::Platform platform(options);
  app::FontShelf fonts;
  auto intel = platform.create("MissionIntelText");
  ASSERT_TRUE(intel);
  // Gathered over all missions and scales, so one failure reports the total and the first case.
  std::vector<std::string> parted;
  for (int mission = 1; mission <= 15; ++mission) {
    intel->gotoAndStop("MissionInfo" + std::to_string(mission));
    // The scales stand for windows 800, 1280 and 1920 wide.
    for (double scale : {0.625, 1.0, 1.5})
      for (const auto& drawn : app::drawnLooks(fonts, *intel, app::Transform{0, 0, scale, scale, 1})) {
        if (drawn.clip != intel.get() || drawn.text.empty()) continue;
        const auto& lines = drawn.placed.block.lines;
        // The last line is left out, since nothing follows it to be parted from; k + 1 also keeps
        // an empty block from wrapping below zero.
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
          if (isCount(lastWord(lines[k])))
            parted.push_back("\"" + drawn.text + "\" in a window " + std::to_string(static_cast<int>(1280 * scale)) +
                             " wide ends a line on \"" + lastWord(lines[k]) + "\"");
      }
  }
  std::filesystem::remove_all(folder);
  // The streamed message is evaluated only on failure, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(parted.empty()) << parted.size() << " parted counts, the first: " << parted.front();
}

}  // namespace
