// The layout of every screen, measured with the fonts and the text setting the
// window draws with: every class on every frame by itself, then each screen at
// rest with the longest texts the game sets at run time on it.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "store/Keys.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/PlayersSteps.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/Soak.h"
#include "tests/helpers/TrainingSteps.h"

namespace {

using namespace testing_support;
using players_steps::writeNameFile;

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n  " + line;
  return out;
}

class Layout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  app::FontShelf fonts;
};

// ---- every class on every frame, by itself ----

TEST_F(Layout, EveryClassOnEveryFrameSetsItsTextsBetweenWordsAndWithinTheirBoxes) {
  auto folder = std::filesystem::temp_directory_path() / "aa-layout-classes";
  platform::PlatformOptions options;
  options.assetFolder = AA_ASSET_DIR;
  options.dataFolder = folder;
  platform::Platform platform(options);
  ASSERT_GT(platform.scenes.classes().size(), 100u);
  std::vector<std::string> problems;
  auto add = [&](const std::vector<std::string>& found) {
    for (const auto& p : found)
      if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
  };
  for (const auto& [name, def] : platform.scenes.classes()) {
    if (name == "GameRoot") continue;  // its frames are the screens, judged below
    auto clip = platform.create(name);
    for (int frame = 1; frame <= def.frames; ++frame) {
      clip->gotoAndStop(frame);
      add(app::textProblems(fonts, *clip, AA_ASSET_DIR));
    }
  }
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << joined(problems);
}

// A text set on a box of its own colour reads against it on every frame, the
// frames no screen of the table below comes to rest on included (every
// operation's bar and chip).
TEST_F(Layout, EveryTextOnItsOwnFilledBoxReadsAgainstIt) {
  Scenario s;
  std::vector<std::string> problems;
  for (const auto& [name, def] : s.platform().scenes.classes()) {
    std::vector<std::pair<std::string, const platform::Look*>> looks;
    if (def.look) looks.emplace_back("look", &*def.look);
    for (const auto& [frame, look] : def.frameLooks) looks.emplace_back("frame " + std::to_string(frame), &look);
    for (const auto& [where, look] : looks) {
      if (look->text.empty() || !look->fill || look->fill->a != 255) continue;
      double ratio = app::contrastRatio(look->textColor, *look->fill);
      if (ratio < app::kLeastTextContrast)
        problems.push_back(name + " " + where + " \"" + look->text + "\": " + std::to_string(ratio) + ":1");
    }
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << joined(problems);
}

// ---- each screen at rest ----

// A name of ten of the widest letter.
void widestNames(Scenario& s) {
  nlohmann::ordered_json values;
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot)
      values["Player" + std::to_string(player) + "Letter" + std::to_string(slot)] = "LetterW";
  writeNameFile(s, values);
}

void menu(Scenario& s) {
  widestNames(s);
  s.toFileSelection();
}

void pressed(Scenario& s, std::initializer_list<const char*> handlers) {
  for (const char* handler : handlers) ASSERT_TRUE(pressHandler(s, handler, 10)) << handler;
}

// A store of three-digit training bests and win counts, the widest the displays show.
void bigRecords(Scenario& s) {
  auto& store = *s.root().myLocalSO;
  for (const auto& suffix : game::playerKeySuffixes())
    if (suffix != "MyWatch" && suffix != "MyUniform") store.set("Player1" + suffix, 99);
  for (const char* skill : {"Easy", "Medium", "Hard"})
    store.set(std::string("Player1Addition") + skill, 888);
}

void dossier(Scenario& s) {
  menu(s);
  s.toDossier();
}

void winWithLongestUnlock(Scenario& s) {
  loadPlayer(s);
  toCountdown(s, "MultiplyDivide", 5);
  openLocksUntil(s, 0, 0.75);
  ASSERT_TRUE(s.advanceUntil([&] { return s.frame() == 14; }, 2));
}

