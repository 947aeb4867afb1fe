// Between two screens the window never paints the bare stage: from the mission
// intro into mission play, on the first start and after a restart, every frame
// shows a picture of one screen or the other.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <set>

#include "app/Snapshot.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"

namespace {

using namespace testing_support;

// The colours of a coarse grid over the shot.
std::size_t coloursIn(const app::Snapshot& shot) {
  std::set<unsigned> colours;
  for (int y = 0; y < shot.height(); y += 4)
    for (int x = 0; x < shot.width(); x += 4) {
      auto c = shot.pixel(x, y);
      colours.insert(static_cast<unsigned>(c.r << 16 | c.g << 8 | c.b));
    }
  return colours.size();
}

// From the intro's face and eyes (its first second fades in from black on
// purpose) paints every frame until mission play has run a second; the frames
// painted flat.
std::vector<int> flatFramesIntoPlay(Scenario& s) {
  s.advance(2);
  app::Snapshot shot(320, 180, AA_ASSET_DIR);
  std::vector<int> flat;
  int playFrames = 0;
  for (int tick = 0; tick < 300 && playFrames < 30; ++tick) {
    s.frames(1);
    if (s.frame() == 12) ++playFrames;
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    if (coloursIn(shot) <= 2) flat.push_back(tick);
  }
  EXPECT_EQ(playFrames, 30) << "mission play never began";
  return flat;
}

TEST(ScreenChange, FromTheIntroIntoMissionPlayNoFrameIsPaintedFlat) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  Scenario s;
  loadPlayer(s);
  startMission(s, "Addition", 1);
  EXPECT_EQ(flatFramesIntoPlay(s), std::vector<int>{}) << "on the first start";
  // Out of time, then the fail screen's restart plays the intro again.
  s.advance(64);
  ASSERT_EQ(s.frame(), 13);
  ASSERT_TRUE(s.advanceUntil([&] { return s.press("ReStartMissionButton"); }, 10));
  EXPECT_EQ(flatFramesIntoPlay(s), std::vector<int>{}) << "after a restart";
}

}  // namespace
