// Drawing only what changed must leave the very pixels a whole repaint draws:
// through the mission map's zoom, mission play with doors swapping, the pulse
// and the countdown, and the win screen's entrance; and, in a small scene, a
// picture (SVG or PNG) and a text too big for its box cut by the area drawn.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app/Snapshot.h"
#include "platform/Platform.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Soak.h"

namespace {

using namespace testing_support;

struct Painted {
  // Frames painted, those drawn in part, and those drawn in several separate rectangles.
  int frames = 0, partial = 0, separate = 0;
  void count(const std::vector<SDL_Rect>& drawn, const app::Snapshot& whole) {
    ++frames;
    bool part = !drawn.empty() && (drawn.size() > 1 || drawn[0].w < whole.width() ||
                                   drawn[0].h < whole.height());
    if (part) ++partial;
    if (drawn.size() > 1) ++separate;
  }
};

// Advances `frames` frames, painting both ways after each, and compares them.
void compareWhile(Scenario& s, app::Snapshot& changes, app::Snapshot& whole, int frames,
                  Painted& painted, const char* what) {
  const auto& stage = s.platform().scenes.stage();
  for (int f = 0; f < frames; ++f) {
    s.frames(1);
    auto drawn = changes.drawStageChanges(*s.platform().root(), stage);
    whole.drawStage(*s.platform().root(), stage);
    painted.count(drawn, whole);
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
  // Most frames of play change only small parts: those must have been partial,
  // the countdown and the pulsing lock, far apart, drawn apart.
  EXPECT_GT(painted.partial, painted.frames / 4);
  EXPECT_GT(painted.separate, 0);
  // The pulse over the still lock panel: what lies under it is copied back, not drawn.
  EXPECT_GT(changes.drawer().areasCopiedBack(), painted.partial / 4);
}

platform::ClassDef boxClass(const char* name, platform::Rect box) {
  platform::ClassDef def;
  def.name = name;
  platform::Look look;
  look.box = box;
  def.look = look;
  return def;
}

// A platform of its own for a small scene, its data under `folder`, and the ground
// the scene stands on.
platform::PlatformOptions smallScene(const char* folder) {
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = std::filesystem::temp_directory_path() / folder;
  return options;
}
platform::ClassDef groundClass() {
  auto ground = boxClass("Ground", {0, 0, 1280, 720});
  ground.look->fill = platform::Color{30, 40, 60, 255};
  return ground;
}

// A picture and a shrunk text at fractional pixels, a small marker moving over
// their edges: each partial paint cuts them at another place.
TEST(PartialPaint, APictureAndAShrunkTextCutByTheAreaDrawnKeepTheirPixels) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  platform::Platform platform(smallScene("aa-partial-picture-test"));
  auto ground = groundClass();
  auto picture = boxClass("Picture", {101, 67, 333, 501});
  picture.look->image = "art/door-left.svg";
  auto photo = boxClass("Photo", {101, 67, 333, 501});
  photo.look->image = "art/fail-burst.png";
  auto caption = boxClass("Caption", {117, 263, 215, 41});
  caption.look->text = "ADDITIONS";
  caption.look->textSize = 40;
  auto marker = boxClass("Marker", {0, 0, 23, 23});
  marker.look->fill = platform::Color{250, 200, 40, 255};
  // Over the far corner, blinking: drawn in a rectangle of its own.
  auto blinker = boxClass("Blinker", {1100, 560, 31, 17});
  blinker.look->fill = platform::Color{200, 60, 40, 160};
  for (const auto& def : {ground, picture, photo, caption, marker, blinker}) platform.scenes.define(def);

  struct Case {
    const char* what;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {"a picture", {"Picture"}},
      {"a shrunk text", {"Caption"}},
      {"a shrunk text over a picture", {"Picture", "Caption"}},
      {"a PNG picture", {"Photo"}},
  };
  platform::StageInfo stage;  // 1280 x 720, drawn at three quarters
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = platform.create("Ground");
    for (const char* name : c.shown) root->addChild(platform.create(name));
    auto moving = root->addChild(platform.create("Marker"));
    auto blinking = root->addChild(platform.create("Blinker"));
    app::Snapshot changes(960, 540, AA_ASSET_DIR), whole(960, 540, AA_ASSET_DIR);
    Painted painted;
    for (int step = 0; step < 40; ++step) {
      moving->x = 90 + 9.3 * step;
      moving->y = 60 + 12.7 * step;
      blinking->visible = step % 3 != 0;
      auto drawn = changes.drawStageChanges(*root, stage);
      whole.drawStage(*root, stage);
      painted.count(drawn, whole);
      SDL_Point at = changes.firstDifference(whole);
      if (at.x != -1) {
        ADD_FAILURE() << "step " << step << ": first difference at " << at.x << "," << at.y;
        break;
      }
    }
    EXPECT_GT(painted.partial, 30);
    EXPECT_GT(painted.separate, 15);
  }
}

