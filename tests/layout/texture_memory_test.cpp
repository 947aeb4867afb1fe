// What drawing keeps in memory while a clip's scale is animated: the mission map
// zooms in on its entrance, and every frame sets its big captions at new sizes.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "app/Snapshot.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/Soak.h"

namespace {

using namespace testing_support;

TEST(TextureMemory, AZoomingMapLeavesNoTextureOrFontBehindForEverySizeItPassedThrough) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  Scenario s;
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  auto& textures = shot.drawer().textures();
  s.toFileSelection();
  ASSERT_TRUE(pressHandler(s, "Player1ButtonDown", 10));
  ASSERT_TRUE(pressHandler(s, "PrimaryMissionLaunch", 10));
  ASSERT_TRUE(pressHandler(s, "OperatorAddDown", 10));
  double firstScale = s.root().TechMap->scaleX;
  std::size_t mostBytes = 0, mostFonts = 0;
  for (int frame = 0; frame < 120; ++frame) {
    s.frames(1);
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    mostBytes = std::max(mostBytes, textures.bytes());
    mostFonts = std::max(mostFonts, textures.fonts().openCount());
  }
  ASSERT_GT(firstScale, s.root().TechMap->scaleX) << "the map no longer zooms on its entrance";
  // The map's own pictures, one per sector, are decoded once, and at every scale of
  // the zoom only the part the window shows is kept, at that scale alone.
  std::size_t mapBytes = 0;
  for (const char* sector : {"north-west", "north-east", "south-west", "south-east"}) {
    std::string file = std::string(AA_ASSET_DIR) + "/art/mission-map-" + sector + ".png";
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    mapBytes += static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h) * 4;
    SDL_FreeSurface(picture);
  }
  // What one paint of the map needs besides is well under a megabyte; the rest is room kept.
  std::size_t windowBytes = 1280u * 720u * 4u;
  EXPECT_LE(mostBytes, (5u << 20) + mapBytes + windowBytes);
  EXPECT_LE(mostFonts, 16u);
  // At rest, only what is on screen is kept.
  for (int frame = 0; frame < 90; ++frame) shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
  EXPECT_LE(textures.bytes(), (1u << 20) + mapBytes);
}

}  // namespace
