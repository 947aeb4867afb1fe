// What drawing keeps in memory while a clip's scale is animated: the mission map
// zooms in on its entrance, and every frame sets its big captions at new sizes.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Snapshot.h"
#include "platform/Platform.h"
#include "tests/helpers/PlantedAssets.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/Soak.h"

namespace {

using namespace testing_support;

// A platform of its own for a small scene of boxes, pictures and texts.
struct SmallScene {
  explicit SmallScene(const char* folder) : platform(options(folder)) {}
  static platform::PlatformOptions options(const char* folder) {
    platform::PlatformOptions o;
    o.assetFolder = AA_ASSET_DIR;
    o.dataFolder = std::filesystem::temp_directory_path() / folder;
    return o;
  }
  void define(const char* name, platform::Rect box, const char* image,
              std::optional<platform::Color> fill, const char* text = nullptr) {
    platform::ClassDef def;
    def.name = name;
    platform::Look look;
    look.box = box;
    if (image) look.image = image;
    if (text) look.text = text;
    look.fill = fill;
    def.look = look;
    platform.scenes.define(def);
  }
  platform::Platform platform;
};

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
  // The map's own pictures, one per sector, are decoded once and, while the zoom
  // lasts, drawn scaled from one texture each, which takes over the decoded
  // pixels: no sector is ever held twice. At rest they are stretched from the
  // decoded pixels where a paint draws them, nothing kept at any scale.
  std::size_t mapBytes = 0;
  for (const char* sector : {"north-west", "north-east", "south-west", "south-east"}) {
    std::string file = std::string(AA_ASSET_DIR) + "/art/mission-map-" + sector + ".png";
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    mapBytes += static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h) * 4;
    SDL_FreeSurface(picture);
  }
  // Its captions at the sizes they pass through, and the room kept, fit in a window's bytes.
  std::size_t windowBytes = 1280u * 720u * 4u;
  EXPECT_LE(mostBytes, mapBytes + windowBytes);
  EXPECT_LE(mostFonts, 16u);
  // At rest, only what is on screen is kept.
  for (int frame = 0; frame < 90; ++frame) shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
  EXPECT_LE(textures.bytes(), (1u << 20) + mapBytes);
}

// A screen that plays on keeps every picture it shows, however big at the
// window's size and however long no paint draws it again: a marker moving
// beside two big pictures, then over them, makes no picture a second time.
TEST(TextureMemory, WhatTheScreenShowsIsKeptThroughPaintsThatDoNotDrawIt) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  SmallScene scene("aa-texture-keep-test");
  auto& platform = scene.platform;
  scene.define("Ground", {0, 0, 1280, 720}, nullptr, platform::Color{30, 40, 60, 255});
  scene.define("LeftDoor", {0, 0, 640, 720}, "art/door-left.svg", std::nullopt);
  scene.define("RightDoor", {640, 0, 400, 720}, "art/door-right.svg", std::nullopt);
  scene.define("Marker", {0, 0, 20, 20}, nullptr, platform::Color{250, 200, 40, 255});
  auto root = platform.create("Ground");
  root->addChild(platform.create("LeftDoor"));
  root->addChild(platform.create("RightDoor"));
  auto marker = root->addChild(platform.create("Marker"));
  platform::StageInfo stage;
  app::Snapshot shot(1920, 1080, AA_ASSET_DIR);
  auto& textures = shot.drawer().textures();
  marker->x = 1100;
  shot.drawStage(*root, stage);
  std::size_t made = textures.made();
  // Together past the few megabytes a fixed room for pictures would keep.
  ASSERT_GT(textures.bytes(), 4u << 20);
  for (int step = 0; step < 200; ++step) {
    // Beside the pictures for most of the time, over them at the end.
    marker->x = step < 150 ? 1100 + step % 150 : 1000 - 6 * (step - 150);
    marker->y = 100 + step * 3;
    EXPECT_FALSE(shot.drawStageChanges(*root, stage).empty());
  }
  EXPECT_EQ(textures.made(), made) << "a picture on screen was made again";
}

