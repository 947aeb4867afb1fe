// The mission map as a child sees it at each mission's place: the sector names
// seen whole, clear of the controls and the panel and inside the window, or not at all.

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

}  // namespace