struct ScreenCase {
  const char* name;
  std::function<void(Scenario&)> reach;
};

const ScreenCase kScreens[] = {
    {"file selection", menu},
    {"name keyboard", [](Scenario& s) { menu(s); pressed(s, {"EditName1"}); }},
    {"settings page", [](Scenario& s) { menu(s); pressed(s, {"ActivateSettings"}); }},
    {"portal page", [](Scenario& s) { menu(s); pressed(s, {"ActivateAmbervanePortal"}); }},
    {"dossier gear", dossier},
    {"dossier watches", [](Scenario& s) { dossier(s); pressed(s, {"DisplayWatchChoices"}); }},
    {"dossier records", [](Scenario& s) { dossier(s); bigRecords(s); pressed(s, {"ShowMyRecords"}); }},
    {"operation choice", [](Scenario& s) { dossier(s); pressed(s, {"PrimaryMissionLaunch"}); }},
    {"mission map", [](Scenario& s) {
       dossier(s);
       pressed(s, {"PrimaryMissionLaunch", "OperatorMultiplyDivideDown", "Level1Down"});
     }},
    {"mission map, mission 6", [](Scenario& s) {
       dossier(s);
       pressed(s, {"PrimaryMissionLaunch", "OperatorAddDown", "Level6Down"});
     }},
    {"mission map, mission 11", [](Scenario& s) {
       dossier(s);
       pressed(s, {"PrimaryMissionLaunch", "OperatorAddDown", "Level11Down"});
     }},
    {"mission intro", [](Scenario& s) { loadPlayer(s); startMission(s, "MultiplyDivide", 15); s.advance(1); }},
    {"mission play, 23 locks", [](Scenario& s) { loadPlayer(s); toCountdown(s, "Addition", 5); }},
    {"mission fail", [](Scenario& s) { loadPlayer(s); toCountdown(s, "MultiplyDivide", 15); s.advance(62); }},
    {"mission win", winWithLongestUnlock},
    {"training room", [](Scenario& s) { toTrainingRoom(s); }},
    {"training skill page", [](Scenario& s) { toTrainingRoom(s); toSkillPage(s, "MultiplyDivide"); }},
    {"training run", [](Scenario& s) {
       toTrainingRoom(s);
       bigRecords(s);
       toSkillPage(s, "Addition");
       toRun(s, "Easy");
     }},
    {"training answer shown", [](Scenario& s) {
       toAnswering(s);
       pressed(s, {"ShowAnswerButtonDown"});
     }},
    {"addition table", [](Scenario& s) { toTrainingRoom(s); s.advance(2); ASSERT_TRUE(s.press("ReferenceNav.ButtonNav.NavPlus")); }},
    {"multiplication table", [](Scenario& s) { toTrainingRoom(s); s.advance(2); ASSERT_TRUE(s.press("ReferenceNav.ButtonNav.NavMultiply")); }},
};

// Each screen of the table reached and left to come to rest, then judged by `judge`.
template <typename Judge>
void forEachScreenAtRest(Judge judge) {
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    Scenario s;
    screen.reach(s);
    if (testing::Test::HasFatalFailure()) return;
    s.advance(4);
    judge(screen, s);
  }
}

TEST_F(Layout, EveryScreenAtRestKeepsItsTextsInTheirBoxesOnTheStageAndOffOtherControls) {
  forEachScreenAtRest([this](const auto& screen, Scenario& s) {
    auto problems = app::screenProblems(fonts, *s.platform().root(), s.platform().scenes.stage(),
                                         AA_ASSET_DIR);
    // AA_LAYOUT_SHOTS names a folder for a picture of each screen, as judged.
    if (const char* shots = std::getenv("AA_LAYOUT_SHOTS")) {
      app::Snapshot shot(1280, 720, AA_ASSET_DIR);
      shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
      shot.savePng(std::string(shots) + "/" + screen.name + ".png");
    }
    EXPECT_TRUE(problems.empty()) << screen.name << ": " << problems.size()
                                  << " problems:" << joined(problems);
  });
}

