// Drawing only what changed must leave the very pixels a whole repaint draws:
// through the mission map's zoom, mission play with doors swapping, the pulse
// and the countdown, and the win screen's entrance.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "app/Snapshot.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Soak.h"

namespace {

using namespace testing_support;

struct Painted {
  int frames = 0, partial = 0;
};

// Advances `frames` frames, painting both ways after each, and compares them.
void compareWhile(Scenario& s, app::Snapshot& changes, app::Snapshot& whole, int frames,
                  Painted& painted, const char* what) {
  const auto& stage = s.platform().scenes.stage();
  for (int f = 0; f < frames; ++f) {
    s.frames(1);
    SDL_Rect drawn = changes.drawStageChanges(*s.platform().root(), stage);
    whole.drawStage(*s.platform().root(), stage);
    ++painted.frames;
    if (drawn.w > 0 && (drawn.w < whole.width() || drawn.h < whole.height())) ++painted.partial;
    SDL_Point at = changes.firstDifference(whole);
    ASSERT_EQ(at.x, -1) << what << ", frame " << f << ": first difference at " << at.x << ","
                        << at.y;
  }
}

TEST(PartialPaint, DrawingOnlyWhatChangedLeavesTheSamePixelsAsAWholeRepaint) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  Scenario s;
  app::Snapshot changes(960, 540, AA_ASSET_DIR), whole(960, 540, AA_ASSET_DIR);
  Painted painted;
  s.toFileSelection();
  ASSERT_TRUE(pressHandler(s, "Player1ButtonDown", 10));
  ASSERT_TRUE(pressHandler(s, "PrimaryMissionLaunch", 10));
  ASSERT_TRUE(pressHandler(s, "OperatorAddDown", 10));
  compareWhile(s, changes, whole, 60, painted, "mission map");
  ASSERT_TRUE(pressHandler(s, "MissionButtDown", 10));
  compareWhile(s, changes, whole, 150, painted, "intro and play");
  for (int lock = 0; lock < 5 && s.root().MyLocks > 0; ++lock) {
    answerRight(s);
    compareWhile(s, changes, whole, 25, painted, "a door opening");
  }
  compareWhile(s, changes, whole, 90, painted, "win screen");
  EXPECT_EQ(s.frame(), 14) << "the mission was not won";
  // Most frames of play change only small parts: those must have been partial.
  EXPECT_GT(painted.partial, painted.frames / 4);
}

}  // namespace
