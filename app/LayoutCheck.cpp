/*
 * Walks a clip tree into a flat list of drawn looks, back to front, and turns geometry, font
 * metrics and sampled pixels into readable problem messages. collect() does the measuring: it maps
 * boxes into stage units, sets the text and works out where its ink lies, and the checks then read
 * those DrawnLook records. They keep pointers into the clip tree, so the tree must outlive them
 * and stay unchanged meanwhile. Whole-screen checks first drop looks that are covered, then
 * scenery, and the order of those steps matters. Declared plates are cached per file for the life
 * of the process.
 */
#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace app {

namespace {

// Measuring slack in stage units: a rounded pixel is no overflow.
constexpr double kSlack = 0.5;

platform::Rect toRect(const SDL_FRect& r) { return {r.x, r.y, r.w, r.h}; }

// Each edge may stick out by kSlack: on an 800 wide stage a right edge at 800.5 is still inside,
// one at 800.6 is not.
bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Slack works the other way here: rectangles must share more than kSlack on both axes. Spans 0 to
// 10 and 9.6 to 20 share only 0.4 and so do not overlap.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack &&
         b.y < a.y + a.h - kSlack;
}

// Prints x, y, width and height in whole units, so a reported rectangle can look as if it fits: x
// 0.4 with width 800.3 ends at 800.7 but prints as 0 and 800.
std::string describe(const platform::Rect& r) {
  std::ostringstream out;
  out << '[' << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.w) << ' '
      << std::lround(r.h) << ']';
  return out.str();
}

std::string nameOf(const DrawnLook& d) {
  std::string name = d.path + " (" + d.clip->className() + " frame " +
                     std::to_string(d.clip->currentFrame()) + ")";
  if (!d.text.empty()) name += " \"" + d.text + "\"";
  return name;
}

// The numbers of an attribute of the file's first element, such as viewBox="0 0 10 10".
std::vector<double> attributeNumbers(const std::string& head, const std::string& name) {
  std::vector<double> out;
  // The leading space keeps a longer attribute name that merely ends in `name` from matching. The
  // 3 added to the name's length below counts that space, the equals sign and the opening quote.
  auto at = head.find(' ' + name + "=\"");
  if (at == std::string::npos) return out;
  std::istringstream numbers(head.substr(at + name.size() + 3, head.find('"', at + name.size() + 3) -
                                                                  (at + name.size() + 3)));
  // Reading stops at the first thing that is no number, so a comma-separated list yields just its
  // first value and then fails the caller's size test.
  for (double v; numbers >> v;) out.push_back(v);
  return out;
}

