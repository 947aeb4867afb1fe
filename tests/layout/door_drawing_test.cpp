// What a child reads on the vault door and the lock panel, judged by the drawing:
// a closed door shows its sign and its operation's name once, across the seam;
// every operand stands wholly inside its half, clear of the sign plate and of the
// other parts of the half, at any window size; an opened lock looks open and a
// lock not yet opened looks closed.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "platform/Platform.h"
#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/TrainingSteps.h"

namespace {

using namespace testing_support;

const char* const kSigns[] = {"Add", "Minus", "Multiply", "Divide"};

class DoorDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG);
  }
  DoorDrawing() : folder_(std::filesystem::temp_directory_path() / "aa-door-drawing") {
    platform::PlatformOptions options;
    options.assetFolder = AA_ASSET_DIR;
    options.dataFolder = folder_;
    platform_ = std::make_unique<platform::Platform>(options);
    platform::ClassDef holder;
    holder.name = "DoorHolder";
    platform_->scenes.define(holder);
  }
  ~DoorDrawing() override { std::filesystem::remove_all(folder_); }

  // A closed door of two halves meeting at (640, 360), its four sign and
  // background clips at `sign`.
  platform::ClipPtr closedDoor(const std::string& sign) {
    auto door = platform_->create("DoorHolder");
    door->x = 640;
    door->y = 360;
    for (const char* half : {"BankLeftDoor", "BankRightDoor"}) {
      auto clip = door->addChild(platform_->create(half));
      for (const auto& part : clip->children())
        if (part->hasLabel(sign)) part->gotoAndStop(sign);
    }
    return door;
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::Platform> platform_;
  app::FontShelf fonts_;
};

bool white(platform::Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }

// The white shapes inside a rectangle of the shot, counted as 8-connected groups.
int whiteShapes(const app::Snapshot& shot, int x0, int y0, int w, int h) {
  std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
  int shapes = 0;
  for (int start = 0; start < w * h; ++start) {
    if (seen[static_cast<std::size_t>(start)] ||
        !white(shot.pixel(x0 + start % w, y0 + start / w)))
      continue;
    ++shapes;
    std::vector<int> todo{start};
    seen[static_cast<std::size_t>(start)] = 1;
    while (!todo.empty()) {
      int at = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int x = at % w + dx, y = at / w + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          auto i = static_cast<std::size_t>(y * w + x);
          if (seen[i] || !white(shot.pixel(x0 + x, y0 + y))) continue;
          seen[i] = 1;
          todo.push_back(y * w + x);
        }
    }
  }
  return shapes;
}

bool whiteInColumn(const app::Snapshot& shot, int x, int y0, int h) {
  for (int y = y0; y < y0 + h; ++y)
    if (white(shot.pixel(x, y))) return true;
  return false;
}

TEST_F(DoorDrawing, AClosedDoorShowsOneSignAndOneNameThatPartAtTheSeam) {
  struct Case {
    const char* sign;
    int shapes;  // a divide sign is a bar and two dots
  };
  for (Case c : {Case{"Add", 1}, Case{"Minus", 1}, Case{"Multiply", 1}, Case{"Divide", 3}}) {
    SCOPED_TRACE(c.sign);
    app::Snapshot shot(1280, 720, AA_ASSET_DIR);
    ASSERT_TRUE(shot.ok());
    shot.drawStage(*closedDoor(c.sign), platform_->scenes.stage());
    // The sign plate: 72 units each side of the seam at x 640, 46 above and below.
    EXPECT_EQ(whiteShapes(shot, 640 - 72, 360 - 46, 144, 92), c.shapes);
    // Each half holds its part of the sign, up to the seam.
    EXPECT_TRUE(whiteInColumn(shot, 639, 360 - 46, 92));
    EXPECT_TRUE(whiteInColumn(shot, 640, 360 - 46, 92));
    // The name strip along the top: one word centred on the seam, its letters
    // never further apart than the gap between two letters.
    int first = -1, last = -1, widestGap = 0, gap = 0;
    for (int x = 640 - 330; x < 640 + 330; ++x) {
      if (!whiteInColumn(shot, x, 360 - 250, 56)) {
        ++gap;
        continue;
      }
      if (first >= 0) widestGap = std::max(widestGap, gap);
      if (first < 0) first = x;
      last = x;
      gap = 0;
    }
    ASSERT_GE(first, 0) << "no name on the door";
    EXPECT_LT(widestGap, 16) << "the name is written more than once";
    EXPECT_NEAR((first + last) / 2.0, 640, 12) << "the name does not stand across the seam";
  }
}

