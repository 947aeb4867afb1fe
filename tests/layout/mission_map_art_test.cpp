// The mission map as a child sees it at each mission's place: the sector names
// seen whole, clear of the controls and the panel and inside the window, or not
// at all; the city's pictures over the whole window, with no seam where they
// meet, and nothing on them that looks like a control to press.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"

namespace {

using testing_support::Scenario;

bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::string describe(const platform::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) +
         ", " + std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h)) + ")";
}

// The map at rest at the places of `mission`, reached as a child does: through
// the operation choice (which leaves its back caption in place), every mission open.
void mapAtRest(Scenario& s, int mission) {
  testing_support::loadPlayer(s);
  for (int won = 1; won < 15; ++won) s.root().setVal("Player1Addition" + std::to_string(won), 1);
  s.root().gotoAndPlay("ChooseOperation");
  s.advance(1.7);
  ASSERT_TRUE(s.tap("OperatorAdd"));
  s.advance(1.1);
  ASSERT_TRUE(s.tap("MissionSelector.Level" + std::to_string(mission)));
  s.advance(2.5);
}

struct Place {
  int mission;
  struct {
    double x, y;
  } marker, map;
};
// Where the marker and the map stand for each mission.
const Place kPlacesOnTheMap[] = {
    {1, {432, 304}, {821, 522}},  {2, {334, 304}, {381, 522}},  {3, {314, 400}, {823, 500}},
    {4, {415, 414}, {438, 614}},  {5, {378, 420}, {19, 528}},   {6, {487, 278}, {370, 528}},
    {7, {480, 322}, {462, 528}},  {8, {518, 434}, {418, 528}},  {9, {562, 365}, {96, 528}},
    {10, {84, 394}, {765, 301}},  {11, {627, 487}, {-53, 338}}, {12, {319, 383}, {788, 416}},
    {13, {487, 560}, {761, 376}}, {14, {628, 218}, {0, 470}},   {15, {395, 278}, {373, 439}},
};

class MissionMapArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  // AA_MAP_SHOTS names a folder for a picture of the map at each mission.
  static void saveShot(Scenario& s, int mission) {
    const char* shots = std::getenv("AA_MAP_SHOTS");
    if (!shots) return;
    app::Snapshot shot(1280, 720, AA_ASSET_DIR);
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    shot.savePng(std::string(shots) + "/map-" + std::to_string(mission) + ".png");
  }
  app::FontShelf fonts;
};

// What lies over the map on its screen: the buttons, the back caption, the
// mission bar and the intelligence panel; the last two are opaque.
const char* const kOverTheMap[] = {"MissionSelector", "IntelBox", "StartMissionButton",
                                   "PreviousBase10B", "PreviousNewMission", "LabelPrevious"};
const char* const kOpaque[] = {"MissionSelector", "IntelBox"};

struct Covering {
  std::string name;
  platform::Rect box;
  bool opaque;
};

// No pixel of `r` is seen: each lies off the stage or under an opaque covering.
bool hidden(const platform::Rect& r, const std::vector<Covering>& over) {
  for (double y = r.y; y <= r.y + r.h; y += 1)
    for (double x = r.x; x <= r.x + r.w; x += 1) {
      if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
      bool covered = std::any_of(over.begin(), over.end(), [&](const Covering& c) {
        return c.opaque && c.box.contains(x, y);
      });
      if (!covered) return false;
    }
  return true;
}

TEST_F(MissionMapArt, EveryMissionsViewShowsEachSectorNameWholeAndClearOfTheControlsOrNotAtAll) {
  for (int mission = 1; mission <= 15; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Scenario s;
    mapAtRest(s, mission);
    if (HasFatalFailure()) return;
    saveShot(s, mission);
    auto looks = app::drawnLooks(fonts, *s.platform().root(), {}, AA_ASSET_DIR);
    std::vector<Covering> over;
    for (const auto& drawn : looks)
      for (const char* name : kOverTheMap)
        if (drawn.clip->name() == name && drawn.box)
          over.push_back({name, *drawn.box, std::find(std::begin(kOpaque), std::end(kOpaque),
                                                      std::string_view(name)) != std::end(kOpaque)});
    ASSERT_EQ(over.size(), std::size(kOverTheMap));
    int names = 0;
    for (const auto& drawn : looks) {
      if (drawn.clip->className() != "MissionTechMapDistrict" || drawn.text.empty()) continue;
      ++names;
      if (hidden(drawn.letters, over)) continue;
      EXPECT_TRUE(inside(drawn.letters, {0, 0, 1280, 720}))
          << drawn.text << " at " << describe(drawn.letters) << " is cut by the window's edge";
      for (const auto& c : over)
        EXPECT_FALSE(overlap(drawn.letters, c.box))
            << drawn.text << " at " << describe(drawn.letters) << " runs under " << c.name;
    }
    EXPECT_EQ(names, 4);
  }
}

