// The size the window opens at, from the usable area of the screen.

#include <gtest/gtest.h>

#include "app/WindowSize.h"

namespace {

TEST(WindowSize, OpensAtTheStagesSizeOrTheLargestOfItsProportionsThatFitsTheUsableArea) {
  struct Case {
    int usableW, usableH;
    app::WindowSize opens;
  };
  const Case cases[] = {
      {1920, 1080, {1280, 720}},  // room to spare: the stage's own size, never larger
      {1280, 720, {1280, 720}},
      {800, 450, {800, 450}},     // a small screen of the stage's shape: all of it
      {1366, 705, {1253, 705}},   // a panel along the foot: the height binds
      {1024, 768, {1024, 576}},   // a squarer screen: the width binds
      {1280, 719, {1278, 719}},
      {640, 1000, {640, 360}},
      {0, 0, {1280, 720}},        // no usable area known
      {-5, 600, {1280, 720}},
      {1, 1, {1, 1}},             // never a window of no pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
    app::WindowSize got = app::openingSize(c.usableW, c.usableH, 1280, 720);
    EXPECT_EQ(got.w, c.opens.w);
    EXPECT_EQ(got.h, c.opens.h);
    if (c.usableW > 0 && c.usableH > 0) {
      EXPECT_LE(got.w, c.usableW);
      EXPECT_LE(got.h, c.usableH);
    }
  }
}

}  // namespace