// A still PNG that one paint leaves alone and the next draws in part stays still:
// it is not taken for a picture on the move (and made again as a stand-in).
TEST(TextureMemory, AStillPngLeftAloneByOnePaintIsStillWhenTheNextDrawsIt) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  IMG_Init(IMG_INIT_PNG);
  SmallScene scene("aa-texture-still-png-test");
  auto& platform = scene.platform;
  scene.define("Ground", {0, 0, 1280, 720}, nullptr, platform::Color{30, 40, 60, 255});
  scene.define("Room", {0, 0, 640, 720}, "art/training-room.png", std::nullopt);
  scene.define("Marker", {0, 0, 20, 20}, nullptr, platform::Color{250, 200, 40, 255});
  auto root = platform.create("Ground");
  root->addChild(platform.create("Room"));
  auto overRoom = root->addChild(platform.create("Marker"));
  auto beside = root->addChild(platform.create("Marker"));
  platform::StageInfo stage;
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  auto& textures = shot.drawer().textures();
  overRoom->x = 100;
  beside->x = 1000;
  shot.drawStage(*root, stage);
  shot.drawStageChanges(*root, stage);
  std::size_t made = textures.made();
  for (int step = 0; step < 20; ++step) {
    // Each paint moves one marker only: the picture is drawn by every other paint.
    (step % 2 ? overRoom : beside)->y = 100 + 10 * step;
    EXPECT_FALSE(shot.drawStageChanges(*root, stage).empty());
    EXPECT_FALSE(textures.drewStandIns()) << "step " << step;
  }
  EXPECT_EQ(textures.made(), made) << "the still picture was made again";
}

// A text growing from paint to paint (the map's zoom) is drawn scaled from the
// texture it was last set in, and set again once, when its size holds still.
TEST(TextureMemory, AGrowingTextIsSetAgainOnlyOnceItHoldsStill) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  SmallScene scene("aa-texture-text-zoom-test");
  auto& platform = scene.platform;
  scene.define("Ground", {0, 0, 1280, 720}, nullptr, platform::Color{20, 60, 50, 255});
  scene.define("Sector", {0, 0, 400, 60}, nullptr, std::nullopt, "NORTH-WEST SECTOR");
  auto root = platform.create("Ground");
  auto sector = root->addChild(platform.create("Sector"));
  platform::StageInfo stage;
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  auto& textures = shot.drawer().textures();
  shot.drawStageChanges(*root, stage);
  std::size_t made = textures.made();
  for (int step = 1; step <= 10; ++step) {
    sector->scaleX = sector->scaleY = 1 + 0.1 * step;
    shot.drawStageChanges(*root, stage);
  }
  EXPECT_EQ(textures.made(), made) << "the text was set again while it grew";
  for (int still = 0; still < 3; ++still) shot.drawStageChanges(*root, stage);
  EXPECT_EQ(textures.made(), made + 1) << "the text was not set at its new size once still";
  // Set at its size, it is drawn as a whole repaint draws it.
  app::Snapshot whole(1280, 720, AA_ASSET_DIR);
  whole.drawStage(*root, stage);
  SDL_Point at = shot.firstDifference(whole);
  EXPECT_EQ(at.x, -1) << "first difference at " << at.x << "," << at.y;
}

}  // namespace

// A PNG whose size changes from paint to paint lends its decoded pixels to the
// texture it moves with; once still, it is drawn from those same pixels, not
// decoded from its file again (here gone meanwhile), whether it stops for one
// paint in the middle of the move or at its end.
TEST(TextureMemory, AMovingPngIsDrawnStillFromThePixelsItMovedWith) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  IMG_Init(IMG_INIT_PNG);
  std::filesystem::path assets = freshAssetFolder("aa-moving-png-");
  std::filesystem::create_directories(assets / "art");
  SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(drawn, nullptr);
  SDL_FillRect(drawn, nullptr, SDL_MapRGBA(drawn->format, 200, 60, 30, 255));
  ASSERT_EQ(IMG_SavePNG(drawn, (assets / "art" / "sector.png").c_str()), 0) << IMG_GetError();
  app::Snapshot shot(320, 200, assets.string());
  auto& textures = shot.drawer().textures();
  auto paintAt = [&](int w) {
    app::Picture picture = textures.image("art/sector.png", w, w * 40 / 64);
    textures.endPaint(320, 200);
    return picture;
  };
  ASSERT_NE(paintAt(100).source, nullptr);
  ASSERT_TRUE(paintAt(110).standIn);
  std::filesystem::remove(assets / "art" / "sector.png");
  for (int w : {120, 120, 130, 140, 140}) {
    SCOPED_TRACE(w);
    app::Picture picture = paintAt(w);
    if (picture.standIn) continue;
    ASSERT_NE(picture.source, nullptr) << "the still picture was looked for in its file";
    EXPECT_EQ(static_cast<const Uint32*>(picture.source->pixels)[0],
              static_cast<const Uint32*>(drawn->pixels)[0]);
  }
  SDL_FreeSurface(drawn);
  std::filesystem::remove_all(assets);
}

