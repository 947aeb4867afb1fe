// Pictures a child looks at closely: the intelligence photo of each target,
// whose stars of difficulty stand clear of the camera's viewfinder corners; the
// exit scenes, whose lit road never runs over the harbour water; and the
// full-stage backdrops, which a big window shows from pixels of their own.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/Platform.h"

namespace {

struct Rgb {
  int r, g, b;
};

// A drawing rasterized at `w` x `h`, read pixel by pixel.
class Raster {
 public:
  Raster(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (raw) surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    if (raw) SDL_FreeSurface(raw);
  }
  ~Raster() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  Rgb at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + 4 * x;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

bool near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// The game's gold, of stars and road markings, and a good part of its blend with what is around.
bool goldish(Rgb c) { return c.r > 170 && c.g > 130 && c.b < 120 && c.r - c.b > 100; }

std::string art(const char* family, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "/art/%s-%02d.svg", family, n);
  return std::string(AA_ASSET_DIR) + name;
}

TEST(SceneArt, EveryTargetPhotosStarsStandClearOfTheViewfinderCorners) {
  const int w = 300, h = 180;
  // Each corner as drawn: an L of two 18-unit arms from 18 units in, widened by a margin.
  const int arm = 18, in = 18, margin = 4;
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE("target photo " + std::to_string(n));
    Raster photo(art("target-photo", n), w, h);
    ASSERT_TRUE(photo.ok());
    int gold = 0;
    for (int left : {in - margin, w - in - arm - margin})
      for (int top : {in - margin, h - in - arm - margin})
        for (int y = top; y <= top + arm + 2 * margin; ++y)
          for (int x = left; x <= left + arm + 2 * margin; ++x)
            if (goldish(photo.at(x, y))) ++gold;
    EXPECT_EQ(gold, 0) << gold << " pixels of a star lie on a viewfinder corner";
  }
}

TEST(SceneArt, NoExitScenesRoadRunsOverItsWater) {
  const int w = 660, h = 500;
  const Rgb water{0x1d, 0x4a, 0x7a};
  int harbours = 0;
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE("exit scene " + std::to_string(n));
    Raster scene(art("exit-scene", n), w, h);
    ASSERT_TRUE(scene.ok());
    // Water from edge to edge along the foot of the picture: a harbour.
    if (!near(scene.at(12, h - 12), water, 6) || !near(scene.at(w - 12, h - 12), water, 6)) continue;
    ++harbours;
    int marked = 0;
    for (int y = h * 66 / 100; y < h - 4; ++y)
      for (int x = 4; x < w - 4; ++x)
        if (goldish(scene.at(x, y))) ++marked;
    EXPECT_EQ(marked, 0) << marked << " pixels of road markings lie on the water";
  }
  EXPECT_EQ(harbours, 3);
}

// Every picture that fills the stage from a PNG has at least the pixels of a
// 1920x1080 window: stretched up to it, it would look soft beside the buttons
// and texts drawn at the window's own size.
TEST(SceneArt, EveryFullStageBackdropHasThePixelsOfABigWindow) {
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = std::filesystem::temp_directory_path() / "aa-backdrop-size-test";
  platform::Platform platform(options);
  std::set<std::string> backdrops;
  auto note = [&](const platform::Look& look) {
    const auto& box = look.box;
    if (box && box->x == 0 && box->y == 0 && box->w == 1280 && box->h == 720 && look.image.ends_with(".png"))
      backdrops.insert(look.image);
  };
  for (const auto& [name, def] : platform.scenes.classes()) {
    if (def.look) note(*def.look);
    for (const auto& [frame, look] : def.frameLooks) note(look);
  }
  EXPECT_GE(backdrops.size(), 7u);
  for (const auto& image : backdrops) {
    SDL_Surface* picture = IMG_Load((std::string(AA_ASSET_DIR) + "/" + image).c_str());
    ASSERT_NE(picture, nullptr) << image << ": " << IMG_GetError();
    EXPECT_GE(picture->w, 1920) << image;
    EXPECT_GE(picture->h, 1080) << image;
    SDL_FreeSurface(picture);
  }
  std::filesystem::remove_all(options.dataFolder);
}

}  // namespace
