// Pictures and sounds as a broken install may leave them: a PNG whose header claims
// more pixels than any picture of the game, a link to an endless device, a pipe,
// files far too large, SVG cut short or broken. Each is refused before anything
// decodes it, said once with why, and the stage is drawn without it.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/CheckedAsset.h"
#include "app/Snapshot.h"
#include "platform/AssetFile.h"
#include "tests/helpers/PlantedAssets.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A sound 40 by 20 drawing that the cases below spoil in one way each: padded past the byte cap,
// cut in half, or stored under a PNG name. A refusal then comes from that one defect and not from
// the drawing.
const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#e03c28"/></svg>)";

// GoogleTest builds a new fixture object for each test, so the folder is requested anew every time
// and no test sees what another planted.
class PlantedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so a planted link goes
  // without its target being touched.
  void TearDown() override { fs::remove_all(assets_); }
  fs::path assets_ = freshAssetFolder("aa-pictures-");
};

TEST_F(PlantedPictures, EachBadPictureIsRefusedSaidOnceWithWhyAndDrawnAsNothing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* why;
    // Set for blank.svg alone, which must yield a texture and still be reported.
    bool drawn = false;  // drawn all the same, as it came out
  };
  // The claimed sizes are huge: 24000 x 24000 is 576 million pixels, over 2 GB at four bytes each,
  // and 16000 x 16000 is still 256 million.
  const Case cases[] = {
      {"bomb.png", [](const fs::path& f) { writeAsset(f, pngHeader(24000, 24000)); }, "too large"},
      {"wide.png", [](const fs::path& f) { writeAsset(f, pngHeader(16000, 16000)); }, "too large"},
      {"zero.svg", plantZeroLink, "not a plain file"},
      {"zero.png", plantZeroLink, "not a plain file"},
      {"pipe.svg", plantFifo, "not a plain file"},
      {"pipe.png", plantFifo, "not a plain file"},
      {"huge.svg",
       [](const fs::path& f) {
         // The dashes alone fill the cap, so the markup around them puts the file over it whatever
         // the cap's value is.
         writeAsset(f, kSvg + "<!--" + std::string(platform::caps::kPictureBytes, '-') + "-->");
       },
       "too large"},
      {"cut.svg", [](const fs::path& f) { writeAsset(f, kSvg.substr(0, kSvg.size() / 2)); }, "truncated"},
      {"broken.svg",
       [](const fs::path& f) { writeAsset(f, R"(<svg width="9" height="9"><g><rect></g></svg>)"); },
       "malformed"},
      {"blank.svg",
       [](const fs::path& f) { writeAsset(f, R"(<svg width="9" height="9"><path d="Q Q"/></svg>)"); },
       "draws nothing", true},
      {"svg-inside.png", [](const fs::path& f) { writeAsset(f, kSvg); }, "not a PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = assets_ / "art" / c.name;
    fs::create_directories(file.parent_path());
    c.plant(file);
    // A new Snapshot for each case starts with its own texture cache, so nothing remembered from
    // an earlier file can hide a message.
    app::Snapshot shot(200, 100, assets_.string());
    ASSERT_TRUE(shot.ok());
    auto& cache = shot.drawer().textures();
    // Set up before the first request, because an ordinary blocking open of a pipe for reading
    // waits until a writer opens it.
    PipeRescue rescue(file, 5);
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    // Asked for at one size, then at others, as a resized window does.
    for (int w : {40, 80, 120}) {
      // Sizes 40x20, 80x40 and 120x60 keep the 2:1 shape of kSvg. The outcome must be the same at
      // each.
      app::Picture picture = cache.image(std::string("art/") + c.name, w, w / 2);
      EXPECT_EQ(picture.texture != nullptr, c.drawn) << w;
      // Ends a paint after each request, so the single message has to hold across paints and not
      // just within one.
      cache.endPaint(200, 100);
    }
    std::string said = testing::internal::GetCapturedStderr();
    // One limit covers all three requests together.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2);
    std::string line = "Image not readable: " + (assets_ / "art" / c.name).string() + " (" + c.why + ")\n";
    EXPECT_EQ(timesSaid(said, line), 1) << said;
    // The line above counts the exact message; this count also catches a second one with another
    // reason.
    EXPECT_EQ(timesSaid(said, "Image not readable"), 1) << said;
  }
}

