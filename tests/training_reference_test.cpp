// The reference tables over the training pages: the two tabs and the close button
// in every state, the 68 headers with the bars and the indicator, and how the
// tables live across the operation page, the skill page, their exits and focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/helpers/TrainingSteps.h"

using namespace testing_support;

namespace {

// Every wait of kMove ends past the 0.75 s, so the checks after it can ask for the exact final
// place instead of one reached on the way.
constexpr double kMove = 0.8;  // a header's move takes 0.75 s

const char* const kPlusTab = "ReferenceNav.ButtonNav.NavPlus";
const char* const kMultiplyTab = "ReferenceNav.ButtonNav.NavMultiply";
const char* const kClose = "ReferenceTables.CloseButton";

// One set of headers on one sheet. The clip name and the handler name are kept apart because they
// differ on the plus sheet: clip PlusVertical3 answers to Vertical3Down.
struct Family {
  const char* sheet;
  const char* header;
  const char* handler;
  const char* strip;
  const char* bar;
  const char* indicator;
  // True for the column headers, whose bar and indicator move in x, and false for the row headers,
  // which move them in y.
  bool alongX;
  // Indexed by header number from 0. The loops over headers take their count from bar_at, so
  // indicator_at must be just as long.
  std::vector<double> bar_at, indicator_at;
};

// The places are listed, not computed, because the spacing is uneven: 1030 to 1089 is 59, but 1089
// to 1147 is 58. With 21 columns and 21 rows here and 13 of each on the multiply sheet, the
// headers come to 68.
const std::vector<double> kPlusColumns = {86,  145, 204, 263, 322, 381,  440,  499,  558,  617, 676,
                                          735, 794, 853, 912, 971, 1030, 1089, 1147, 1206, 1265};
const std::vector<double> kPlusRows = {47,  78,  109, 139, 171, 201, 232, 264, 294, 325, 356,
                                       387, 418, 449, 480, 511, 542, 573, 604, 635, 666};
const std::vector<double> kMultiplyColumns = {125, 216, 307, 398,  489,  580, 670,
                                              761, 852, 943, 1034, 1124, 1216};
const std::vector<double> kMultiplyRows = {68,  117, 166, 215, 264, 313, 362,
                                           411, 460, 509, 558, 607, 656};

// Works on its own copy, so the list passed in keeps its values. The list must not be empty. It
// serves the one place where bar and indicator part: over multiply column 0 the bar stands at 125
// and the indicator at 124.
std::vector<double> withFirst(std::vector<double> values, double first) {
  values[0] = first;
  return values;
}

// Built on the first call and shared by the tests. The two families of a sheet name the same
// indicator, one moving it in x and the other in y, while each has a bar and a strip of its own.
const std::vector<Family>& families() {
  static const std::vector<Family> f = {
      {"PlusSheet", "PlusVertical", "Vertical", "PlusVerButtons", "MyVertical", "MyIndicator", true,
       kPlusColumns, kPlusColumns},
      {"PlusSheet", "PlusHorizontal", "Horizontal", "PlusHorButtons", "MyHorizontal", "MyIndicator",
       false, kPlusRows, kPlusRows},
      {"MultiplySheet", "MultiplyVertical", "MultiplyVertical", "MultiplyVerButtons", "MyVertical2",
       "MyIndicator2", true, kMultiplyColumns, withFirst(kMultiplyColumns, 124)},
      {"MultiplySheet", "MultiplyHorizontal", "MultiplyHorizontal", "MultiplyHorButtons",
       "MyHorizontal2", "MyIndicator2", false, kMultiplyRows, kMultiplyRows},
  };
  return f;
}

// The result can be empty when the path leads to no clip, so a caller that does not know whether
// the sheet is there has to test it first.
platform::ClipPtr part(Scenario& s, const std::string& path) {
  return s.root().find(path);
}

// Headers count from 0: the first family with k = 3 gives ReferenceTables.PlusSheet.PlusVertical3.
std::string headerPath(const Family& f, int k) {
  return std::string("ReferenceTables.") + f.sheet + "." + f.header + std::to_string(k);
}

std::string sheetPart(const Family& f, const char* name) {
  return std::string("ReferenceTables.") + f.sheet + "." + name;
}

// Callers pass the negated flag to read the axis that a header must leave alone.
double along(const platform::ClipPtr& clip, bool alongX) {
  return alongX ? clip->x : clip->y;
}

// Adds the close button to the 68 headers, so a fully armed set gives 69. Each clip is matched
// with its own handler name, so a header wired to its neighbour's handler lowers the count.
int sheetControlsArmed(Scenario& s) {
  int armed = armedAt(s, kClose, "RefCloseButtonDown");
  for (const auto& f : families())
    for (int k = 0; k < static_cast<int>(f.bar_at.size()); ++k)
      armed += armedAt(s, headerPath(f, k), f.handler + std::to_string(k) + "Down");
  return armed;
}

// On the operation page with its buttons armed.
void toRoom(Scenario& s) {
  toTrainingRoom(s);
  // The operation buttons arm 1.6 s into the entrance, so a test can press one straight after this
  // helper.
  s.advance(1.7);
}

// ---- tabs and close ----

struct TableState {
  const char* press;
  // Frame 1 of the tables and of ButtonNav is closed, 2 the plus sheet and 3 the multiply sheet.
  // The tabs mark themselves in opposite ways: the plus tab is on 1 while its sheet is open and on
  // 2 otherwise, the multiply tab on 2 while open and on 1 otherwise.
  int tablesFrame, navFrame, navPlusFrame, navMultiplyFrame;
  double navY, tablesX;
  bool plusShown, multiplyShown;
  // The tabs fade out the voice that is speaking; the close button lets it go on at its volume.
  bool voiceFades;
};

TEST(ReferenceTables, TheTabsAndTheCloseButtonMoveBetweenTheThreeStates) {
  // All rows run in one scenario, so each starts from the state the row above left, and reordering
  // them changes which moves are tested.
  const TableState steps[] = {
      {kPlusTab, 2, 2, 1, 1, 4, 0, true, false, true},
      {kMultiplyTab, 3, 3, 2, 2, 4, 0, false, true, true},  // straight to the other sheet
      {kMultiplyTab, 3, 3, 2, 2, 4, 0, false, true, true},  // the open sheet's own tab
      {kPlusTab, 2, 2, 1, 1, 4, 0, true, false, true},
      {kClose, 1, 1, 2, 1, 38, 1310, false, false, false},
      {kMultiplyTab, 3, 3, 2, 2, 4, 0, false, true, true},
      {kClose, 1, 1, 2, 1, 38, 1310, false, false, false},
  };
  Scenario s;
  toRoom(s);
  auto& r = s.root();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    // Each row needs a voice of its own, because a tab in the row before has already taken the
    // last one down to 0.
    s.root().startInto(r.MyVoice, r.MyHighSound);
    auto voice = r.MyVoice;
    ASSERT_TRUE(s.press(step.press));
    EXPECT_EQ(Scenario::symbolOf(r.MyEffectSound), "Twinkle");
    EXPECT_EQ(r.ReferenceTables->currentFrame(), step.tablesFrame);
    // Read before any time passes: the tables jump to their place on the press, while the tab
    // strip below needs time to glide to its own.
    EXPECT_DOUBLE_EQ(r.ReferenceTables->x, step.tablesX);
    EXPECT_EQ(part(s, "ReferenceNav.ButtonNav")->currentFrame(), step.navFrame);
    EXPECT_EQ(part(s, kPlusTab)->currentFrame(), step.navPlusFrame);
    EXPECT_EQ(part(s, kMultiplyTab)->currentFrame(), step.navMultiplyFrame);
    auto plus = part(s, "ReferenceTables.PlusSheet");
    auto multiply = part(s, "ReferenceTables.MultiplySheet");
    // A sheet that is not on the current frame may be missing altogether, which counts as not
    // shown.
    EXPECT_EQ(plus && plus->shown(), step.plusShown);
    EXPECT_EQ(multiply && multiply->shown(), step.multiplyShown);
    // Open, every sheet control is armed once; closed, the close button is not.
    EXPECT_EQ(sheetControlsArmed(s), step.tablesFrame == 1 ? 0 : 69);
    s.advance(0.3);
    EXPECT_DOUBLE_EQ(r.ReferenceNav->y, step.navY);
    // Together with the 0.3 s above this makes 0.55 s, enough for the voice fade to end. The fade
    // only lowers the volume, so the voice still counts as playing afterwards.
    s.advance(0.25);
    EXPECT_EQ(voice->volume() == 0, step.voiceFades);
    EXPECT_TRUE(voice->playing());
  }
}