// Every text on every screen at rest stands out from what lies behind its
// letters, as drawn: a plate, a picture or the screen's backdrop.
TEST_F(Layout, EveryScreenAtRestSetsItsTextsToReadAgainstWhatLiesBehindThem) {
  forEachScreenAtRest([this](const auto& screen, Scenario& s) {
    auto problems = app::contrastProblems(fonts, *s.platform().root(), s.platform().scenes.stage(),
                                          AA_ASSET_DIR);
    EXPECT_TRUE(problems.empty()) << screen.name << ": " << problems.size()
                                  << " problems:" << joined(problems);
  });
}

// What a mark changes along one line across it, from `from` in steps of `step`
// pixels: how many pixels change, and the most any of them stands out from what
// it covers.
struct Crossing {
  int changed = 0;
  double contrast = 1;
};

Crossing crossMark(const app::Snapshot& shown, const app::Snapshot& hidden, SDL_Point from,
                   SDL_Point step, int length) {
  Crossing out;
  for (int i = 0; i < length; ++i) {
    int x = from.x + i * step.x, y = from.y + i * step.y;
    if (x < 0 || y < 0 || x >= shown.width() || y >= shown.height()) continue;
    platform::Color a = shown.pixel(x, y), b = hidden.pixel(x, y);
    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12) continue;
    ++out.changed;
    out.contrast = std::max(out.contrast, app::contrastRatio(a, b));
  }
  return out;
}

// The blinking mark of where to press next, every one on every screen at rest,
// seen in the smallest window: across each side of the mark at least three
// pixels change, and some of them stand out 3:1 from what lies under the mark.
TEST_F(Layout, EveryBlinkingMarkIsABandThatShowsOnWhatLiesUnderIt) {
  constexpr double kSmallest = 800.0 / 1280;
  constexpr int kLeastBand = 3, kReach = 14;
  constexpr double kLeastMarkContrast = 3;
  int marks = 0;
  forEachScreenAtRest([&](const auto& screen, Scenario& s) {
    std::vector<platform::Clip*> flashers;
    std::function<void(platform::Clip&)> gather = [&](platform::Clip& clip) {
      if (!clip.visible) return;
      if (clip.name() == "Flasher") flashers.push_back(&clip);
      for (const auto& child : clip.children()) gather(*child);
    };
    gather(*s.platform().root());
    const auto& stage = s.platform().scenes.stage();
    for (platform::Clip* flasher : flashers) {
      SCOPED_TRACE(std::string(screen.name) + ": " + flasher->path());
      flasher->gotoAndStop(1);
      std::optional<platform::Rect> box;
      app::Transform window{0, 0, kSmallest, kSmallest, 1};
      for (const auto& drawn : app::drawnLooks(fonts, *s.platform().root(), window))
        if (drawn.clip == flasher) box = drawn.box;
      ASSERT_TRUE(box) << "draws no mark";
      ++marks;
      app::Snapshot shown(800, 450, AA_ASSET_DIR), hidden(800, 450, AA_ASSET_DIR);
      shown.drawStage(*s.platform().root(), stage);
      flasher->visible = false;
      hidden.drawStage(*s.platform().root(), stage);
      flasher->visible = true;
      int left = static_cast<int>(std::floor(box->x)) - 1, top = static_cast<int>(std::floor(box->y)) - 1;
      int right = static_cast<int>(std::ceil(box->x + box->w)), bottom = static_cast<int>(std::ceil(box->y + box->h));
      int midX = (left + right) / 2, midY = (top + bottom) / 2;
      const std::pair<const char*, Crossing> sides[] = {
          {"left", crossMark(shown, hidden, {left, midY}, {1, 0}, kReach)},
          {"right", crossMark(shown, hidden, {right, midY}, {-1, 0}, kReach)},
          {"top", crossMark(shown, hidden, {midX, top}, {0, 1}, kReach)},
          {"bottom", crossMark(shown, hidden, {midX, bottom}, {0, -1}, kReach)}};
      for (const auto& [side, crossing] : sides) {
        EXPECT_GE(crossing.changed, kLeastBand) << side << " side: pixels across the mark";
        EXPECT_GE(crossing.contrast, kLeastMarkContrast) << side << " side: contrast with what it covers";
      }
    }
  });
  EXPECT_GT(marks, 0) << "no screen at rest shows a blinking mark";
}

