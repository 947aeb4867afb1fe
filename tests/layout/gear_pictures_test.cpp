// The fifteen uniforms and the fifteen watches, rasterized at the size the dossier's
// gear tiles show them at on a 1280x720 window, must each look unlike every other
// member of their family: a child picks one by its look at a glance.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace
