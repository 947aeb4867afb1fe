// The game's own files read as carefully as its stores: a scene file or the sound
// list that is a pipe, a link to an endless device, far too large or broken is
// left out, said once with why, and the game starts with the rest. Pictures are
// judged by their headers before anything decodes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/AssetFile.h"
#include "platform/Platform.h"
#include "tests/helpers/PlantedAssets.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// Runs bad scene files and sound lists through a whole Platform, then tries the file, PNG and SVG
// checks on their own. The Platform tests build a fresh asset folder, plant one fault in it, load
// the game over it and compare the trace, the classes and the sounds with what should survive. The
// other tests are tables that pair an input with the exact problem text expected, where an empty
// text means accepted. The drawings refused and the drawings accepted stand on either side of the
// same bounds, and the last test measures the real assets against those caps.
const char* kGoodScene = R"({"classes": {"Kept": {"frames": 2}}})";
// The 250 is read back through lengthMs() to show that this list was loaded; a sound no list names
// gives 0 instead.
const char* kGoodSounds = R"({"sounds": [{"symbol": "Beep", "lengthMs": 250}]})";

// A valid document of `bytes` bytes, padded with blanks.
std::string paddedJson(const char* json, std::uintmax_t bytes) {
  std::string text(json);
  // Blanks after a JSON document leave it valid, so size is the only thing wrong with the result.
  // A `bytes` below the length of `json` would cut the text instead of padding it.
  text.resize(static_cast<std::size_t>(bytes), ' ');
  return text;
}

// One way to spoil a file: `plant` makes the thing at the path it is given, and `why` must match
// the reason in the trace word for word.
struct Planted {
  const char* what;
  std::function<void(const fs::path&)> plant;
  const char* why;  // what the game says of it
};

// The same faults serve both the scene and the sound tests, so the cap and the valid text come
// from the caller. The lambdas copy `cap` and `valid` because they run after this function has
// returned. The truncated file keeps 20 characters: the scene text then ends at {"classes":
// {"Kept": with its value and both closing braces gone.
std::vector<Planted> plantedJson(std::uintmax_t cap, const char* valid) {
  return {
      {"a named pipe", plantFifo, "not a plain file"},
      {"a link to /dev/zero", plantZeroLink, "not a plain file"},
      {"a valid file over the cap", [=](const fs::path& f) { writeAsset(f, paddedJson(valid, cap + 1)); },
       "too large"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "not a plain file"},
      {"a truncated file", [=](const fs::path& f) { writeAsset(f, std::string(valid).substr(0, 20)); },
       "not valid JSON"},
  };
}

int linesNaming(const platform::Trace& trace, const std::string& what) {
  int n = 0;
  // Each line counts once however often it holds the text, since the comparison adds 0 or 1.
  for (const auto& line : trace.lines()) n += line.find(what) != std::string::npos;
  return n;
}

struct Loaded {
  std::unique_ptr<platform::Platform> platform;
  double seconds = 0;
};

// Builds a platform over `assets` and times its constructor, which is where the files are read.
// The rescue is made first and lives until the return, so it covers the whole of that reading. A
// steady clock keeps a change of the system time out of the measure.
Loaded load(const fs::path& assets, const fs::path& fifo) {
  PipeRescue rescue(fifo, 5);
  auto start = std::chrono::steady_clock::now();
  platform::PlatformOptions options;
  options.assetFolder = assets.string();
  Loaded loaded;
  loaded.platform = std::make_unique<platform::Platform>(options);
  loaded.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return loaded;
}

// The bad file is b.json, with good ones named to either side of it. Only c.json defines "After",
// so finding that class shows that the bad file did not end the reading. "Kept" is also in the
// oversized b.json, whose text is otherwise valid.
TEST(PlantedAssets, ABadSceneFileIsLeftOutSaidOnceAndTheOtherScenesAreRead) {
  for (const auto& c : plantedJson(platform::caps::kSceneBytes, kGoodScene)) {
    SCOPED_TRACE(c.what);
    fs::path assets = freshAssetFolder("aa-scenes-");
    writeAsset(assets / "scenes" / "a.json", kGoodScene);
    writeAsset(assets / "scenes" / "c.json", R"({"classes": {"After": {}}})");
    writeAsset(assets / "sounds.json", kGoodSounds);
    fs::path bad = assets / "scenes" / "b.json";
    c.plant(bad);
    Loaded loaded = load(assets, bad);
    EXPECT_LT(loaded.seconds, 2) << "reading the scenes blocked";
    auto& p = *loaded.platform;
    // The full path is searched for, and exactly one line may hold it: none would mean the fault
    // was passed over in silence, two that it was reported twice.
    EXPECT_EQ(linesNaming(p.trace, bad.string()), 1);
    EXPECT_TRUE(p.trace.contains("Scene data: " + bad.string() + ": " + c.why));
    EXPECT_TRUE(p.hasClass("Kept"));
    EXPECT_TRUE(p.hasClass("After")) << "the files after it are read too";
    // A bad scene file must not cost the game its sounds either.
    EXPECT_EQ(p.sounds.create("Beep")->lengthMs(), 250);
    fs::remove_all(assets);
  }
}

// There is only one sound list, so a fault in it loses every sound, while the scenes must still
// load. The trace words this differently from a scene fault, with the reason in brackets after the
// path.
TEST(PlantedAssets, ABadSoundListIsSaidOnceAndTheGamePlaysSilent) {
  for (const auto& c : plantedJson(platform::caps::kSoundListBytes, kGoodSounds)) {
    SCOPED_TRACE(c.what);
    fs::path assets = freshAssetFolder("aa-sounds-");
    writeAsset(assets / "scenes" / "a.json", kGoodScene);
    fs::path bad = assets / "sounds.json";
    c.plant(bad);
    Loaded loaded = load(assets, bad);
    EXPECT_LT(loaded.seconds, 2) << "reading the sound list blocked";
    auto& p = *loaded.platform;
    EXPECT_EQ(linesNaming(p.trace, bad.string()), 1);
    EXPECT_TRUE(p.trace.contains("Sound list unreadable: " + bad.string() + " (" + c.why + ")"));
    EXPECT_TRUE(p.hasClass("Kept"));
    // create() must still return an object for a symbol it does not know, as the result is used
    // here without a null check.
    EXPECT_EQ(p.sounds.create("Beep")->lengthMs(), 0) << "an unknown sound is silent";
    fs::remove_all(assets);
  }
}

// The cap is 100 bytes, and exactly 100 still passes. The two kinds of link show that what a link
// leads to decides: one to a plain file is read, one to a device is refused.
TEST(AssetFile, OnlyAPlainFileWithinItsCapIsRead) {
  fs::path folder = freshAssetFolder("aa-read-");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* problem;  // empty: read whole
  };
  const Case cases[] = {
      {"a plain file at the cap", [](const fs::path& f) { writeAsset(f, std::string(100, 'x')); }, ""},
      {"a plain file one byte over", [](const fs::path& f) { writeAsset(f, std::string(101, 'x')); },
       "too large"},
      {"a named pipe", plantFifo, "not a plain file"},
      {"a link to /dev/zero", plantZeroLink, "not a plain file"},
      {"a link to a plain file", [&](const fs::path& f) {
         // The target is written before the link, so the link leads to a real file when it is
         // read.
         writeAsset(folder / "target", "linked");
         fs::create_symlink(folder / "target", f);
       }, ""},
      {"nothing", [](const fs::path&) {}, "missing"},
  };
  // The planted things stay in the folder until the end, so each case gets a name of its own:
  // case0, case1 and so on.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path file = folder / ("case" + std::to_string(n++));
    c.plant(file);
    PipeRescue rescue(file, 5);
    platform::FileContents read = platform::readPlainFile(file, 100);
    EXPECT_EQ(read.problem, c.problem);
    // Bytes and a problem exclude each other: a refused file gives no bytes at all, not even the
    // part that would fit the cap.
    EXPECT_EQ(read.bytes.has_value(), std::string(c.problem).empty());
  }
  fs::remove_all(folder);
}

// The headers claim sizes that no pixel data backs, so the verdict can rest on the header alone.
// 2048 x 2048 is 4,194,304 pixels and passes; one more row fails. Palette pictures (colour type 3)
// may have twice as many, 2048 x 4096. The cut at 20 bytes falls after the width and before the
// height: 8 bytes of signature, 4 of length, 4 of chunk name, 4 of width.
TEST(AssetFile, APngIsJudgedByItsHeaderBeforeItIsDecoded) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"1064 x 500, the largest real one in full colour", pngHeader(1064, 500), ""},
      {"1920 x 1080 in palette colour, the largest real one", pngHeader(1920, 1080, 3), ""},
      {"2048 x 2048, at the cap", pngHeader(2048, 2048), ""},
      {"2048 x 2049", pngHeader(2048, 2049), "too large"},
      {"2048 x 4096 in palette colour, at its cap", pngHeader(2048, 4096, 3), ""},
      {"2048 x 4097 in palette colour", pngHeader(2048, 4097, 3), "too large"},
      {"24000 x 24000 in palette colour", pngHeader(24000, 24000, 3), "too large"},
      {"24000 x 24000 in 70 KB", pngHeader(24000, 24000), "too large"},
      {"16000 x 16000", pngHeader(16000, 16000), "too large"},
      {"1 x 4294967295", pngHeader(1, 4294967295u), "too large"},
      {"no width", pngHeader(0, 10), "malformed"},
      {"cut inside its header", pngHeader(10, 10).substr(0, 20), "truncated"},
      {"cut inside its signature", pngHeader(10, 10).substr(0, 5), "truncated"},
      {"empty", "", "truncated"},
      {"an SVG named .png", "<svg width='9' height='9'/>", "not a PNG"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::pngProblem(c.bytes, platform::caps::kPicturePixels), c.problem) << c.what;
  // The cap is an argument, so icons can have a tighter one: 513 x 512 is 262,656 pixels, too many
  // for an icon but far below what a picture may have.
  EXPECT_EQ(platform::pngProblem(pngHeader(513, 512), platform::caps::kIconPixels), "too large");
}