// A picture's plate in its own units, {x y w h r}; read once per file.
const std::vector<double>& declaredPlate(const std::string& file) {
  static std::map<std::string, std::vector<double>> known;
  auto it = known.find(file);
  if (it != known.end()) return it->second;
  std::ifstream in(file);
  std::string head(2048, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  // Only the text before the first '>' is searched, and no more than the first 2048 bytes of the
  // file.
  head = head.substr(0, head.find('>'));
  std::vector<double> plate = attributeNumbers(head, "data-plate");
  std::vector<double> view = attributeNumbers(head, "viewBox");
  // Either nine numbers are kept, the plate's x y w h r at 0 to 4 and the viewBox at 5 to 8, or
  // none. The positive view size is what lets plateOf() divide by entries 7 and 8.
  if (plate.size() != 5 || view.size() != 4 || view[2] <= 0 || view[3] <= 0) plate.clear();
  else plate.insert(plate.end(), view.begin(), view.end());
  // An empty result is remembered too, so an unreadable file is not tried again. The returned
  // reference stays valid because a std::map does not move its entries when others are added.
  return known[file] = plate;
}

// True implies that the look has a box, which overprints() relies on when it dereferences one.
bool drawsSomething(const platform::Look& look) {
  return look.box && (look.fill || look.line || !look.image.empty());
}

// Where the letters' ink lies: the set lines' width, and from the top of the
// highest letter of the first line to the foot of the lowest of the last.
platform::Rect lettersOf(FontShelf& fonts, const PlacedText& placed) {
  platform::Rect where = toRect(placed.where);
  TTF_Font* font = fonts.font(placed.pixelSize);
  const auto& lines = placed.block.lines;
  if (!font || lines.empty() || placed.block.height <= 0) return where;
  auto extent = [&](const std::string& line, bool top) {
    // The start values are out of reach of real metrics, so a line without a measurable letter
    // leaves highest below lowest and the caller falls back to the whole text rectangle.
    int best = top ? -100000 : 100000;
    for (std::size_t i = 0; i < line.size();) {
      auto c = static_cast<unsigned char>(line[i]);
      // Decodes UTF-8 by hand: the lead byte gives the length, and 0x7F >> length masks its
      // payload bits (0x1F for two bytes, 0x0F for three, 0x07 for four). Each following byte adds
      // six bits.
      int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      Uint32 code = length == 1 ? c : c & (0x7F >> length);
      for (int k = 1; k < length && i + static_cast<std::size_t>(k) < line.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0x3F);
      i += static_cast<std::size_t>(length);
      int minx, maxx, miny, maxy, advance;
      // Spaces carry no ink, and a glyph the font cannot measure must not reach the comparison, as
      // its metrics would be unset.
      if (code == ' ' || TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0)
        continue;
      best = top ? std::max(best, maxy) : std::min(best, miny);
    }
    return best;
  };
  int highest = extent(lines.front(), true), lowest = extent(lines.back(), false);
  if (highest < lowest) return where;
  // Metrics are in pixels at the set size, while `where` may be scaled. With a block 40 high drawn
  // 20 high, fit is 0.5; ascent 30, highest 22 and lowest -6 on a single line put the ink from 4
  // to 18 below where.y.
  double fit = where.h / placed.block.height;
  double ascent = TTF_FontAscent(font);
  double lastBase = ascent + static_cast<double>(lines.size() - 1) * TTF_FontLineSkip(font);
  double top = where.y + fit * (ascent - highest), bottom = where.y + fit * (lastBase - lowest);
  return {where.x, top, where.w, bottom - top};
}

// Adds a clip's own look before its children's, which gives the back-to-front order seenOnly()
// depends on. An invisible or fully transparent clip ends the walk for its whole subtree.
void collect(FontShelf& fonts, const platform::Clip& clip, const Transform& parent,
             const std::string& path, const std::string& assetFolder,
             std::vector<DrawnLook>& out) {
  if (!clip.visible) return;
  Transform at = parent.then(clip);
  if (at.alpha <= 0) return;
  if (const platform::Look* look = clip.look()) {
    DrawnLook d;
    d.alpha = at.alpha;
    d.clip = &clip;
    d.path = path;
    d.look = look;
    if (look->box) d.box = toRect(at.map(*look->box));
    if (look->textArea()) d.textArea = toRect(at.map(*look->textArea()));
    d.text = std::string(shownText(clip, *look));
    if (!d.text.empty()) {
      d.placed = placeText(fonts, d.text, *look, at);
      d.ink = toRect(d.placed.where);
      d.letters = lettersOf(fonts, d.placed);
      // A plate matters only to letters standing on a picture, so it is looked up just for looks
      // with text, a box and an image.
      if (d.box && !look->image.empty() && !assetFolder.empty())
        d.plate = plateOf(assetFolder + "/" + look->image, *d.box);
    }
    out.push_back(std::move(d));
  }
  for (const auto& child : clip.children())
    collect(fonts, *child, at, path.empty() ? child->name() : path + '.' + child->name(),
            assetFolder, out);
}

// Something parked beside the stage is left alone by the edge, overprint and contrast checks;
// touching the stage by up to kSlack still counts as parked.
bool whollyOff(const platform::Rect& r, const platform::StageInfo& stage) {
  return r.x >= stage.width - kSlack || r.y >= stage.height - kSlack || r.x + r.w <= kSlack ||
         r.y + r.h <= kSlack;
}

std::string edgeProblem(const DrawnLook& d, const platform::StageInfo& stage) {
  platform::Rect all{0, 0, stage.width, stage.height};
  // The box is judged before the text, so a look yields at most one edge message. A box that
  // paints nothing is passed over.
  if (d.box && drawsSomething(*d.look) && !whollyOff(*d.box, stage) && !inside(*d.box, all))
    return nameOf(d) + ": box " + describe(*d.box) + " runs past the stage's edge";
  if (!d.text.empty() && !whollyOff(d.ink, stage) && !inside(d.ink, all))
    return nameOf(d) + ": text " + describe(d.ink) + " runs past the stage's edge";
  return {};
}

// A text stands on a box that holds it whole; one that covers part of a box runs over it.
std::vector<std::string> overprints(const std::vector<DrawnLook>& all,
                                    const platform::StageInfo& stage) {
  std::vector<std::string> out;
  for (const auto& text : all) {
    if (text.text.empty() || whollyOff(text.ink, stage)) continue;
    for (const auto& other : all) {
      // A text may leave the box of a clip that contains it without being reported here; whether
      // it fits its own area is textProblem()'s matter.
      if (&other == &text || other.clip->contains(text.clip)) continue;
      bool shape = drawsSomething(*other.look);
      // A painted look is judged by its box, even if it also has text; an unpainted one by its
      // text's ink; one with neither is skipped. Drawing order plays no part.
      const platform::Rect* area = shape ? &*other.box : other.text.empty() ? nullptr : &other.ink;
      if (!area || whollyOff(*area, stage)) continue;
      if (overlap(text.ink, *area) && !inside(text.ink, *area))
        out.push_back(nameOf(text) + ": text " + describe(text.ink) + " runs over " +
                      nameOf(other) + " at " + describe(*area));
    }
  }
  return out;
}

double areaOf(const platform::Rect& r) { return std::max(0.0, r.w) * std::max(0.0, r.h); }

double overlapArea(const platform::Rect& a, const platform::Rect& b) {
  double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Looks mostly under an opaque box drawn later (a page over the menu, a table
// sheet over the room) are not seen.
std::vector<DrawnLook> seenOnly(std::vector<DrawnLook> all) {
  std::vector<DrawnLook> seen;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& d = all[i];
    platform::Rect area = d.box ? *d.box : d.ink;
    // Starting at i + 1 looks only at what is drawn later. One box alone must cover more than half
    // the area: two that cover 40% each leave the look seen.
    bool hidden = std::any_of(all.begin() + static_cast<long>(i) + 1, all.end(), [&](const auto& o) {
      return o.box && o.look->fill && o.look->fill->a == 255 && o.alpha >= 1 &&
             overlapArea(area, *o.box) > areaOf(area) / 2;
    });
    if (!hidden) seen.push_back(d);
  }
  return seen;
}

bool insideRounded(double x, double y, const Plate& plate) {
  const auto& f = plate.face;
  // Limiting the radius to half of each side keeps the clamp ranges below from crossing on a small
  // plate.
  double r = std::min({plate.radius, f.w / 2, f.h / 2});
  // Takes the nearest point of the face shrunk by r and measures the distance to it. On a 100 by
  // 40 face at 0, 0 with radius 10, the point (2, 2) is 11.3 from (10, 10) and falls outside; (4,
  // 4) is 8.5 away and inside.
  double cx = std::clamp(x, f.x + r, f.x + f.w - r), cy = std::clamp(y, f.y + r, f.y + f.h - r);
  return std::hypot(x - cx, y - cy) <= r + kSlack;
}

// The letters keep one unit of air from the plate's edge, as from a drawn border.
bool lettersOnPlate(const platform::Rect& letters, const Plate& plate) {
  double air = kBorderClearance - kLineWidth;
  double x0 = letters.x - air, y0 = letters.y - air;
  double x1 = letters.x + letters.w + air, y1 = letters.y + letters.h + air;
  // Four corners are enough: a rounded rectangle is convex, so it holds everything between them.
  return insideRounded(x0, y0, plate) && insideRounded(x1, y0, plate) &&
         insideRounded(x0, y1, plate) && insideRounded(x1, y1, plate);
}

// Accepts the empty string that the checks return for "no problem", and keeps messages in the
// order they were first found.
void addOnce(std::vector<std::string>& out, std::string problem) {
  if (!problem.empty() && std::find(out.begin(), out.end(), problem) == out.end())
    out.push_back(std::move(problem));
}

// Scenery larger than the stage (a map that pans and zooms), with all on it, may
// run off the stage and lie under the controls, and its names are part of the
// picture: only its texts' fit is judged.
void removeScenery(std::vector<DrawnLook>& all, const platform::StageInfo& stage) {
  std::vector<const platform::Clip*> scenery;
  // Size alone decides, without slack and wherever the box lies; one exactly as large as the stage
  // counts. Clips are gathered before anything is erased, since erasing moves the DrawnLook
  // entries but not the clips.
  for (const auto& d : all)
    if (d.box && d.box->w >= stage.width && d.box->h >= stage.height) scenery.push_back(d.clip);
  std::erase_if(all, [&](const DrawnLook& d) {
    return std::any_of(scenery.begin(), scenery.end(),
                       [&](const platform::Clip* s) { return s->contains(d.clip); });
  });
}

// Relative luminance from 0 to 1: each sRGB channel is made linear before weighting, because equal
// steps in stored values are not equal steps in light.
double luminance(const platform::Color& c) {
  auto channel = [](unsigned char v) {
    double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// A text's colour as it comes out over `behind`, faded with its clip.
platform::Color seenTextColour(const DrawnLook& d, const platform::Color& behind) {
  // Clip alpha and the colour's own alpha multiply. Black text at alpha 0.5 over white comes out
  // as 128 grey, whose contrast with white is about 3.95, so fading alone can fail a text.
  double a = std::clamp(d.alpha * d.look->textColor.a / 255.0, 0.0, 1.0);
  auto mix = [a](unsigned char t, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a * t + (1 - a) * b));
  };
  const auto& t = d.look->textColor;
  return {mix(t.r, behind.r), mix(t.g, behind.g), mix(t.b, behind.b), 255};
}

// Letters are smoothed into what lies behind them: colours this close to the
// text's own are taken for its letters.
constexpr int kLetterLikeness = 48;

bool alike(const platform::Color& a, const platform::Color& b) {
  return std::abs(a.r - b.r) <= kLetterLikeness && std::abs(a.g - b.g) <= kLetterLikeness &&
         std::abs(a.b - b.b) <= kLetterLikeness;
}

}  // namespace

double contrastRatio(const platform::Color& a, const platform::Color& b) {
  double la = luminance(a), lb = luminance(b);
  // The 0.05 keeps the divisor above zero and sets the top of the scale: 1.05 / 0.05 = 21. The
  // lighter colour goes on top, so the argument order does not matter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

platform::Color colourBehind(const Snapshot& shot, double scale, const DrawnLook& text) {
  const platform::Color& own = text.look->textColor;
  // Edges are rounded outwards and cut to the picture, so pixel() is asked only for positions
  // within it. Letters wholly outside leave nothing to count.
  int x0 = std::max(0, static_cast<int>(std::floor(text.letters.x * scale)));
  int y0 = std::max(0, static_cast<int>(std::floor(text.letters.y * scale)));
  int x1 = std::min(shot.width(), static_cast<int>(std::ceil((text.letters.x + text.letters.w) * scale)));
  int y1 = std::min(shot.height(), static_cast<int>(std::ceil((text.letters.y + text.letters.h) * scale)));
  std::map<std::uint32_t, int> counts;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      platform::Color c = shot.pixel(x, y);
      if (!alike(c, own)) ++counts[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
    }
  // On a tie the lowest packed RGB value wins, as the map is ordered by it, so the result is
  // repeatable.
  auto commonest = std::max_element(counts.begin(), counts.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  // Returning the text's own colour makes the contrast 1, so contrastProblems() reports a text
  // that has nothing distinct behind it.
  if (commonest == counts.end()) return own;
  std::uint32_t v = commonest->first;
  return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
          static_cast<unsigned char>(v), 255};
}

std::vector<std::string> contrastProblems(FontShelf& fonts, const platform::Clip& root,
                                          const platform::StageInfo& stage,
                                          const std::string& assetFolder) {
  // One pixel per stage unit, which is why colourBehind() is given scale 1 below.
  Snapshot shot(static_cast<int>(stage.width), static_cast<int>(stage.height), assetFolder);
  shot.drawStage(root, stage);
  // Covered looks go first, while stage-sized boxes are still in the list to cover them. With the
  // scenery removed first, looks hidden under such a box would count as seen.
  auto all = seenOnly(drawnLooks(fonts, root, {}, assetFolder));
  removeScenery(all, stage);
  std::vector<std::string> out;
  for (const auto& d : all) {
    if (d.text.empty() || whollyOff(d.ink, stage)) continue;
    platform::Color behind = colourBehind(shot, 1, d);
    double ratio = contrastRatio(seenTextColour(d, behind), behind);
    // The tolerance matches the three digits printed: 4.496 would read as "4.5:1, under 4.5:1", so
    // it passes.
    if (ratio < kLeastTextContrast - 0.005) {
      std::ostringstream problem;
      problem.precision(3);
      problem << nameOf(d) << ": text reads " << ratio << ":1 against what lies behind it, under "
              << kLeastTextContrast << ":1";
      addOnce(out, problem.str());
    }
  }
  return out;
}

std::optional<Plate> plateOf(const std::string& pictureFile, const platform::Rect& box) {
  const auto& p = declaredPlate(pictureFile);
  if (p.empty()) return std::nullopt;
  // Scales from viewBox units to the box. With viewBox 0 0 100 50, plate 5 5 90 40 8 and a 200 by
  // 100 box at 100, 50, both factors are 2, giving a face at 110, 60 of 180 by 80 with radius 16.
  // Under uneven scaling the radius takes the smaller factor.
  double kx = box.w / p[7], ky = box.h / p[8];
  return Plate{{box.x + (p[0] - p[5]) * kx, box.y + (p[1] - p[6]) * ky, p[2] * kx, p[3] * ky},
               p[4] * std::min(std::abs(kx), std::abs(ky))};
}

std::vector<DrawnLook> drawnLooks(FontShelf& fonts, const platform::Clip& root,
                                  const Transform& base, const std::string& assetFolder) {
  std::vector<DrawnLook> out;
  collect(fonts, root, base, root.name(), assetFolder, out);
  return out;
}

// Returns the first problem found, so later checks can count on earlier ones: a text with no lines
// or an overwide word never reaches the size comparison.
std::string textProblem(const DrawnLook& d) {
  if (d.text.empty() || !d.textArea) return {};
  const auto& block = d.placed.block;
  const auto& area = *d.textArea;
  if (block.lines.empty()) return nameOf(d) + ": no font to set the text";
  if (block.wordTooWide)
    return nameOf(d) + ": a word is wider than its box " + describe(area);
  // A drawn border takes clearance from both sides of the width; the height is compared without
  // it.
  double room = area.w - (d.look->line ? 2 * kBorderClearance : 0);
  if (block.width > room + kSlack || block.height > area.h + kSlack)
    return nameOf(d) + ": text " + std::to_string(block.width) + "x" +
           std::to_string(block.height) + " does not fit its box " + describe(area);
  // A text shrunk to fit shows at the size it is drawn, not the size it was set at.
  double shown = d.placed.pixelSize * d.placed.where.h / std::max(1, block.height);
  if (shown < kSmallestText - kSlack)
    return nameOf(d) + ": text shown at " + std::to_string(std::lround(shown)) + " px, under " +
           std::to_string(std::lround(kSmallestText));
  if (d.plate && !lettersOnPlate(d.letters, *d.plate))
    return nameOf(d) + ": letters " + describe(d.letters) + " leave the plate " +
           describe(d.plate->face) + " their picture draws";
  return {};
}

std::vector<std::string> textProblems(FontShelf& fonts, const platform::Clip& root,
                                      const std::string& assetFolder) {
  std::vector<std::string> out;
  // Covered and off-stage looks are judged as well, since no stage is given to sort them out.
  for (const auto& d : drawnLooks(fonts, root, {}, assetFolder)) addOnce(out, textProblem(d));
  return out;
}

std::vector<std::string> screenProblems(FontShelf& fonts, const platform::Clip& root,
                                        const platform::StageInfo& stage,
                                        const std::string& assetFolder) {
  auto all = seenOnly(drawnLooks(fonts, root, {}, assetFolder));
  std::vector<std::string> out;
  // Has to run before removeScenery(), which drops the scenery's texts from the list.
  for (const auto& d : all) addOnce(out, textProblem(d));
  removeScenery(all, stage);
  for (const auto& d : all) addOnce(out, edgeProblem(d, stage));
  for (auto& p : overprints(all, stage)) addOnce(out, std::move(p));
  return out;
}

}  // namespace app
