// Pictures named by looks: SVG rasterized at the size it is drawn at (again after
// a resize), PNG as the file holds it, and names that would leave the asset
// folder never read. The test pattern is a fixture of these tests, not game art.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "app/PictureMaking.h"
#include "app/Snapshot.h"
#include "app/TextureCache.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <filesystem>

namespace {

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG);
  }
};

TEST_F(Pictures, AnSvgIsRasterizedAtEachSizeItIsDrawnAt) {
  app::Snapshot shot(400, 200, AA_FIXTURE_DIR);
  ASSERT_TRUE(shot.ok());
  auto& cache = shot.drawer().textures();
  struct Case {
    int w, h;
  };
  for (Case c : {Case{100, 50}, Case{400, 200}, Case{37, 91}}) {
    app::Picture p = cache.image("art/test-pattern.svg", c.w, c.h);
    ASSERT_NE(p.texture, nullptr) << c.w << "x" << c.h;
    // Never fewer pixels than shown on either axis, and exact on one of them.
    EXPECT_GE(p.w, c.w);
    EXPECT_GE(p.h, c.h);
    EXPECT_TRUE(p.w == c.w || p.h == c.h) << p.w << "x" << p.h;
  }
  // The same size again is the same texture, not a new rasterization.
  EXPECT_EQ(cache.image("art/test-pattern.svg", 100, 50).texture,
            cache.image("art/test-pattern.svg", 100, 50).texture);
}

// Kept in the byte order texts come in and the window has, so that drawing a
// picture copies or blends it without reordering every pixel, whether it was
// rasterized at the size drawn or stretched to it (its colours: the test below).
TEST_F(Pictures, AnSvgIsKeptInTheByteOrderItIsDrawnIn) {
  app::Snapshot shot(400, 200, AA_FIXTURE_DIR);
  ASSERT_TRUE(shot.ok());
  auto& cache = shot.drawer().textures();
  for (auto [w, h] : {std::pair{200, 100}, std::pair{150, 90}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    app::Picture picture = cache.image("art/test-pattern.svg", w, h);
    ASSERT_NE(picture.texture, nullptr);
    Uint32 format = 0;
    SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, app::kPictureFormat) << SDL_GetPixelFormatName(format);
  }
}

TEST_F(Pictures, SvgAndPngLooksAreDrawnIntoTheirBoxesAtTheWindowsScale) {
  struct Case {
    const char* image;
    platform::Color left, right;
  };
  const Case cases[] = {
      {"art/test-pattern.svg", {224, 60, 40, 255}, {40, 80, 200, 255}},
      {"art/test-pattern.png", {40, 160, 70, 255}, {250, 250, 250, 255}},
  };
  // Drawn at half size, and stretched otherwise on each axis (the picture then
  // made at another size and stretched to the box).
  struct Window {
    int w, h;
  };
  platform::StageInfo stage;  // 1280 x 720
  for (const auto& [c, window] : {std::pair{cases[0], Window{640, 360}}, std::pair{cases[1], Window{640, 360}},
                                  std::pair{cases[0], Window{600, 400}}, std::pair{cases[1], Window{600, 400}}}) {
    SCOPED_TRACE(std::string(c.image) + " " + std::to_string(window.w) + "x" + std::to_string(window.h));
    platform::PlatformOptions options;
    options.assetFolder = AA_FIXTURE_DIR;
    options.dataFolder = std::filesystem::temp_directory_path() / "aa-picture-test";
    platform::Platform platform(options);
    platform::ClassDef def;
    def.name = "PictureProbe";
    platform::Look look;
    look.box = platform::Rect{200, 100, 400, 200};
    look.image = c.image;
    def.look = look;
    platform.scenes.define(def);
    auto clip = platform.create("PictureProbe");
    app::Snapshot shot(window.w, window.h, AA_FIXTURE_DIR);
    shot.drawStage(*clip, stage);
    // Its left and right quarters, and just left of the box.
    auto at = [&](double x, double y) {
      return shot.pixel(static_cast<int>(x * window.w / 1280), static_cast<int>(y * window.h / 720));
    };
    auto near = [](platform::Color a, platform::Color b) {
      return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    };
    EXPECT_TRUE(near(at(220, 200), c.left));
    EXPECT_TRUE(near(at(580, 200), c.right));
    EXPECT_TRUE(near(at(180, 200), stage.background));
  }
}

TEST_F(Pictures, NamesOutsideTheAssetFolderAreNeverRead) {
  app::Snapshot shot(100, 100, AA_FIXTURE_DIR);
  for (const char* name : {"../assets/art/test-pattern.svg", "/etc/passwd", "art/../../CMakeLists.txt",
                           "", "art/no-such-picture.svg"}) {
    EXPECT_EQ(shot.drawer().textures().image(name, 10, 10).texture, nullptr) << name;
    EXPECT_FALSE(app::isAssetName(name) && std::string(name).find("..") != std::string::npos);
  }
  EXPECT_TRUE(app::isAssetName("art/test-pattern.svg"));
}

}  // namespace