TEST(ReferenceTables, TheTabsAreArmedAtOnceDuringTheRoomsEntrance) {
  Scenario s;
  // Not toRoom, which would wait out the entrance; the press has to come while the operation
  // buttons are still flying in.
  toTrainingRoom(s);
  s.advance(0.1);
  ASSERT_TRUE(s.press(kPlusTab));
  EXPECT_EQ(s.root().ReferenceTables->currentFrame(), 2);
  s.advance(0.3);
  EXPECT_DOUBLE_EQ(s.root().ReferenceNav->y, 4);
}

TEST(ReferenceTables, OnlyTheHeadersOfTheSheetOnViewRespond) {
  Scenario s;
  toRoom(s);
  ASSERT_TRUE(s.press(kPlusTab));
  SoundLog sounds(s.platform());
  EXPECT_FALSE(s.press("ReferenceTables.MultiplySheet.MultiplyVertical3"));
  EXPECT_TRUE(s.press("ReferenceTables.PlusSheet.PlusVertical3"));
  EXPECT_EQ(sounds.count("Chirp"), 1);
  ASSERT_TRUE(s.press(kClose));
  EXPECT_FALSE(s.press("ReferenceTables.PlusSheet.PlusVertical3"));
  EXPECT_FALSE(s.press(kClose));
  EXPECT_EQ(sounds.count("Chirp"), 1);
}

