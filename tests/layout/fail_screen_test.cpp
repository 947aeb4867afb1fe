// The fail screen reads at a glance: no debris of the blast lies under a word
// while the captions and buttons fly in or once they rest, a caption stands on
// the line of what it leads to, and the report's words fill its panel with no
// empty stretch.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"

namespace {

using namespace testing_support;

// The clips of the screen that carry words, the report aside.
const char* const kWordClips[] = {"FailLabelPrevious",      "FailLabelPreviousB",   "FailPreviousBase10",
                                  "FailPreviousNewMission", "FailPreviousTraining", "FailLabelIncreaseSkill",
                                  "ReStartMissionButton"};

class FailScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  // The first moment of the fail screen of a mission that ran out of time.
  void reach() {
    loadPlayer(s);
    toCountdown(s, "MultiplyDivide", 15);
    ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 13; }, 62));
  }
  std::vector<app::DrawnLook> textsOf(const std::string& clip, const app::Transform& window = {}) {
    std::vector<app::DrawnLook> texts;
    for (auto& d : app::drawnLooks(fonts, *s.root().child(clip), window))
      if (!d.text.empty()) texts.push_back(std::move(d));
    return texts;
  }
  Scenario s;
  app::FontShelf fonts;
};

// The blast's own reds, where no shard nor streak is drawn.
bool debris(platform::Color c) { return c.g > 56 || c.b > 30; }

TEST_F(FailScreen, NoDebrisLiesUnderAWordWhileTheWordsFlyInOrRest) {
  reach();
  if (HasFatalFailure()) return;
  app::Snapshot blast(1280, 720, AA_ASSET_DIR);
  std::vector<std::string> problems;
  for (int tenth = 0; tenth <= 26; ++tenth, s.advance(0.1)) {
    blast.drawStage(*s.root().Exlode, s.platform().scenes.stage());
    for (const char* clip : kWordClips)
      for (const auto& text : textsOf(clip)) {
        const auto& r = text.ink;
        int under = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(720.0, r.y + r.h); ++y)
          for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(1280.0, r.x + r.w); ++x)
            under += debris(blast.pixel(x, y));
        if (under)
          problems.push_back(std::to_string(under) + " pixels of debris under \"" + text.text +
                             "\" at " + std::to_string(tenth / 10.0) + " s");
      }
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

TEST_F(FailScreen, ACaptionStandsOnTheLineOfWhatItLeadsTo) {
  reach();
  if (HasFatalFailure()) return;
  s.advance(2.5);
  struct Pair {
    const char* caption;
    const char* other;
  };
  for (double scale : {0.625, 1.0, 1.5}) {
    app::Transform window{0, 0, scale, scale, 1};
    auto baseline = [&](const char* clip) {
      auto texts = textsOf(clip, window);
      EXPECT_EQ(texts.size(), 1u) << clip;
      if (texts.empty()) return 0.0;
      const auto& placed = texts.front().placed;
      return static_cast<double>(placed.where.y) + TTF_FontAscent(fonts.font(placed.pixelSize));
    };
    for (Pair pair : {Pair{"FailLabelPrevious", "FailLabelPreviousB"},
                      Pair{"FailLabelIncreaseSkill", "FailPreviousTraining"}})
      EXPECT_NEAR(baseline(pair.caption), baseline(pair.other), 1.0)
          << pair.caption << " and " << pair.other << " in a window " << 1280 * scale << " wide";
  }
}

TEST_F(FailScreen, TheReportsWordsFillItsPanelFromTopToBottom) {
  reach();
  if (HasFatalFailure()) return;
  s.advance(2.5);
  auto looks = app::drawnLooks(fonts, *s.root().MissionFailed);
  ASSERT_FALSE(looks.empty());
  ASSERT_TRUE(looks.front().box);
  const auto panel = *looks.front().box;
  std::vector<std::pair<double, double>> lines;  // top and bottom of each text's letters
  double lineHeight = 0;
  for (const auto& d : looks)
    if (!d.text.empty()) {
      lines.emplace_back(d.letters.y, d.letters.y + d.letters.h);
      lineHeight = std::max(lineHeight, static_cast<double>(d.placed.where.h));
    }
  ASSERT_EQ(lines.size(), 4u) << "a title and three lines";
  std::sort(lines.begin(), lines.end());
  // No stretch of the panel without words is taller than two of its lines.
  const double tallest = 2 * lineHeight;
  double above = panel.y;
  for (const auto& [top, bottom] : lines) {
    EXPECT_LE(top - above, tallest) << "an empty stretch above the words at y " << top;
    above = bottom;
  }
  EXPECT_LE(panel.y + panel.h - above, tallest) << "an empty stretch below the words";
}

}  // namespace