// The chosen mission on the mission bar still says "play" as every open one
// does (a tick would read as done): it is marked around its button, not on it.
TEST_F(Layout, TheChosenMissionShowsWhatAnOpenOneShowsWithAMarkAroundIt) {
  Scenario s;
  dossier(s);
  pressed(s, {"PrimaryMissionLaunch", "OperatorAddDown"});
  s.advance(3);
  ASSERT_TRUE(s.tap("MissionSelector.Level6"));
  s.advance(2);
  ASSERT_EQ(s.root().MyMissionNumber, 6);
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
  auto chosen = s.stagePointOf("MissionSelector.Level6"), open = s.stagePointOf("MissionSelector.Level11");
  ASSERT_TRUE(chosen && open);
  auto differing = [&](int fromX, int toX, int fromY, int toY) {
    int count = 0;
    for (int dy = fromY; dy <= toY; ++dy)
      for (int dx = fromX; dx <= toX; ++dx) {
        platform::Color a = shot.pixel(static_cast<int>(chosen->first) + dx, static_cast<int>(chosen->second) + dy);
        platform::Color b = shot.pixel(static_cast<int>(open->first) + dx, static_cast<int>(open->second) + dy);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++count;
      }
    return count;
  };
  // A button 56 by 62 about its middle: its face within 20 of the middle, its
  // rim from 28 out to 32 on either side.
  EXPECT_EQ(differing(-20, 20, -20, 20), 0) << "pixels of the chosen button's face differ from an open one's";
  EXPECT_GT(differing(-32, -29, -20, 20), 4 * 41 / 2) << "nothing marks the chosen button's left";
  EXPECT_GT(differing(29, 32, -20, 20), 4 * 41 / 2) << "nothing marks the chosen button's right";
  // The mark is only seen: a press on it, beside the button, is where it would be
  // beside an open one.
  auto pressReaches = [&](double x, double y, const std::string& name) {
    for (const platform::Clip* c = s.platform().hitTest(x, y); c; c = c->parent())
      if (c->name() == name) return true;
    return false;
  };
  for (double dx : {-30.0, 30.0}) {
    EXPECT_FALSE(pressReaches(chosen->first + dx, chosen->second, "Level6"))
        << "a press on the chosen button's mark, " << dx << " from its middle, presses it";
    EXPECT_FALSE(pressReaches(open->first + dx, open->second, "Level11"));
  }
}

// Every screen at rest is drawn edge to edge: no part of the bare stage shows
// between its pictures (a sentinel colour stands in for the stage's own).
TEST_F(Layout, EveryScreenAtRestIsDrawnOverTheWholeStage) {
  forEachScreenAtRest([](const auto& screen, Scenario& s) {
    platform::StageInfo stage = s.platform().scenes.stage();
    stage.background = {255, 0, 255, 255};
    app::Snapshot shot(320, 180, AA_ASSET_DIR);
    shot.drawStage(*s.platform().root(), stage);
    int bare = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        platform::Color c = shot.pixel(x, y);
        if (c.r == 255 && c.g == 0 && c.b == 255) {
          if (bare++ == 0) firstX = x, firstY = y;
        }
      }
    EXPECT_EQ(bare, 0) << screen.name << ": " << bare << " pixels of bare stage, the first at stage ("
                       << firstX * 4 << ", " << firstY * 4 << ")";
  });
}

