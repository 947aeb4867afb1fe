#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace app {

namespace {

// Measuring slack in stage units: a rounded pixel is no overflow.
constexpr double kSlack = 0.5;

platform::Rect toRect(const SDL_FRect& r) { return {r.x, r.y, r.w, r.h}; }

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack &&
         b.y < a.y + a.h - kSlack;
}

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

bool drawsSomething(const platform::Look& look) {
  return look.box && (look.fill || look.line || !look.image.empty());
}

void collect(FontShelf& fonts, const platform::Clip& clip, const Transform& parent,
             const std::string& path, std::vector<DrawnLook>& out) {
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
    d.text = std::string(shownText(clip, *look));
    if (!d.text.empty()) {
      d.placed = placeText(fonts, d.text, *look, at);
      d.ink = toRect(d.placed.where);
    }
    out.push_back(std::move(d));
  }
  for (const auto& child : clip.children())
    collect(fonts, *child, at, path.empty() ? child->name() : path + '.' + child->name(), out);
}

bool whollyOff(const platform::Rect& r, const platform::StageInfo& stage) {
  return r.x >= stage.width - kSlack || r.y >= stage.height - kSlack || r.x + r.w <= kSlack ||
         r.y + r.h <= kSlack;
}

std::string edgeProblem(const DrawnLook& d, const platform::StageInfo& stage) {
  platform::Rect all{0, 0, stage.width, stage.height};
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
      if (&other == &text || other.clip->contains(text.clip)) continue;
      bool shape = drawsSomething(*other.look);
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
    bool hidden = std::any_of(all.begin() + static_cast<long>(i) + 1, all.end(), [&](const auto& o) {
      return o.box && o.look->fill && o.look->fill->a == 255 && o.alpha >= 1 &&
             overlapArea(area, *o.box) > areaOf(area) / 2;
    });
    if (!hidden) seen.push_back(d);
  }
  return seen;
}

void addOnce(std::vector<std::string>& out, std::string problem) {
  if (!problem.empty() && std::find(out.begin(), out.end(), problem) == out.end())
    out.push_back(std::move(problem));
}

}  // namespace

std::vector<DrawnLook> drawnLooks(FontShelf& fonts, const platform::Clip& root,
                                  const Transform& base) {
  std::vector<DrawnLook> out;
  collect(fonts, root, base, root.name(), out);
  return out;
}

std::string textProblem(const DrawnLook& d) {
  if (d.text.empty() || !d.box) return {};
  const auto& block = d.placed.block;
  if (block.lines.empty()) return nameOf(d) + ": no font to set the text";
  if (block.wordTooWide)
    return nameOf(d) + ": a word is wider than its box " + describe(*d.box);
  double room = d.box->w - (d.look->line ? 2 * kBorderClearance : 0);
  if (block.width > room + kSlack || block.height > d.box->h + kSlack)
    return nameOf(d) + ": text " + std::to_string(block.width) + "x" +
           std::to_string(block.height) + " does not fit its box " + describe(*d.box);
  return {};
}

std::vector<std::string> textProblems(FontShelf& fonts, const platform::Clip& root) {
  std::vector<std::string> out;
  for (const auto& d : drawnLooks(fonts, root)) addOnce(out, textProblem(d));
  return out;
}

std::vector<std::string> screenProblems(FontShelf& fonts, const platform::Clip& root,
                                        const platform::StageInfo& stage) {
  auto all = seenOnly(drawnLooks(fonts, root));
  std::vector<std::string> out;
  for (const auto& d : all) addOnce(out, textProblem(d));
  // Scenery larger than the stage (a map that pans and zooms), with all on it, may
  // run off the stage and lie under the controls: only its texts' fit is judged.
  std::vector<const platform::Clip*> scenery;
  for (const auto& d : all)
    if (d.box && d.box->w >= stage.width && d.box->h >= stage.height) scenery.push_back(d.clip);
  std::erase_if(all, [&](const DrawnLook& d) {
    return std::any_of(scenery.begin(), scenery.end(),
                       [&](const platform::Clip* s) { return s->contains(d.clip); });
  });
  for (const auto& d : all) addOnce(out, edgeProblem(d, stage));
  for (auto& p : overprints(all, stage)) addOnce(out, std::move(p));
  return out;
}

}  // namespace app