std::string describe(const platform::Rect& r) {
  std::ostringstream out;
  out << '[' << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.w) << ' '
      << std::lround(r.h) << ']';
  return out.str();
}

bool inside(const platform::Rect& in, const platform::Rect& out) {
  constexpr double slack = 0.5;
  return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
         in.y + in.h <= out.y + out.h + slack;
}

bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(DoorDrawing, EveryOperandOfBothHalvesStandsInsideItsHalfAndClearOfItsOtherParts) {
  // Window sizes over the stage's 1280 x 720: its own, smaller, larger, and
  // stretched either way (the stage fills a window of any shape).
  struct Scale {
    double sx, sy;
  };
  const Scale scales[] = {{1, 1}, {0.625, 0.625}, {1.5, 1.5}, {1.5, 1}, {1, 1.5}, {0.4, 0.9}};
  std::vector<std::string> problems;
  for (const char* sign : kSigns) {
    auto door = closedDoor(sign);
    for (const auto& half : door->children()) {
      const auto& def = *platform_->scenes.find(half->className());
      for (const auto& [label, frame] : def.labels) {
        half->gotoAndStop(frame);
        for (Scale scale : scales) {
          app::Transform base{0, 0, scale.sx, scale.sy, 1};
          auto looks = app::drawnLooks(fonts_, *half, base.then(*door));
          const app::DrawnLook* number = nullptr;
          for (const auto& d : looks)
            if (d.clip == half.get()) number = &d;
          std::string where = std::string(sign) + " " + label + " at " +
                              std::to_string(scale.sx) + "x" + std::to_string(scale.sy);
          if (!number || number->text.empty() || !number->box) {
            problems.push_back(where + ": no number shown");
            continue;
          }
          if (!inside(number->ink, *number->box))
            problems.push_back(where + ": " + describe(number->ink) + " leaves its half " +
                               describe(*number->box));
          for (const auto& part : looks)
            if (part.clip != half.get() && part.box && overlap(number->ink, *part.box))
              problems.push_back(where + ": " + describe(number->ink) + " runs under " +
                                 part.path + " " + describe(*part.box));
        }
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

// ---- the doors as they open ----

constexpr struct WindowSize {
  int w, h;
} kWindowSizes[] = {{800, 450}, {1280, 720}, {1920, 1080}};

// The pixels a closed bank takes on a window of `w` x `h`: both halves at rest,
// rounded outwards.
SDL_Rect closedDoorPixels(Scenario& s, const platform::Clip& bank, int w, int h) {
  const auto& scenes = s.platform().scenes;
  double sx = w / scenes.stage().width, sy = h / scenes.stage().height;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const char* half : {"BankLeftDoor", "BankRightDoor"}) {
    const platform::Rect& box = *scenes.find(half)->look->box;
    x0 = std::min(x0, bank.x + box.x);
    y0 = std::min(y0, bank.y + box.y);
    x1 = std::max(x1, bank.x + box.x + box.w);
    y1 = std::max(y1, bank.y + box.y + box.h);
  }
  int px0 = static_cast<int>(std::floor(x0 * sx)), py0 = static_cast<int>(std::floor(y0 * sy));
  return {px0, py0, static_cast<int>(std::ceil(x1 * sx)) - px0,
          static_cast<int>(std::ceil(y1 * sy)) - py0};
}

// The pixels outside `inside` where two shots differ.
int differencesOutside(const app::Snapshot& a, const app::Snapshot& b, const SDL_Rect& inside) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      SDL_Point p{x, y};
      if (SDL_PointInRect(&p, &inside)) continue;
      platform::Color c = a.pixel(x, y), d = b.pixel(x, y);
      if (c.r != d.r || c.g != d.g || c.b != d.b) ++count;
    }
  return count;
}

struct DoorOpening {
  const char* name;
  // Brings a game to the moment a front door starts to open.
  std::function<void(Scenario&)> toOpening;
  std::function<std::vector<platform::ClipPtr>(Scenario&)> banks;
  double seconds;
};

std::vector<platform::ClipPtr> missionBanks(Scenario& s) { return {s.root().DoorA, s.root().DoorB}; }
std::vector<platform::ClipPtr> trainingBanks(Scenario& s) {
  return {s.root().DoorTrainingA, s.root().DoorTrainingB};
}

TEST_F(DoorDrawing, AnOpeningDoorDrawsNothingOutsideThePlaceOfTheClosedDoor) {
  const DoorOpening openings[] = {
      {"the first door of a mission",
       [](Scenario& s) {
         loadPlayer(s);
         toCountdown(s, "Addition", 5);
         answerRight(s);
       },
       missionBanks, 0.7},
      {"the second door of a mission",
       [](Scenario& s) {
         loadPlayer(s);
         toCountdown(s, "Subtract", 7);
         openLocksUntil(s, 6);
         answerRight(s);
       },
       missionBanks, 0.7},
      {"the last door of a mission",
       [](Scenario& s) {
         loadPlayer(s);
         toCountdown(s, "Multiply", 1);
         openLocksUntil(s, 1);
         answerRight(s);
       },
       missionBanks, 0.7},
      {"a door of a training run",
       [](Scenario& s) {
         toAnswering(s, "Divide", "Medium");
         answerTrainingRight(s);
       },
       trainingBanks, 0.5},
  };
  for (const auto& opening : openings) {
    for (WindowSize size : kWindowSizes) {
      SCOPED_TRACE(std::string(opening.name) + " at " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      Scenario s;
      opening.toOpening(s);
      if (HasFatalFailure()) return;
      auto banks = opening.banks(s);
      ASSERT_TRUE(banks[0] && banks[1]);
      SDL_Rect closed = closedDoorPixels(s, *banks[0], size.w, size.h);
      // As the window draws, only what changed, once with the doors and once without.
      app::Snapshot with(size.w, size.h, AA_ASSET_DIR), without(size.w, size.h, AA_ASSET_DIR);
      ASSERT_TRUE(with.ok() && without.ok());
      const auto& root = *s.platform().root();
      for (double t = 0; t <= opening.seconds + 1e-9; t += 0.1) {
        with.drawStageChanges(root, s.platform().scenes.stage());
        for (const auto& bank : banks) bank->visible = false;
        without.drawStageChanges(root, s.platform().scenes.stage());
        for (const auto& bank : banks) bank->visible = true;
        EXPECT_EQ(differencesOutside(with, without, closed), 0) << "at " << t << " s";
        s.advance(0.1);
      }
    }
  }
}

// The pixels of a band round a closed bank, from `from` to `to` stage units out.
std::vector<SDL_Point> bandRound(Scenario& s, const platform::Clip& bank, double from, double to,
                                 int w, int h) {
  const auto& stage = s.platform().scenes.stage();
  double sx = w / stage.width, sy = h / stage.height;
  SDL_Rect door = closedDoorPixels(s, bank, w, h);
  auto out = [&](double units, double scale) { return static_cast<int>(std::lround(units * scale)); };
  SDL_Rect outer{door.x - out(to, sx), door.y - out(to, sy), door.w + 2 * out(to, sx),
                 door.h + 2 * out(to, sy)};
  SDL_Rect inner{door.x - out(from, sx), door.y - out(from, sy), door.w + 2 * out(from, sx),
                 door.h + 2 * out(from, sy)};
  std::vector<SDL_Point> band;
  for (int y = outer.y; y < outer.y + outer.h; ++y)
    for (int x = outer.x; x < outer.x + outer.w; ++x) {
      SDL_Point p{x, y};
      if (!SDL_PointInRect(&p, &inner)) band.push_back(p);
    }
  return band;
}

TEST_F(DoorDrawing, TheTrainingRunsDoorsStandWholeInTheMissionsFrame) {
  Scenario mission;
  loadPlayer(mission);
  toCountdown(mission, "Addition", 1);
  Scenario training;
  toAnswering(training, "Addition", "Easy");
  if (HasFatalFailure()) return;
  // The arms reach over the frame's left side; the frame is what is compared.
  mission.root().MyArm->visible = false;
  training.root().MyTrainingArm->visible = false;
  ASSERT_EQ(mission.root().DoorA->x, training.root().DoorTrainingA->x);
  ASSERT_EQ(mission.root().DoorA->y, training.root().DoorTrainingA->y);
  for (WindowSize size : kWindowSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    app::Snapshot inMission(size.w, size.h, AA_ASSET_DIR), inTraining(size.w, size.h, AA_ASSET_DIR);
    inMission.drawStage(*mission.platform().root(), mission.platform().scenes.stage());
    inTraining.drawStage(*training.platform().root(), training.platform().scenes.stage());
    // The steel between the frame's inner line and its outer edge, on all four sides.
    auto band = bandRound(mission, *mission.root().DoorA, 3.5, 5.5, size.w, size.h);
    int differing = 0;
    for (SDL_Point p : band) {
      platform::Color a = inMission.pixel(p.x, p.y), b = inTraining.pixel(p.x, p.y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << band.size() << " pixels round the doors";
  }
}

// ---- the locks ----

TEST_F(DoorDrawing, TheOpenedLockPictureKeepsItsShackleInsideItsEdges) {
  std::string file = std::string(AA_ASSET_DIR) + "/art/lock.svg";
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  ASSERT_NE(rw, nullptr);
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, 176, 176);
  SDL_RWclose(rw);
  ASSERT_NE(drawn, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  ASSERT_NE(rgba, nullptr);
  int cut = 0;
  auto alphaAt = [&](int x, int y) {
    return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
  };
  for (int i = 0; i < 176; ++i)
    for (auto [x, y] : {std::pair{i, 0}, std::pair{i, 175}, std::pair{0, i}, std::pair{175, i}})
      if (alphaAt(x, y) > 0) ++cut;
  SDL_FreeSurface(rgba);
  EXPECT_EQ(cut, 0) << "pixels drawn on the picture's edge";
}

double lightness(platform::Color c) { return (c.r + c.g + c.b) / 3.0; }

TEST_F(DoorDrawing, ALockReadsClosedUntilItOpensAndOpenOnceItHas) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 1);
  if (HasFatalFailure()) return;
  answerRight(s);
  s.advance(1);
  auto opened = s.platform().root()->child("Lock1");
  auto closed = s.platform().root()->child("Lock2");
  ASSERT_TRUE(opened && closed);
  ASSERT_DOUBLE_EQ(opened->alpha, 1);
  ASSERT_NEAR(closed->alpha, 0.35, 1e-9);
  app::Snapshot shot(1280, 720, AA_ASSET_DIR);
  shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
  // Just above the body, where the left leg of a closed shackle enters it: an
  // opened lock shows its lit disc there, a closed one its pale shackle.
  auto legPoint = [&](const platform::ClipPtr& lock) {
    return shot.pixel(static_cast<int>(std::floor(lock->x - 7.2)),
                      static_cast<int>(std::floor(lock->y - 1.6)));
  };
  platform::Color disc{0x1d, 0x4a, 0x30, 255};
  platform::Color open = legPoint(opened);
  EXPECT_NEAR(open.r, disc.r, 16);
  EXPECT_NEAR(open.g, disc.g, 16);
  EXPECT_NEAR(open.b, disc.b, 16);
  EXPECT_GT(lightness(legPoint(closed)), lightness(disc) + 80)
      << "a lock not yet opened shows no closed shackle";
}

// What a lock shows a child, read from the drawn stage at points of the lock
// (stage units from its middle): its legs just above the body, its body, and the
// shackles met going down through its middle.
struct LockLook {
  platform::Color leftLeg, rightLeg, body;
  int shacklesAcross;
};

LockLook lookOf(const app::Snapshot& shot, const platform::Clip& lock, double sx, double sy) {
  auto at = [&](double dx, double dy) {
    return shot.pixel(static_cast<int>(std::floor((lock.x + dx) * sx)),
                      static_cast<int>(std::floor((lock.y + dy) * sy)));
  };
  LockLook look{at(-7.2, -2), at(7.2, -2), at(-7, 9), 0};
  // Going down from the top of the ring to the body, each stretch of light pixels
  // crossed is one shackle: lighter than the disc by more than a faint shadow.
  double disc = lightness(at(-12, -10));
  bool inShackle = false;
  for (int y = static_cast<int>(std::floor((lock.y - 17.5) * sy));
       y < static_cast<int>(std::floor((lock.y - 1) * sy)); ++y) {
    bool light = lightness(shot.pixel(static_cast<int>(std::floor(lock.x * sx)), y)) > disc + 45;
    if (light && !inShackle) ++look.shacklesAcross;
    inShackle = light;
  }
  return look;
}

bool gold(platform::Color c) { return c.r > c.b + 90; }
// Steel: no warmer than it is blue.
bool steel(platform::Color c) { return c.r <= c.b + 10 && c.g <= c.b + 10; }

TEST_F(DoorDrawing, ALockNotYetOpenedShowsOneClosedSteelLockAndAnOpenedOneAGoldLockWithItsShackleOut) {
  Scenario s;
  loadPlayer(s);
  toCountdown(s, "Addition", 5);
  if (HasFatalFailure()) return;
  answerRight(s);
  s.advance(1);
  auto opened = s.platform().root()->child("Lock1");
  auto closed = s.platform().root()->child("Lock3");  // the marker rings Lock2
  ASSERT_TRUE(opened && closed);
  ASSERT_DOUBLE_EQ(opened->alpha, 1);
  ASSERT_NEAR(closed->alpha, 0.35, 1e-9);
  for (WindowSize size : kWindowSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    app::Snapshot shot(size.w, size.h, AA_ASSET_DIR);
    shot.drawStage(*s.platform().root(), s.platform().scenes.stage());
    double sx = size.w / 1280.0, sy = size.h / 720.0;
    LockLook shut = lookOf(shot, *closed, sx, sy), open = lookOf(shot, *opened, sx, sy);
    // One lock, not an opened one laid faintly over a closed one.
    EXPECT_EQ(shut.shacklesAcross, 1);
    EXPECT_EQ(open.shacklesAcross, 1);
    // Closed: both legs in the body, all of it steel.
    EXPECT_GT(lightness(shut.leftLeg), lightness(shut.body) - 40);
    EXPECT_TRUE(steel(shut.leftLeg) && steel(shut.rightLeg) && steel(shut.body))
        << "a lock not yet opened is tinted gold";
    // Opened: gold, the left leg out of the body, where the lit disc shows.
    EXPECT_TRUE(gold(open.rightLeg) && gold(open.body)) << "an opened lock is not gold";
    EXPECT_LT(lightness(open.leftLeg), lightness(open.rightLeg) - 80)
        << "an opened lock's shackle is still in its body";
  }
}

// The pixels along the middle of the panel's border line, where the straight
// sides run, on a window of scale sx, sy.
std::vector<SDL_Point> panelBorder(const platform::Rect& panel, double sx, double sy) {
  constexpr double line = 1.5, corner = 12;
  std::vector<SDL_Point> border;
  auto px = [&](double x) { return static_cast<int>(std::floor(x * sx)); };
  auto py = [&](double y) { return static_cast<int>(std::floor(y * sy)); };
  for (int x = px(panel.x + corner); x < px(panel.x + panel.w - corner); ++x)
    border.insert(border.end(), {{x, py(panel.y + line)}, {x, py(panel.y + panel.h - line)}});
  for (int y = py(panel.y + corner); y < py(panel.y + panel.h - corner); ++y)
    border.insert(border.end(), {{px(panel.x + line), y}, {px(panel.x + panel.w - line), y}});
  return border;
}

TEST_F(DoorDrawing, EveryLockRingAndMarkerOfEveryPathStaysInsideTheLockPanel) {
  platform::Color borderColour{0x3f, 0xa0, 0xff, 255};
  for (int mission = 1; mission <= 5; ++mission) {
    Scenario s;
    loadPlayer(s);
    toCountdown(s, "Addition", mission);
    if (HasFatalFailure()) return;
    auto& root = *s.platform().root();
    s.root().MyArm->visible = false;  // the watch reaches over the panel's right side
    const platform::Rect& panel = *s.root().MissionMap->look()->box;
    int locks = s.root().MyLocks;
    // The marker stands on every lock in turn as the locks open, at any of its frames.
    std::vector<platform::ClipPtr> markers;
    for (int k = 1; k <= locks; ++k) {
      auto lock = root.child("Lock" + std::to_string(k));
      ASSERT_TRUE(lock);
      auto marker = root.addChild(s.platform().create("LockPulse"));
      marker->x = lock->x;
      marker->y = lock->y;
      markers.push_back(marker);
    }
    for (WindowSize size : kWindowSizes) {
      double sx = size.w / 1280.0, sy = size.h / 720.0;
      app::Snapshot shot(size.w, size.h, AA_ASSET_DIR);
      auto border = panelBorder(panel, sx, sy);
      for (int frame = 1; frame <= 9; ++frame) {
        // The ninth time, every lock opened.
        for (const auto& marker : markers) {
          marker->visible = frame <= 8;
          marker->gotoAndStop(std::min(frame, 8));
        }
        for (int k = 1; k <= locks; ++k)
          root.child("Lock" + std::to_string(k))->alpha = frame <= 8 ? 0.35 : 1;
        shot.drawStage(root, s.platform().scenes.stage());
        int crossed = 0;
        for (SDL_Point p : border) {
          platform::Color c = shot.pixel(p.x, p.y);
          if (std::abs(c.r - borderColour.r) + std::abs(c.g - borderColour.g) +
                  std::abs(c.b - borderColour.b) > 40)
            ++crossed;
        }
        EXPECT_EQ(crossed, 0) << "mission " << mission << " at " << size.w << "x" << size.h
                              << ", marker frame " << frame << ": of " << border.size()
                              << " pixels of the panel's border";
      }
    }
  }
}

}  // namespace