// The map's own pictures, in stage units.
std::vector<platform::Rect> mapPictures(app::FontShelf& fonts, Scenario& s) {
  std::vector<platform::Rect> boxes;
  for (const auto& drawn : app::drawnLooks(fonts, *s.platform().root(), {}, AA_ASSET_DIR))
    if (drawn.clip->className() == "MissionTechMapDistrict" && drawn.box && !drawn.look->image.empty())
      boxes.push_back(*drawn.box);
  return boxes;
}

TEST_F(MissionMapArt, EveryMissionsViewIsCityToTheWindowsEdges) {
  for (int mission = 1; mission <= 15; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Scenario s;
    mapAtRest(s, mission);
    if (HasFatalFailure()) return;
    auto pictures = mapPictures(fonts, s);
    ASSERT_EQ(pictures.size(), 4u);
    int bare = 0;
    double firstX = -1, firstY = -1;
    for (double y = 0.5; y < 720; y += 4)
      for (double x = 0.5; x < 1280; x += 4)
        if (std::none_of(pictures.begin(), pictures.end(), [&](const auto& p) { return p.contains(x, y); }))
          if (bare++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(bare, 0) << "the map's plain ground shows, first at (" << firstX << ", " << firstY << ")";
  }
}

int channelGap(platform::Color a, platform::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// At a window size the stage does not divide into, every pixel on a join of the
// quarters shows what lies on both sides of it, wherever the two sides agree.
TEST_F(MissionMapArt, TheQuartersMeetWithoutASeamAtAFractionalScale) {
  for (int mission : {1, 6, 12}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Scenario s;
    mapAtRest(s, mission);
    if (HasFatalFailure()) return;
    app::Snapshot shot(1000, 562, AA_ASSET_DIR);
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    const double kx = 1000.0 / 1280, ky = 562.0 / 720;
    // The quarters meet at the map's own origin: the map clip's place.
    int joinX = static_cast<int>(s.root().TechMap->x * kx), joinY = static_cast<int>(s.root().TechMap->y * ky);
    // Open map only: left of the panel, below the back buttons, above the mission bar.
    const int left = 4, right = static_cast<int>(920 * kx), top = static_cast<int>(180 * ky),
              bottom = static_cast<int>(600 * ky);
    int agreeing = 0, seam = 0;
    auto look = [&](platform::Color before, platform::Color after, std::initializer_list<platform::Color> on) {
      if (channelGap(before, after) > 2) return;
      ++agreeing;
      for (platform::Color c : on)
        if (channelGap(c, before) > 12) {
          ++seam;
          return;
        }
    };
    if (joinX > left + 8 && joinX < right - 8)
      for (int y = top; y < bottom; ++y)
        look(shot.pixel(joinX - 7, y), shot.pixel(joinX + 7, y),
             {shot.pixel(joinX - 3, y), shot.pixel(joinX - 1, y), shot.pixel(joinX, y), shot.pixel(joinX + 1, y)});
    if (joinY > top + 8 && joinY < bottom - 8)
      for (int x = left; x < right; ++x)
        look(shot.pixel(x, joinY - 7), shot.pixel(x, joinY + 7),
             {shot.pixel(x, joinY - 3), shot.pixel(x, joinY - 1), shot.pixel(x, joinY), shot.pixel(x, joinY + 1)});
    ASSERT_GT(agreeing, 100) << "the joins are not in view";
    EXPECT_EQ(seam, 0) << seam << " of " << agreeing << " pixels along the joins differ from both sides";
  }
}

// The marks of the missions on the map are flat: no ink ring, which every
// control of the game has, round any of them. The selected one's marker is the
// one thing on the map drawn as a target.
TEST_F(MissionMapArt, TheMissionMarksOnTheMapHaveNoInkRingOfAControl) {
  Scenario s;
  mapAtRest(s, 1);
  if (HasFatalFailure()) return;
  s.root().MapMarker->visible = false;
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
  const platform::Color ink{0x0b, 0x12, 0x24, 255};
  const double mapX = s.root().TechMap->x, mapY = s.root().TechMap->y;
  int seen = 0;
  for (const auto& row : kPlacesOnTheMap) {
    // Each mission's mark stands where the marker stands at that mission's places.
    double x = mapX + (row.marker.x - row.map.x), y = mapY + (row.marker.y - row.map.y);
    if (x < 20 || y < 180 || x > 910 || y > 590) continue;
    ++seen;
    int inky = 0;
    for (int dy = -16; dy <= 16; ++dy)
      for (int dx = -16; dx <= 16; ++dx)
        if (channelGap(shot.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy), ink) < 24) ++inky;
    EXPECT_EQ(inky, 0) << "the mark of mission " << row.mission << " at (" << x << ", " << y
                       << ") is ringed in ink";
  }
  EXPECT_GT(seen, 3);
}

}  // namespace