// ---- headers ----

TEST(ReferenceTables, EveryHeaderMarksItselfAndSendsTheBarAndTheIndicatorToItsPlace) {
  Scenario s;
  toRoom(s);
  SoundLog sounds(s.platform());
  int presses = 0;
  for (const auto& f : families()) {
    // The second family of a sheet presses the tab of the sheet already open, which leaves it
    // open.
    ASSERT_TRUE(s.press(std::string(f.sheet) == "PlusSheet" ? kPlusTab : kMultiplyTab));
    for (int k = 0; k < static_cast<int>(f.bar_at.size()); ++k) {
      SCOPED_TRACE(headerPath(f, k));
      auto indicator = part(s, sheetPart(f, f.indicator));
      // Taken before the press, as the column family leaves the indicator's x wherever its last
      // header sent it and the row family must not disturb that.
      double across = along(indicator, !f.alongX);
      ASSERT_TRUE(s.press(headerPath(f, k)));
      ++presses;
      // Headers count from 0 and frames from 1, so header 0 lights frame 1 of the strip.
      EXPECT_EQ(part(s, sheetPart(f, f.strip))->currentFrame(), k + 1);
      s.advance(kMove);
      EXPECT_DOUBLE_EQ(along(part(s, sheetPart(f, f.bar)), f.alongX),
                       f.bar_at[static_cast<std::size_t>(k)]);
      EXPECT_DOUBLE_EQ(along(indicator, f.alongX), f.indicator_at[static_cast<std::size_t>(k)]);
      EXPECT_DOUBLE_EQ(along(indicator, !f.alongX), across);  // the other axis stays
    }
  }
  // One chirp for each of the 68 headers; the tab presses in between add none.
  EXPECT_EQ(sounds.count("Chirp"), presses);
}

TEST(ReferenceTables, AColumnAndThenARowBringTheIndicatorToTheirCrossing) {
  Scenario s;
  toRoom(s);
  ASSERT_TRUE(s.press(kPlusTab));
  auto indicator = part(s, "ReferenceTables.PlusSheet.MyIndicator");
  double x0 = indicator->x, y0 = indicator->y;
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusVertical7"));
  s.advance(0.3);
  // Pressed while the column's move is still running. If the row's move replaced it, the indicator
  // would never reach x = 499.
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusHorizontal12"));
  s.advance(0.3);
  // Both moves run at once.
  EXPECT_NE(indicator->x, x0);
  EXPECT_NE(indicator->x, 499);
  EXPECT_NE(indicator->y, y0);
  EXPECT_NE(indicator->y, 418);
  // The row's move is now 0.8 s old and so complete. Column 7 stands at 499 and row 12 at 418 in
  // the lists above.
  s.advance(0.5);
  EXPECT_DOUBLE_EQ(indicator->x, 499);
  EXPECT_DOUBLE_EQ(indicator->y, 418);
  EXPECT_DOUBLE_EQ(part(s, "ReferenceTables.PlusSheet.MyVertical")->x, 499);
  EXPECT_DOUBLE_EQ(part(s, "ReferenceTables.PlusSheet.MyHorizontal")->y, 418);
  // The other sheet and the other family are not touched.
  EXPECT_EQ(part(s, "ReferenceTables.PlusSheet.PlusVerButtons")->currentFrame(), 8);
  EXPECT_EQ(part(s, "ReferenceTables.PlusSheet.PlusHorButtons")->currentFrame(), 13);
}