// Separates the ways a document can fail: ending too early is "truncated", breaking the rules of
// markup is "malformed", and a sound document with the wrong root or no usable size has reasons of
// its own. Empty input counts as "not an SVG", while plain words are "malformed".
TEST(AssetFile, AnSvgMustBeAWholeDocumentWithASize) {
  struct Case {
    const char* what;
    const char* bytes;
    const char* problem;
  };
  // The second case opens with a UTF-8 byte order mark and has "a<b" inside CDATA, which must not
  // be taken for a tag. In the third, a width of 100% gives no length by itself, so the size comes
  // from the view box.
  const Case cases[] = {
      {"a drawing", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5" height="5"/></svg>)", ""},
      {"with a declaration, comment and doctype",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<!DOCTYPE svg [<!ENTITY a \"b\">]>\n"
       "<svg viewBox='0 0 20 10'><g><path d='M0 0L1 1'/></g><style><![CDATA[ a<b ]]></style></svg>\n",
       ""},
      {"a size from its view box", "<svg viewBox=\"0,0,30,40\" width=\"100%\"/>", ""},
      {"cut in the middle", R"(<svg width="10" height="10"><rect width="5")", "truncated"},
      {"cut before its end tag", R"(<svg width="10" height="10"><g><rect/></g>)", "truncated"},
      {"tags closed out of order", R"(<svg width="10" height="10"><g><rect></g></rect></svg>)", "malformed"},
      {"an attribute without quotes", R"(<svg width=10 height="10"></svg>)", "malformed"},
      {"text outside its root", R"(<svg width="10" height="10"></svg> trailing)", "malformed"},
      {"two roots", R"(<svg width="1" height="1"/><svg width="1" height="1"/>)", "malformed"},
      {"no markup at all", "just some words", "malformed"},
      {"nothing", "", "not an SVG"},
      {"another root", R"(<html width="10" height="10"></html>)", "not an SVG"},
      {"no size", R"(<svg><rect width="5" height="5"/></svg>)", "no size"},
      {"a size of nothing", R"(<svg width="0" height="10"/>)", "no size"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::svgProblem(c.bytes), c.problem) << c.what;
}

// A picture the size of a button, 160 x 56, drawing `body`.
std::string picture(const std::string& body, const std::string& viewBox = "0 0 160 56") {
  // With the default view box one unit of the drawing is one pixel. A smaller view box magnifies:
  // a width of 0.00016 shown over 160 pixels scales by a million.
  return "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='56' viewBox='" + viewBox +
         "'>" + body + "</svg>";
}

std::string repeated(int times, const std::string& element) {
  std::string out;
  for (int i = 0; i < times; ++i) out += element;
  return out;
}

// `count` points zigzagging across the picture, `step` apart, as "x,y x,y ...".
std::string zigzag(int count, int step = 1) {
  std::string out;
  // The x wraps at 160 and the y flips between top and bottom, so every segment crosses the full
  // height. zigzag(4, 37) gives "0,0 37,56 74,0 111,56 ".
  for (int i = 0; i < count; ++i) out += std::to_string(i * step % 160) + (i % 2 ? ",56 " : ",0 ");
  return out;
}

// Each of these takes the rasterizer from a fraction of a second to minutes,
// though every one is a small file: it is refused before anything draws it.
TEST(AssetFile, APictureTooCostlyToDrawIsRefusedBeforeItIsDrawn) {
  // Left without its closing "/>" so that a case can add attributes before ending the element.
  const std::string line = "<path d='M0 0L160 56' stroke='#000'";
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  // Many cases look small until the effects are combined. Five nested scales of 10 multiply to
  // 100,000; a stroke of 5 inside a scale of 100 is 500 wide; the diagonal is about 169.5 units
  // long, so dashes of 0.001 cut it into some 169,500 pieces. The 600 curves hold only 3,602
  // numbers, fewer than the 4,096 of the polygon accepted in the next test, so they must be caught
  // as curves and not as points.
  const Case cases[] = {
      {"2,000 long stroked paths",
       picture(repeated(2000, "<path d='M0 0L" + zigzag(40, 37) +
                                  "' fill='none' stroke='#000' stroke-width='3'/>")),
       "too many elements"},
      {"one polygon of 150,000 points", picture("<polygon points='" + zigzag(150000, 7) + "'/>"),
       "too many points"},
      {"one path of 2,100 curves",
       picture("<path d='M0 0" + repeated(2100, "Q80 28 160 56") + "'/>"), "too many points"},
      {"points a billion units out", picture("<path d='M-1e9 -1e9L1e9 1e9Z' stroke='#000'/>"),
       "out of range"},
      {"a path that walks out by steps of its own",
       picture("<path d='M0 0" + repeated(100, "l160 56") + "'/>"), "out of range"},
      {"a circle as wide as a thousand pictures", picture("<circle cx='80' cy='28' r='160000'/>"),
       "out of range"},
      {"a group scaled a hundred thousand times",
       picture("<g transform='scale(1e5)'><rect width='1' height='1'/></g>"), "out of range"},
      {"groups scaled ten times each, five deep",
       picture(repeated(5, "<g transform='scale(10)'>") + "<rect width='1' height='1'/>" +
               repeated(5, "</g>")),
       "out of range"},
      {"a transform hidden in a longer word",
       picture("<rect width='1' height='1' transform='xscale(1e5)'/>"), "out of range"},
      {"a skew of nearly a right angle",
       picture("<rect width='50' height='50' transform='skewX(89.9999)'/>"), "out of range"},
      {"a view a millionth of the picture",
       picture("<path d='M0 0L1 1' stroke='#000'/>", "0 0 0.00016 0.000056"), "out of range"},
      {"a length in units of the font's size", picture("<rect width='1e4em' height='1'/>"),
       "out of range"},
      {"a transform set by the style sheet",
       picture("<style>.a { transform: scale(1e5) }</style><rect class='a' width='1' height='1'/>"),
       "out of range"},
      {"strokes a million units wide",
       picture(repeated(200, line + " stroke-width='1e6' stroke-linejoin='round'/>")),
       "stroke too wide"},
      {"a stroke width its scaled group takes from the one around it",
       picture("<g stroke-width='5'><g transform='scale(100)'><path d='M0 0L1 0.5' "
               "stroke='#000'/></g></g>"),
       "stroke too wide"},
      {"a stroke set in a style attribute", picture(line + " style='fill:none;stroke-width:1e6'/>"),
       "stroke too wide"},
      {"a stroke set by the style sheet",
       picture("<style><![CDATA[ .a { stroke-width: 1e6 } ]]></style>" + line + " class='a'/>"),
       "stroke too wide"},
      {"50 shapes each over the whole picture",
       picture(repeated(50, "<rect width='160' height='56' fill='#000' stroke='#000'/>")),
       "paints too much"},
      {"dashes a thousandth of a unit long", picture(line + " stroke-dasharray='0.001'/>"),
       "too many dashes"},
      {"600 curves eight times the picture's size",
       picture("<path d='M80 28" + repeated(600, "C-1100 -1100 1260 1156 80 28") + "'/>"),
       "too many curves"},
      {"a picture inside that brings a view of its own",
       picture("<svg viewBox='0 0 0.001 0.001'><rect width='1' height='1'/></svg>"), "nested svg"},
  };
  // The exact reason is compared, so a drawing stopped by a different bound from the one it was
  // made for fails the test.
  for (const auto& c : cases) EXPECT_EQ(platform::svgProblem(c.bytes), c.problem) << c.what;
}

// Near every bound, but within it: the bounds refuse only what is costly.
TEST(AssetFile, APictureWithinEveryBoundIsDrawn) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Cost has to be judged where shapes land, not by the numbers written. The upside-down group
  // cancels itself out: (0,0) turns to (160,56), scales to (-160,-56) and moves back to (0,0). The
  // far view starts at the same 1e6 as its shape, so that shape simply fills the picture. The
  // large rectangle runs from -1040 to 1200, which is 7 x 160 either side of x = 80. At 96 units
  // to the inch, 2in by 1in is exactly the 192 by 96 drawn.
  const Case cases[] = {
      {"1,023 small shapes", picture(repeated(1023, "<circle cx='80' cy='28' r='1'/>"))},
      {"a polygon of 2,048 points", picture("<polygon points='" + zigzag(2048) + "'/>")},
      {"shapes reaching out seven sides",
       picture("<rect x='-1040' y='-1040' width='2240' height='2240'/>")},
      {"a stroke as wide as the picture",
       picture("<path d='M0 0L160 56' stroke='#000' stroke-width='160'/>")},
      {"an upside-down group", picture("<g transform='translate(160,56) scale(-1) rotate(180 80 "
                                       "28)'><rect width='160' height='56'/></g>")},
      {"a view far from the origin",
       picture("<rect x='1e6' y='1e6' width='160' height='56'/>", "1e6 1e6 160 56")},
      {"20 shapes over the whole picture",
       picture(repeated(20, "<rect width='160' height='56' fill='#000' stroke='#000'/>"))},
      {"dashes a tenth of the picture long",
       picture("<path d='M0 0L160 56' stroke='#000' stroke-dasharray='16 8'/>")},
      {"a size in inches",
       "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='1in'><rect width='192' "
       "height='96'/></svg>"},
  };
  // Nothing is rasterized here; an empty problem is what counts as accepted.
  for (const auto& c : cases) EXPECT_EQ(platform::svgProblem(c.bytes), "") << c.what;
}

// The largest of each measure of the two.
platform::SvgCost costliestOf(const platform::SvgCost& a, const platform::SvgCost& b) {
  // Each measure is taken by itself, so the result may describe no single drawing. A measure added
  // to SvgCost needs a line here too, or it keeps its default and the real drawings are never
  // compared with its cap.
  platform::SvgCost out;
  out.elements = std::max(a.elements, b.elements);
  out.pathNumbers = std::max(a.pathNumbers, b.pathNumbers);
  out.reach = std::max(a.reach, b.reach);
  out.stroke = std::max(a.stroke, b.stroke);
  out.cover = std::max(a.cover, b.cover);
  out.dashes = std::max(a.dashes, b.dashes);
  out.curveLines = std::max(a.curveLines, b.curveLines);
  return out;
}

// The caps leave room above every real asset, and every real picture passes its check.
TEST(AssetFile, EveryRealAssetFitsItsCapWithRoomToSpare) {
  fs::path assets = AA_ASSET_DIR;
  platform::SvgCost costliest;
  auto fits = [](const fs::path& file, std::uintmax_t cap) {
    // Multiplying the size by 4 asks that a real file fill no more than a quarter of its cap.
    EXPECT_LE(fs::file_size(file) * 4, cap) << file;
  };
  for (const auto& entry : fs::directory_iterator(assets / "scenes")) fits(entry.path(), platform::caps::kSceneBytes);
  fits(assets / "sounds.json", platform::caps::kSoundListBytes);
  for (const auto& entry : fs::directory_iterator(assets / "sounds")) {
    // Sound files need only twice their size in room, unlike the other assets.
    EXPECT_LE(fs::file_size(entry.path()) * 2, platform::caps::kSoundBytes) << entry.path();
  }
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(assets / "art")) {
    const fs::path& file = entry.path();
    // Other kinds of file in the art folder are passed over; the comparison is case-sensitive and
    // includes the dot.
    if (file.extension() != ".png" && file.extension() != ".svg") continue;
    fits(file, platform::caps::kPictureBytes);
    auto read = platform::readPlainFile(file, platform::caps::kPictureBytes);
    // Must stop the test here, since the bytes are dereferenced just below.
    ASSERT_TRUE(read.bytes) << file;
    bool png = file.extension() == ".png";
    // A PNG gets its margin by being held to a quarter of the pixel cap: 1920 x 1080 is 2,073,600
    // pixels, which fits only through the double allowance for palette colour. An SVG is checked
    // against the full bounds here, and its margin is checked after the loop from the costs
    // gathered.
    std::string problem = png ? platform::pngProblem(*read.bytes, platform::caps::kPicturePixels / 4)
                              : platform::svgProblem(*read.bytes);
    EXPECT_EQ(problem, "") << file;
    if (!png) costliest = costliestOf(costliest, platform::svgCost(*read.bytes));
    ++pictures;
  }
  // What the costliest real drawings cost, each measure on its own, stays well
  // within the bounds a picture is refused past.
  namespace caps = platform::caps;
  // A new drawing that fails here may still be accepted by the game; it has only used up the spare
  // room. Reach is asked for a factor of 3, the other measures for 4.
  EXPECT_LE(costliest.elements * 4, caps::kSvgElements);
  EXPECT_LE(costliest.pathNumbers * 4, caps::kSvgPathNumbers);
  EXPECT_LE(costliest.reach * 3, caps::kSvgReach);
  EXPECT_LE(costliest.stroke * 4, caps::kSvgStroke);
  EXPECT_LE(costliest.cover * 4, caps::kSvgCover);
  EXPECT_LE(costliest.curveLines * 4, caps::kSvgCurveLines);
  EXPECT_LE(costliest.dashes * 4, caps::kSvgDashes);
  // Without this, an art folder holding no pictures would pass, as the loop would check nothing
  // and every cost would stay at its default.
  EXPECT_GT(pictures, 0);
  // The loop held the icon only to the picture cap, so it is checked again against the smaller
  // icon cap, with the same factor of four to spare.
  auto icon = platform::readPlainFile(assets / "art" / "app-icon.png", platform::caps::kPictureBytes);
  ASSERT_TRUE(icon.bytes);
  EXPECT_EQ(platform::pngProblem(*icon.bytes, platform::caps::kIconPixels / 4), "");
}

}  // namespace