// What a paint redraws follows what looks show and where, not where the looks
// live nor their places in the drawing order: two frames that look alike cost no
// paint, and an item that blinks out redraws its own place alone.
TEST(PartialPaint, OnlyWhatLooksDifferentIsDrawnAgain) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  platform::Platform platform(smallScene("aa-partial-change-test"));
  auto ground = groundClass();
  // Two frames, two looks of their own that show the same.
  auto flasher = boxClass("Flasher", {100, 100, 200, 80});
  flasher.frames = 2;
  flasher.look->fill = platform::Color{200, 200, 40, 255};
  flasher.look->text = "READY";
  flasher.frameLooks[1] = *flasher.look;
  flasher.frameLooks[2] = *flasher.look;
  auto blinker = boxClass("Blinker", {900, 500, 40, 40});
  blinker.look->fill = platform::Color{250, 80, 40, 255};
  auto later = boxClass("Later", {400, 300, 300, 200});
  later.look->image = "art/door-left.svg";
  for (const auto& def : {ground, flasher, blinker, later}) platform.scenes.define(def);
  auto root = platform.create("Ground");
  auto flashing = root->addChild(platform.create("Flasher"));
  auto blinking = root->addChild(platform.create("Blinker"));
  root->addChild(platform.create("Later"));
  platform::StageInfo stage;  // 1280 x 720, drawn at three quarters
  app::Snapshot changes(960, 540, AA_ASSET_DIR), whole(960, 540, AA_ASSET_DIR);
  changes.drawStage(*root, stage);
  SDL_Rect blinkerPixels{675, 375, 30, 30};  // its box at three quarters
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    flashing->gotoAndStop(1 + step % 2);
    EXPECT_TRUE(changes.drawStageChanges(*root, stage).empty()) << "a frame alike drew again";
    blinking->visible = step % 2 == 1;
    auto drawn = changes.drawStageChanges(*root, stage);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(SDL_RectEquals(&drawn[0], &blinkerPixels))
        << drawn[0].x << "," << drawn[0].y << " " << drawn[0].w << "x" << drawn[0].h;
    whole.drawStage(*root, stage);
    SDL_Point at = changes.firstDifference(whole);
    EXPECT_EQ(at.x, -1) << "first difference at " << at.x << "," << at.y;
  }
}

// What lies under a change is copied back from an earlier paint only while it is
// the very same: a still shadow, a picture and a text under a pulse that comes
// back to the same few looks, while other boxes come and go over and under it, some
// cutting the shadow, others moving it. A fixed sequence of random steps.
TEST(PartialPaint, WhatLiesUnderAChangeIsCopiedBackOnlyWhileItIsTheSame) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  platform::Platform platform(smallScene("aa-partial-under-test"));
  auto ground = groundClass();
  auto shadow = boxClass("Shadow", {200, 150, 500, 400});
  shadow.look->fill = platform::Color{0, 0, 0, 120};
  auto picture = boxClass("Picture", {260, 180, 200, 300});
  picture.look->image = "art/door-left.svg";
  auto caption = boxClass("Caption", {300, 420, 240, 40});
  caption.look->text = "LOCKED";
  caption.look->textSize = 30;
  // Three looks of two sizes, as the lock's pulse has.
  auto pulse = boxClass("Pulse", {-30, -30, 60, 60});
  pulse.frames = 3;
  pulse.frameLooks[1] = *pulse.look;
  pulse.frameLooks[1].fill = platform::Color{250, 200, 40, 200};
  pulse.frameLooks[2] = pulse.frameLooks[1];
  pulse.frameLooks[2].fill = platform::Color{250, 120, 40, 160};
  pulse.frameLooks[3] = pulse.frameLooks[1];
  pulse.frameLooks[3].box = platform::Rect{-40, -40, 80, 80};
  // Opaque and big enough to cut what lies under it.
  auto cover = boxClass("Cover", {0, 0, 120, 120});
  cover.look->fill = platform::Color{90, 160, 90, 255};
  auto spot = boxClass("Spot", {0, 0, 50, 50});
  spot.look->fill = platform::Color{200, 60, 140, 180};
  for (const auto& def : {ground, shadow, picture, caption, pulse, cover, spot})
    platform.scenes.define(def);
  auto root = platform.create("Ground");
  auto shade = root->addChild(platform.create("Shadow"));
  root->addChild(platform.create("Picture"));
  root->addChild(platform.create("Caption"));
  auto pulsing = root->addChild(platform.create("Pulse"));
  auto covering = root->addChild(platform.create("Cover"));
  auto under = root->addChildAt(platform.create("Spot"), 1);
  pulsing->x = 420;
  pulsing->y = 330;
  const SDL_Point coverAt[] = {{330, 260}, {470, 380}, {900, 100}};
  const SDL_Point spotAt[] = {{400, 300}, {440, 350}, {1000, 600}};
  platform::StageInfo stage;  // 1280 x 720, drawn at three quarters
  app::Snapshot changes(960, 540, AA_ASSET_DIR), whole(960, 540, AA_ASSET_DIR);
  std::mt19937 steps(20261230);
  auto moveToOneOf = [&](platform::Clip& clip, const SDL_Point (&places)[3]) {
    const SDL_Point& at = places[steps() % 3];
    clip.x = at.x;
    clip.y = at.y;
  };
  for (int step = 0; step < 400; ++step) {
    pulsing->gotoAndStop(1 + step % 3);
    switch (steps() % 8) {
      case 0: moveToOneOf(*covering, coverAt); break;
      case 1: covering->visible = !covering->visible; break;
      case 2: moveToOneOf(*under, spotAt); break;
      case 3: shade->visible = !shade->visible; break;
      default: break;  // the pulse alone
    }
    changes.drawStageChanges(*root, stage);
    whole.drawStage(*root, stage);
    SDL_Point at = changes.firstDifference(whole);
    if (at.x != -1) {
      ADD_FAILURE() << "step " << step << ": first difference at " << at.x << "," << at.y;
      break;
    }
  }
  EXPECT_GT(changes.drawer().areasCopiedBack(), 100);
}

}  // namespace