// A backdrop in 8-bit colour is kept as its one byte a pixel and its palette,
// not widened to four, also while the window is resized, and drawn stretched
// exactly as its full-colour twin is.
TEST(TextureMemory, AnEightBitPictureIsKeptAtOneByteAPixelAndDrawnAsItsFullColourTwin) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  IMG_Init(IMG_INIT_PNG);
  std::filesystem::path assets = freshAssetFolder("aa-eight-bit-png-");
  std::filesystem::create_directories(assets / "art");
  const int w = 96, h = 54;
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_NE(indexed, nullptr);
  const SDL_Color colours[] = {{20, 40, 80, 255}, {240, 190, 40, 255}, {60, 200, 110, 255}, {250, 250, 250, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)  // stripes and a block: edges for the stretch to blend
      static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] =
          static_cast<Uint8>(x > 30 && x < 60 && y > 10 && y < 40 ? 3 : (x / 7 + y / 9) % 3);
  SDL_Surface* full = SDL_ConvertSurfaceFormat(indexed, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(full, nullptr);
  ASSERT_EQ(IMG_SavePNG(indexed, (assets / "art" / "eight.png").c_str()), 0) << IMG_GetError();
  ASSERT_EQ(IMG_SavePNG(full, (assets / "art" / "full.png").c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(indexed);
  SDL_FreeSurface(full);
  auto drawn = [&](const char* file, std::size_t* kept) {
    auto shot = std::make_unique<app::Snapshot>(400, 226, assets.string());
    auto& textures = shot->drawer().textures();
    // Paints at the sizes of a window being made bigger, then still at the last.
    for (int width : {400, 420, 440, 460, 460, 460}) {
      app::Picture picture = textures.image(file, width, width * 9 / 16);
      if (std::string_view(file) == "art/eight.png") {
        EXPECT_NE(picture.source, nullptr) << width;
        EXPECT_TRUE(picture.opaque) << width;
      }
      *kept = std::max(*kept, textures.bytes());
      textures.endPaint(width, width * 9 / 16);
    }
    return shot;
  };
  std::size_t eightBytes = 0, fullBytes = 0;
  auto eight = drawn("art/eight.png", &eightBytes);
  auto twin = drawn("art/full.png", &fullBytes);
  EXPECT_LE(eightBytes, static_cast<std::size_t>(w) * h + 256);
  EXPECT_GE(fullBytes, static_cast<std::size_t>(w) * h * 4);
  // Both drawn by a paint of a stage filled by the picture.
  SmallScene scene("aa-eight-bit-png-scene");
  for (const char* file : {"art/eight.png", "art/full.png"}) {
    platform::ClassDef def;
    def.name = file;
    platform::Look look;
    look.box = platform::Rect{0, 0, 1280, 720};
    look.image = file;
    def.look = look;
    scene.platform.scenes.define(def);
  }
  platform::StageInfo stage;
  app::Snapshot a(400, 226, assets.string()), b(400, 226, assets.string());
  a.drawStage(*scene.platform.create("art/eight.png"), stage);
  b.drawStage(*scene.platform.create("art/full.png"), stage);
  SDL_Point at = a.firstDifference(b);
  EXPECT_EQ(at.x, -1) << "first difference at " << at.x << "," << at.y;
  std::filesystem::remove_all(assets);
}