// A look that stands for something not there yet draws nothing at all: the
// training run's new-best chip before there is a new best.
TEST_F(Layout, AChipWithNothingToSayDrawsNothing) {
  Scenario s;
  auto chip = s.platform().create("TrainingBestChip");
  chip->gotoAndStop(1);
  for (const auto& drawn : app::drawnLooks(fonts, *chip))
    EXPECT_FALSE(drawn.look->fill || drawn.look->line || !drawn.look->image.empty() || !drawn.text.empty())
        << drawn.path << " draws on frame 1";
}

// An open reference sheet hides the page under it up to the stage's top: no rim
// of the page's buttons shows above the sheet.
TEST_F(Layout, AnOpenReferenceSheetHidesThePageAboveIt) {
  for (const char* tab : {"ReferenceNav.ButtonNav.NavPlus", "ReferenceNav.ButtonNav.NavMultiply"}) {
    SCOPED_TRACE(tab);
    Scenario s;
    toTrainingRoom(s);
    s.advance(2);
    ASSERT_TRUE(s.press(tab));
    s.advance(2);
    app::Snapshot shot(1280, 720, AA_ASSET_DIR);
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    // Above the sheet, left of the close button: where the page's dossier button stands.
    const platform::Color sheet{16, 22, 36, 255};
    int shown = 0;
    for (int y = 2; y < 38; ++y)
      for (int x = 10; x < 180; ++x) {
        platform::Color c = shot.pixel(x, y);
        if (c.r != sheet.r || c.g != sheet.g || c.b != sheet.b) ++shown;
      }
    EXPECT_EQ(shown, 0) << shown << " pixels of the page show above the open sheet";
  }
}

// The name plate is the only way back to the file menu: beside the name it says
// so on a button of its own, at a size a child reads in the smallest window.
TEST_F(Layout, TheNamePlateSaysHowToChangeAgentOnAButtonReadableInTheSmallestWindow) {
  Scenario s;
  s.toFileSelection();
  s.toDossier();
  s.advance(2);
  const double smallest = 800.0 / 1280;
  app::Transform window{0, 0, smallest, smallest, 1};
  int hints = 0;
  for (const auto& drawn : app::drawnLooks(fonts, *s.platform().root(), window, AA_ASSET_DIR)) {
    std::string words = drawn.text;
    std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return std::tolower(c); });
    if (drawn.path.rfind("root.DossierMyFile.", 0) != 0 || words.find("change agent") == std::string::npos)
      continue;
    ++hints;
    SCOPED_TRACE(drawn.text);
    EXPECT_TRUE(drawn.plate) << "not on a button";
    double shown = drawn.placed.pixelSize * drawn.placed.where.h / std::max(1, drawn.placed.block.height);
    EXPECT_GE(shown, app::kSmallestText) << "px at 800x450";
  }
  EXPECT_EQ(hints, 1) << "the plate does not say how to change agent";
}

// In a window narrower than the stage's shape the letters of a name keep one
// size: each is set at the size the narrower axis allows, not shrunk one by one
// to its own width (a narrow letter would stand taller than a wide one).
TEST_F(Layout, TheLettersOfANameShareOneSizeInANarrowWindow) {
  Scenario s;
  s.toFileSelection();  // the default name, PLAYER: letters of many widths
  s.toDossier();
  s.advance(2);
  for (double narrow : {500.0 / 1280, 800.0 / 1280}) {
    SCOPED_TRACE(narrow);
    app::Transform window{0, 0, narrow, 1, 1};
    std::vector<float> heights;
    for (const auto& drawn : app::drawnLooks(fonts, *s.platform().root(), window))
      if (drawn.path.find("DossierMyFile.Letter") != std::string::npos && !drawn.text.empty())
        heights.push_back(drawn.placed.where.h);
    ASSERT_EQ(heights.size(), 6u);
    for (float h : heights) EXPECT_FLOAT_EQ(h, heights.front());
  }
}

}  // namespace