TEST_F(PlantedPictures, EveryRealDrawingDrawsSomethingEvenSmall) {
  testing::internal::CaptureStderr();
  int drawings = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(AA_ASSET_DIR) / "art")) {
    if (entry.path().extension() != ".svg") continue;
    SDL_Surface* drawn = app::rasterizeCheckedSvg(entry.path().string(), 24, 24);
    EXPECT_NE(drawn, nullptr) << entry.path();
    // SDL_FreeSurface accepts null, so a drawing that failed the check above does not stop the
    // loop.
    SDL_FreeSurface(drawn);
    ++drawings;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Without this, a folder holding no SVG would pass.
  EXPECT_GT(drawings, 0);
}

TEST_F(PlantedPictures, TheIconAndPicturesAreDecodedOnlyWithinTheirPixelCaps) {
  // 1024 x 1024 is 1,048,576 pixels, which must lie above the icon cap yet within the default one,
  // so the same file is refused first and loaded next.
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(square, nullptr);
  SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 40, 160, 70, 255));
  fs::path file = assets_ / "square.png";
  ASSERT_EQ(IMG_SavePNG(square, file.c_str()), 0);
  SDL_FreeSurface(square);

  EXPECT_EQ(app::loadCheckedPng(file.string(), platform::caps::kIconPixels), nullptr);
  // Read straight after the refusal, before another SDL call can replace the error text.
  EXPECT_STREQ(SDL_GetError(), "too large");
  SDL_Surface* picture = app::loadCheckedPng(file.string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 1024);
  SDL_FreeSurface(picture);
  SDL_Surface* icon =
      app::loadCheckedPng(std::string(AA_ASSET_DIR) + "/art/app-icon.png", platform::caps::kIconPixels);
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  SDL_FreeSurface(icon);
}

TEST_F(PlantedPictures, ASoundIsReadOnlyFromAPlainFileWithinItsCap) {
  std::string real = std::string(AA_ASSET_DIR) + "/sounds/BeepCorrect.wav";
  SDL_AudioSpec spec{}, direct{};
  Uint8 *viaStream = nullptr, *viaFile = nullptr;
  Uint32 streamBytes = 0, fileBytes = 0;
  // The 1 tells SDL to close the stream itself, so the test keeps no handle to free.
  ASSERT_NE(SDL_LoadWAV_RW(app::openAssetStream(real, platform::caps::kSoundBytes), 1, &spec,
                           &viaStream, &streamBytes),
            nullptr)
      << SDL_GetError();
  ASSERT_NE(SDL_LoadWAV(real.c_str(), &direct, &viaFile, &fileBytes), nullptr);
  // Built with explicit lengths, the strings compare zero bytes too, and a difference in size also
  // fails.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(viaStream), streamBytes),
            std::string(reinterpret_cast<char*>(viaFile), fileBytes));
  SDL_FreeWAV(viaStream);
  SDL_FreeWAV(viaFile);

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* why;
  };
  // The huge file is one byte over the cap, the smallest size that must be refused.
  const Case cases[] = {
      {"pipe.wav", plantFifo, "not a plain file"},
      {"zero.wav", plantZeroLink, "not a plain file"},
      {"huge.wav",
       [](const fs::path& f) { writeAsset(f, std::string(platform::caps::kSoundBytes + 1, '\0')); },
       "too large"},
  };
  for (const auto& c : cases) {
    fs::path file = assets_ / c.name;
    c.plant(file);
    PipeRescue rescue(file, 5);
    // The refusal comes from opening, before any WAV parsing, and its reason is left in SDL's
    // error text.
    EXPECT_EQ(app::openAssetStream(file.string(), platform::caps::kSoundBytes), nullptr) << c.name;
    EXPECT_STREQ(SDL_GetError(), c.why) << c.name;
  }
}

}  // namespace