TEST(ReferenceTables, TheSameHeaderTwiceEndsThreeQuartersOfASecondAfterTheSecondPress) {
  Scenario s;
  toRoom(s);
  ASSERT_TRUE(s.press(kMultiplyTab));
  SoundLog sounds(s.platform());
  auto bar = part(s, "ReferenceTables.MultiplySheet.MyHorizontal2");
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyHorizontal12"));
  s.advance(0.4);
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyHorizontal12"));
  EXPECT_EQ(sounds.count("Chirp"), 2);
  // One second after the first press, when its own move would have ended, the bar is still short
  // of 656: the second press began a new full move. The 0.2 s below bring that one to 0.8 s.
  s.advance(0.6);
  EXPECT_LT(bar->y, 656);
  s.advance(0.2);
  EXPECT_DOUBLE_EQ(bar->y, 656);
}

// ---- across the pages ----

TEST(ReferenceTables, ASheetOpenOnTheOperationPageStaysOpenOnTheSkillPage) {
  Scenario s;
  toRoom(s);
  auto& r = s.root();
  ASSERT_TRUE(s.press(kMultiplyTab));
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyVertical3"));
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyHorizontal4"));
  s.advance(kMove);
  // Kept to show that the page change carries over the same clip rather than an equal one placed
  // anew.
  auto tables = r.ReferenceTables.get();
  ASSERT_TRUE(s.press("OperatorMultiplyTrain"));
  ASSERT_EQ(s.frame(), 17);
  EXPECT_EQ(r.ReferenceTables.get(), tables);
  EXPECT_EQ(tables->currentFrame(), 3);
  auto indicator = part(s, "ReferenceTables.MultiplySheet.MyIndicator2");
  // Column 3 is at 398 and row 4 at 264, so the crossing chosen on the first page is still marked.
  EXPECT_DOUBLE_EQ(indicator->x, 398);
  EXPECT_DOUBLE_EQ(indicator->y, 264);
  EXPECT_EQ(sheetControlsArmed(s), 69);
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyVertical9"));
  s.advance(kMove);
  EXPECT_DOUBLE_EQ(indicator->x, 943);
  ASSERT_TRUE(s.press(kClose));
  EXPECT_EQ(tables->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(tables->x, 1310);
}

TEST(ReferenceTables, AMoveCaughtByAPageExitGoesOnFromWhereItStopped) {
  Scenario s;
  toRoom(s);
  ASSERT_TRUE(s.press(kPlusTab));
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusVertical20"));
  // Less than half of the 0.75 s, so the page change catches the bar between column 0 at 86 and
  // column 20 at 1265.
  s.advance(0.35);
  ASSERT_TRUE(s.press("OperatorAddTrain"));
  auto bar = part(s, "ReferenceTables.PlusSheet.MyVertical");
  double stopped = bar->x;
  EXPECT_GT(stopped, 86);
  EXPECT_LT(stopped, 1265);
  s.advance(1);
  EXPECT_DOUBLE_EQ(bar->x, stopped);
  // The new move must set out from where the bar stopped. A jump to the old target first would put
  // the bar to the right of that place.
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusVertical0"));
  s.advance(0.3);
  EXPECT_LT(bar->x, stopped);
  EXPECT_GT(bar->x, 86);
  s.advance(0.5);
  EXPECT_DOUBLE_EQ(bar->x, 86);
}

struct PageExit {
  const char* name;
  bool fromSkillPage;
  const char* control;
};

class ReferenceTablesExit : public ::testing::TestWithParam<PageExit> {};

TEST_P(ReferenceTablesExit, TakesAnOpenSheetAwayAndTheNextVisitFindsTheTablesClosed) {
  const auto& exit = GetParam();
  Scenario s;
  toRoom(s);
  if (exit.fromSkillPage) {
    ASSERT_TRUE(s.press("OperatorDivideTrain"));
    s.advance(1.2);
  }
  ASSERT_TRUE(s.press(kPlusTab));
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusHorizontal9"));
  // Both clips are looked up before the exit, because afterwards the page no longer leads to them.
  auto tables = s.root().ReferenceTables.get();
  auto close = tables->child("CloseButton");
  ASSERT_TRUE(s.press(exit.control));
  s.advance(1.1);  // Start leaves when its music fade ends
  EXPECT_FALSE(tables->parent());
  if (exit.fromSkillPage) {
    EXPECT_FALSE(close->hasPress("RefCloseButtonDown"));
  }
  // The exits land in different places and are all brought back to frame 16: both Back buttons by
  // way of the dossier at frame 7, Start by way of the run at frame 18, while the operation button
  // is there already.
  if (s.frame() == 7) {
    ASSERT_TRUE(s.press(kTrainingButton));
  }
  if (s.frame() == 18) {
    s.advance(1.6);  // Exit is armed when the arm has arrived
    ASSERT_TRUE(s.press("TrainingSideBar.ExitTraining"));
    s.advance(1.1);
  }
  ASSERT_EQ(s.frame(), 16);
  auto& r = s.root();
  // The new visit has to place new tables; closing the old clip and using it again would fail
  // here.
  EXPECT_NE(r.ReferenceTables.get(), tables);
  EXPECT_EQ(r.ReferenceTables->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(r.ReferenceTables->x, 1310);
  EXPECT_DOUBLE_EQ(r.ReferenceNav->y, 38);
  EXPECT_EQ(part(s, "ReferenceNav.ButtonNav")->currentFrame(), 1);
  EXPECT_EQ(part(s, kPlusTab)->currentFrame(), 2);
  EXPECT_EQ(part(s, kMultiplyTab)->currentFrame(), 1);
  ASSERT_TRUE(s.press(kMultiplyTab));
  EXPECT_EQ(r.ReferenceTables->currentFrame(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ReferenceTablesExit,
    ::testing::Values(
        PageExit{"OperationPageBack", false, "TrainingPreviousNav.TrainingPreviousMyFile"},
        PageExit{"SkillPageBack", true, "TrainingPreviousNavSkill.TrainingPreviousMyFile"},
        PageExit{"SkillPageOperation", true, "TrainingOperation"},
        PageExit{"SkillPageStart", true, "StartTrainingButton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceTables, ASheetOpenedDuringStartsFadeWorksUntilTheRunBegins) {
  Scenario s;
  toRoom(s);
  ASSERT_TRUE(s.press("OperatorAddTrain"));
  s.advance(1.2);
  ASSERT_TRUE(s.press("StartTrainingButton"));
  s.advance(0.3);
  ASSERT_TRUE(s.press(kMultiplyTab));
  s.advance(0.3);
  ASSERT_TRUE(s.press("ReferenceTables.MultiplySheet.MultiplyVertical6"));
  // Start was pressed 0.6 s ago, and neither the tab nor the header pressed since may put off its
  // leaving at the end of the fade.
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 18; }, 0.5));
  EXPECT_FALSE(s.root().ReferenceTables);
  EXPECT_FALSE(s.root().child("ReferenceTables"));
  EXPECT_FALSE(s.root().ReferenceNav);
}

TEST(ReferenceTables, AFocusChangeLeavesAnOpenSheetAsItWas) {
  Scenario s;
  toRoom(s);
  auto& r = s.root();
  ASSERT_TRUE(s.press("OperatorAllTrain"));
  s.advance(1.2);
  ASSERT_TRUE(s.press(kPlusTab));
  ASSERT_TRUE(s.press("ReferenceTables.PlusSheet.PlusVertical18"));
  // Focus goes while the bar is still on its way to column 18.
  s.advance(0.2);
  s.loseFocus();
  EXPECT_TRUE(s.platform().sounds.playing().empty());
  s.advance(1);
  s.regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r.MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r.MyMenuMusic->playing());
  EXPECT_EQ(r.ReferenceTables->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(r.ReferenceNav->y, 4);
  // Checked with no wait after the return: unlike the page entrances, a header's move is not held
  // while the focus is away, and the bar is already at 1147.
  EXPECT_DOUBLE_EQ(part(s, "ReferenceTables.PlusSheet.MyVertical")->x, 1147);
  EXPECT_EQ(part(s, "ReferenceTables.PlusSheet.PlusVerButtons")->currentFrame(), 19);
  EXPECT_EQ(sheetControlsArmed(s), 69);
}

}  // namespace
