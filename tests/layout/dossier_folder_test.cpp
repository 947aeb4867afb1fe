// What the dossier shows in its open folder (the records panel, the watch and the
// uniform sheets) lies on the folder: none of it hangs over the folder's edge onto
// the desk, right of the folder or below it.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "app/Snapshot.h"
#include "tests/helpers/Scenario.h"

namespace {

using testing_support::Scenario;

// The bare desk round the folder's right and bottom edges on a 1280x720 window:
// between the folder's outline and the right column, and under the folder.
struct Strip {
  int x, y, w, h;
};
const Strip kDeskStrips[] = {{1047, 90, 10, 630}, {24, 715, 1022, 5}};

struct View {
  const char* name;
  std::vector<const char*> presses;
  const char* panel;
};
const View kViews[] = {
    {"uniforms", {}, "DossierUniformSheet"},
    {"watches", {"DossierTypeofGear.MyWatches"}, "DossierGearSheet"},
    {"records", {"DossierAchievmentsNav.MyRecords"}, "DossierRecords"},
};

TEST(DossierFolder, NoPanelHangsOverTheFolderOntoTheDesk) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const auto& view : kViews) {
    Scenario s;
    s.toFileSelection().toDossier(1);
    for (const char* press : view.presses) {
      ASSERT_TRUE(s.press(press)) << view.name << ": " << press;
      s.advance(1);
    }
    auto panel = s.root().find(view.panel);
    ASSERT_TRUE(panel) << view.name;
    app::Snapshot shown(1280, 720, AA_ASSET_DIR), hidden(1280, 720, AA_ASSET_DIR);
    shown.drawStage(s.root(), s.platform().scenes.stage());
    panel->visible = false;
    hidden.drawStage(s.root(), s.platform().scenes.stage());
    int over = 0;
    for (const auto& strip : kDeskStrips)
      for (int y = strip.y; y < strip.y + strip.h; ++y)
        for (int x = strip.x; x < strip.x + strip.w; ++x) {
          auto a = shown.pixel(x, y), b = hidden.pixel(x, y);
          over += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(over, 0) << "the " << view.name << " view: pixels of " << view.panel << " on the desk";
  }
}

}  // namespace
