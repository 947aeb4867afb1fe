// The answer display stands on the keypad watch: while the arm slides in, the
// display draws nothing of its own at its place (only digits typed meanwhile),
// and once the watch has arrived its dark panel lies under every digit, on each
// of the fifteen watches, in mission play and on a training run.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>
#include <string>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/TrainingSteps.h"

namespace {

using namespace testing_support;

struct Screen {
  const char* name;
  const char* arm;
  std::function<void(Scenario&)> reach;  // the first moment of the screen
  std::function<void(Scenario&, const std::string&)> type;
};

const Screen kScreens[] = {
    {"mission play", "MyArm", [](Scenario& s) { loadPlayer(s); toPlay(s); }, keys},
    {"training run", "MyTrainingArm",
     [](Scenario& s) {
       toTrainingRoom(s);
       toSkillPage(s);
       toRun(s);
     },
     trainingKeys},
};

// The first pixel where the stage drawn with the display differs from it drawn
// without; (-1, -1) when the display draws nothing.
SDL_Point whereTheDisplayDraws(Scenario& s, app::Snapshot& with, app::Snapshot& without) {
  auto& root = *s.platform().root();
  auto stage = s.platform().scenes.stage();
  with.drawStage(root, stage);
  s.root().EnterScreen->visible = false;
  without.drawStage(root, stage);
  s.root().EnterScreen->visible = true;
  return with.firstDifference(without);
}

TEST(AnswerDisplay, DrawsNothingOfItsOwnWhileTheWatchSlidesIn) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Scenario s;
    screen.reach(s);
    if (testing::Test::HasFatalFailure()) return;
    app::Snapshot with(640, 360, AA_ASSET_DIR), without(640, 360, AA_ASSET_DIR);
    const double armY = s.root().child(screen.arm)->y;
    for (int tenth = 0; tenth <= 14; ++tenth) {
      SDL_Point drawn = whereTheDisplayDraws(s, with, without);
      EXPECT_LT(drawn.x, 0) << "the display draws at (" << drawn.x << ", " << drawn.y << ") at "
                            << tenth / 10.0 << " s, the arm at y " << s.root().child(screen.arm)->y;
      s.advance(0.1);
    }
    EXPECT_NE(s.root().child(screen.arm)->y, armY) << "the arm never moved";
  }
}

TEST(AnswerDisplay, EveryWatchLaysItsPanelUnderTheDigitsOnceItHasArrived) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  app::FontShelf fonts;
  for (const auto& screen : kScreens)
    for (int watch = 1; watch <= 15; ++watch) {
      SCOPED_TRACE(std::string(screen.name) + ", watch " + std::to_string(watch));
      Scenario s;
      screen.reach(s);
      if (testing::Test::HasFatalFailure()) return;
      // The screen put on the worn watch at its entry; this one instead.
      s.root().child(screen.arm)->child("WatchSelector")->gotoAndStop(watch);
      s.advance(1.6);
      screen.type(s, "808");
      app::Snapshot with(1280, 720, AA_ASSET_DIR), without(1280, 720, AA_ASSET_DIR);
      EXPECT_GE(whereTheDisplayDraws(s, with, without).x, 0) << "the digits are hidden";
      // Under each digit's letters, the watch alone draws its panel.
      const auto screenColour = platform::Color{6, 36, 20, 255};
      int digits = 0, off = 0;
      for (const auto& drawn : app::drawnLooks(fonts, *s.root().EnterScreen))
        if (!drawn.text.empty()) {
          ++digits;
          const auto& r = drawn.letters;
          for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) {
              auto c = without.pixel(x, y);
              if (c.r != screenColour.r || c.g != screenColour.g || c.b != screenColour.b) ++off;
            }
        }
      EXPECT_EQ(digits, 3);
      EXPECT_EQ(off, 0) << off << " pixels under the digits are not the watch's panel";
    }
}

}  // namespace
