// The fifteen uniforms and the fifteen watches, rasterized at the size the dossier's
// gear tiles show them at on a 1280x720 window, must each look unlike every other
// member of their family: a child picks one by its look at a glance. Each stands
// inside the face of its tile, and neither a tile's picture nor the worn watch and
// uniform of the right column is cut by the edge of its picture; the worn ones
// stand inside the column.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "platform/Platform.h"

namespace {

struct Pixel {
  double r = 0, g = 0, b = 0, a = 0;  // colour weighed by coverage, and the coverage
};
using Picture = std::vector<Pixel>;

Picture rasterized(const std::string& file, int w, int h) {
  Picture picture;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return picture;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) return picture;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + 4 * x;
      double a = p[3] / 255.0;
      picture.push_back({p[0] * a, p[1] * a, p[2] * a, a});
    }
  }
  SDL_FreeSurface(s);
  return picture;
}

// How far apart two pictures of one size are: the mean colour distance over the
// pixels either of them draws (0 for the same picture, up to 441).
double difference(const Picture& a, const Picture& b) {
  if (a.empty() || a.size() != b.size()) return 0;
  double sum = 0;
  int drawn = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].a == 0 && b[i].a == 0) continue;
    sum += std::sqrt((a[i].r - b[i].r) * (a[i].r - b[i].r) + (a[i].g - b[i].g) * (a[i].g - b[i].g) +
                     (a[i].b - b[i].b) * (a[i].b - b[i].b));
    ++drawn;
  }
  return drawn ? sum / drawn : 0;
}

TEST(GearPictures, EveryUniformAndEveryWatchDiffersFromTheOthersAtTileSize) {
  // Members this far apart read as different pictures side by side on the grid;
  // two suits of nearly one dark colour stay well below it.
  const double apart = 30;
  for (const char* family : {"uniform", "watch"}) {
    std::vector<Picture> members;
    for (int n = 1; n <= 15; ++n) {
      char file[64];
      std::snprintf(file, sizeof file, "/art/%s-%02d.svg", family, n);
      members.push_back(rasterized(std::string(AA_ASSET_DIR) + file, 110, 66));
      ASSERT_FALSE(members.back().empty()) << file;
    }
    for (size_t i = 0; i < members.size(); ++i)
      for (size_t j = i + 1; j < members.size(); ++j)
        EXPECT_GE(difference(members[i], members[j]), apart)
            << family << "s " << i + 1 << " and " << j + 1 << " look alike";
  }
}

// The pixels a picture draws, as a rectangle of the raster; empty when it draws none.
struct Drawn {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  bool empty() const { return x1 < 0; }
};

Drawn drawnPixels(const Picture& picture, int w) {
  Drawn d;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i].a == 0) continue;
    int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
    d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y);
    d.x1 = std::max(d.x1, x), d.y1 = std::max(d.y1, y);
  }
  return d;
}

TEST(GearPictures, EveryPictureStandsWholeInsideItsTile) {
  auto folder = std::filesystem::temp_directory_path() / "aa-gear-pictures";
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = folder;
  platform::Platform platform(options);
  struct Family {
    const char* pictures;
    const char* tile;  // the button the pictures stand on, or none in the right column
  };
  const Family families[] = {{"DossierWatchNumber", "DossierWatchButton"},
                             {"DossierUniformNumber", "DossierUniformButton"},
                             {"DossierWornWatch", nullptr},
                             {"DossierWornUniform", nullptr}};
  std::vector<std::string> problems;
  for (double scale : {0.625, 1.0, 1.5}) {  // windows of 800, 1280 and 1920 pixels across
    for (const Family& family : families) {
      const auto* def = platform.scenes.find(family.pictures);
      ASSERT_NE(def, nullptr) << family.pictures;
      std::optional<app::Plate> face;
      if (family.tile) {
        const auto* tile = platform.scenes.find(family.tile)->lookAt(1);
        ASSERT_TRUE(tile && tile->box) << family.tile;
        platform::Rect box{0, 0, tile->box->w * scale, tile->box->h * scale};
        face = app::plateOf(std::string(AA_ASSET_DIR) + "/" + tile->image, box);
        ASSERT_TRUE(face) << family.tile << " declares no face";
      }
      for (int frame = 1; frame <= def->frames; ++frame) {
        const auto* look = def->lookAt(frame);
        ASSERT_TRUE(look && look->box && !look->image.empty()) << family.pictures << " " << frame;
        int w = static_cast<int>(std::lround(look->box->w * scale));
        int h = static_cast<int>(std::lround(look->box->h * scale));
        Drawn d = drawnPixels(rasterized(std::string(AA_ASSET_DIR) + "/" + look->image, w, h), w);
        std::string where = look->image + " at " + std::to_string(w) + "x" + std::to_string(h);
        if (d.empty()) {
          problems.push_back(where + " draws nothing");
          continue;
        }
        if (d.x0 == 0 || d.y0 == 0 || d.x1 == w - 1 || d.y1 == h - 1)
          problems.push_back(where + " is cut by its edge");
        if (face && (d.x0 < face->face.x || d.y0 < face->face.y ||
                     d.x1 + 1 > face->face.x + face->face.w || d.y1 + 1 > face->face.y + face->face.h))
          problems.push_back(where + " runs over the face of its tile, rows " + std::to_string(d.y0) +
                             " to " + std::to_string(d.y1));
      }
    }
  }
  // The worn watch and uniform stand inside the right column's panel.
  app::FontShelf fonts;
  auto column = platform.create("DossierRightColumnArt");
  auto looks = app::drawnLooks(fonts, *column);
  ASSERT_FALSE(looks.empty());
  const auto panel = *looks.front().box;
  for (const auto& d : looks)
    if (d.path.find("DossierAgent") != std::string::npos &&
        (d.box->x < panel.x || d.box->y < panel.y || d.box->x + d.box->w > panel.x + panel.w ||
         d.box->y + d.box->h > panel.y + panel.h))
      problems.push_back(d.path + " stands out of the right column");
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

}  // namespace
