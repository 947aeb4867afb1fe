#include "app/ClipDrawer.h"

#include "app/PictureMaking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace app {

namespace {

// The rows a PNG is stretched by at a time.
constexpr int kStripeRows = 32;

// A rect with a positive width and height, whatever the sign of the scale.
SDL_FRect normalized(SDL_FRect r) {
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

// The whole pixels a box stands on, its edges rounded to the nearest: boxes that
// meet keep meeting.
SDL_Rect snapped(const SDL_FRect& box) {
  int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
  int x1 = static_cast<int>(std::lround(box.x + box.w));
  int y1 = static_cast<int>(std::lround(box.y + box.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// The whole pixels a fill covers: its box snapped, at least one pixel each way so
// that a thin line drawn small still shows. Cut into pieces or not, a fill covers
// these pixels alone, so that what covers part of it changes none outside.
SDL_Rect fillPixels(const SDL_FRect& box) {
  SDL_Rect r = snapped(box);
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  return r;
}

Uint8 alphaByte(double alpha) { return static_cast<Uint8>(std::clamp(alpha, 0.0, 255.0)); }

void mix(std::uint64_t& h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

std::uint64_t bitsOf(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// Where a stand-in for a picture of the box `pixels` is drawn: only the part the
// output of `w` x `h` shows (a zoomed picture can be many times the window's
// size, and the renderer scales whatever it is given), and the part of the
// stand-in that covers it. False when the window shows none of it.
bool standInPart(const Picture& picture, const SDL_Rect& pixels, int w, int h, SDL_Rect& from,
                 SDL_Rect& to) {
  SDL_Rect output{0, 0, w, h};
  if (pixels.w <= 0 || pixels.h <= 0 || !SDL_IntersectRect(&pixels, &output, &to)) return false;
  double sx = static_cast<double>(picture.w) / pixels.w;
  double sy = static_cast<double>(picture.h) / pixels.h;
  int x0 = static_cast<int>(std::floor((to.x - pixels.x) * sx));
  int y0 = static_cast<int>(std::floor((to.y - pixels.y) * sy));
  int x1 = std::min(picture.w, static_cast<int>(std::ceil((to.x + to.w - pixels.x) * sx)));
  int y1 = std::min(picture.h, static_cast<int>(std::ceil((to.y + to.h - pixels.y) * sy)));
  from = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  return true;
}

}  // namespace

Transform Transform::then(const platform::Clip& clip) const {
  return {ox + sx * clip.x, oy + sy * clip.y, sx * clip.scaleX, sy * clip.scaleY,
          alpha * clip.alpha};
}

SDL_FRect Transform::map(const platform::Rect& r) const {
  return normalized({static_cast<float>(ox + sx * r.x), static_cast<float>(oy + sy * r.y),
                     static_cast<float>(sx * r.w), static_cast<float>(sy * r.h)});
}

std::string_view shownText(const platform::Clip& clip, const platform::Look& look) {
  if (!look.labelText) return look.text;
  std::string_view label = clip.currentLabel();
  if (label.starts_with(*look.labelText)) label.remove_prefix(look.labelText->size());
  return label;
}

PlacedText placeText(FontShelf& fonts, std::string_view text, const platform::Look& look,
                     const Transform& at, SetTexts<SetText>* memo, const std::string** textureKey) {
  PlacedText placed;
  placed.pixelSize = fontPixelSize(look, at.sx, at.sy);
  TTF_Font* font = fonts.font(placed.pixelSize);
  if (!font || text.empty()) return placed;
  float margin = static_cast<float>(kTextMargin * std::abs(at.sx));
  std::optional<SDL_FRect> box;
  if (look.textArea()) box = at.map(*look.textArea());
  // A drawn border keeps the text a margin away; a bare box lends its whole width.
  float clearance = static_cast<float>(kBorderClearance * std::abs(at.sx));
  float room = box ? box->w - (look.line ? 2 * clearance : 0) : 0;
  int wrap = box ? std::max(1, static_cast<int>(std::floor(room + 0.5f))) : 0;
  if (memo) {
    SetTexts<SetText>::Key key{&look, text.data(), text.size(), placed.pixelSize, wrap};
    SetText* known = memo->find(key);
    if (!known) {
      TextBlock block = setText(font, text, wrap);
      std::string name = TextureCache::textKey(block, placed.pixelSize, look.textColor, look.align);
      known = &memo->add(key, {std::move(block), std::move(name)});
    }
    placed.block = known->block;
    if (textureKey) *textureKey = &known->textureKey;
  } else {
    placed.block = setText(font, text, wrap);
  }
  float w = static_cast<float>(placed.block.width), h = static_cast<float>(placed.block.height);
  float x = static_cast<float>(at.ox), y = static_cast<float>(at.oy);
  if (box) {
    // Too big for its box (a long word, many lines): drawn smaller, never spilling out.
    float fit = std::min({1.0f, box->w / std::max(w, 1.0f), box->h / std::max(h, 1.0f)});
    w *= fit;
    h *= fit;
    y = box->y + (box->h - h) / 2;
    float inset = std::max(0.0f, std::min(margin, box->w - w));
    if (look.align == "left")
      x = box->x + inset;
    else if (look.align == "right")
      x = box->x + box->w - w - inset;
    else
      x = box->x + (box->w - w) / 2;
  } else if (look.align == "center") {
    x -= w / 2;
  } else if (look.align == "right") {
    x -= w;
  }
  placed.where = {x, y, w, h};
  return placed;
}

void ClipDrawer::draw(const platform::Clip& clip, const Transform& parent) {
  items_.clear();
  collect(clip, parent);
  cull();
  drawItems(nullptr);
  drawnValid_ = false;
  heldValid_ = false;
  endTextPaint();
  textsValid_ = false;
}

void ClipDrawer::drawOver(const platform::Clip& clip, const Transform& parent,
                          platform::Color background, int w, int h) {
  drawChanges(clip, parent, background, w, h, Redraw::kEverything);
}

void ClipDrawer::endPaint() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // What the cache lets go of at the end of a paint is never what that paint used.
  bool kept = textures_.forgotten() == forgottenAtStart_;
  heldValid_ = heldValid_ && kept;
  textsValid_ = kept;
  textures_.endPaint(w, h);
  forgottenAtEnd_ = textures_.forgotten();
}

void ClipDrawer::clearTo(platform::Color background, int w, int h) {
  if (coversOutput(w, h)) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  // A fill, not a clear: it keeps to the clip rectangle.
  SDL_RenderFillRect(renderer_, nullptr);
}

std::uint64_t ClipDrawer::orderedSignature() const {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& item : items_) mix(h, item.signature);
  return h;
}

const std::vector<SDL_Rect>& ClipDrawer::drawChanges(const platform::Clip& clip,
                                                     const Transform& parent,
                                                     platform::Color background, int w, int h,
                                                     Redraw redraw) {
  items_.clear();
  collect(clip, parent);
  rects_.clear();
  std::uint64_t now = orderedSignature();
  bool same = drawnValid_ && now == drawnSignature_;
  // After stand-ins (pictures on the move drawn scaled) all is drawn again: the
  // pictures they stood in for are made as soon as they hold still.
  bool afterStandIns = standInsDrawn_;
  if (redraw != Redraw::kEverything && same && !afterStandIns) return rects_;
  cull();
  recordItems();
  forgottenAtStart_ = textures_.forgotten();
  bool partial = redraw == Redraw::kChangedParts && drawnValid_ && !afterStandIns &&
                 changedAreas(w, h);
  drawn_.swap(drawing_);
  drawnOrder_.swap(drawingOrder_);
  drawnSignature_ = now;
  drawnValid_ = true;
  if (!partial) rects_.assign(1, SDL_Rect{0, 0, w, h});
  painted_.assign(items_.size(), 0);
  if (partial) {
    for (const SDL_Rect& area : rects_) drawArea(area, background, w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    keepUndrawn();
  } else {
    clearTo(background, w, h);
    drawItems(nullptr);
  }
  // A scaled copy cut by a rectangle is not sampled as the same copy uncut: a
  // paint with stand-ins is a whole one.
  standInsDrawn_ = textures_.drewStandIns() || textStandIns_;
  if (partial && standInsDrawn_) {
    rects_.assign(1, SDL_Rect{0, 0, w, h});
    clearTo(background, w, h);
    drawItems(nullptr);
  }
  recordHeld();
  endTextPaint();
  return rects_;
}

namespace {

// Changed areas farther apart than this are drawn as rectangles of their own.
constexpr int kMostRects = 4;
// Past this many changed items a paint draws their bounds as one.
constexpr std::size_t kMostAreasToSeparate = 64;

long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// What drawing `a` and `b` as one rectangle costs more than drawing them apart.
long long mergeCost(const SDL_Rect& a, const SDL_Rect& b) {
  return areaOf(unionOf(a, b)) - areaOf(a) - areaOf(b);
}

// Joins rectangles that overlap or nearly touch, then the closest ones, until a few are left.
void gather(std::vector<SDL_Rect>& rects) {
  if (rects.size() > kMostAreasToSeparate) {
    for (std::size_t i = 1; i < rects.size(); ++i) rects[0] = unionOf(rects[0], rects[i]);
    rects.resize(1);
    return;
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !joined; ++j)
        if (SDL_HasIntersection(&rects[i], &rects[j]) || mergeCost(rects[i], rects[j]) <= 0) {
          rects[i] = unionOf(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  while (rects.size() > static_cast<std::size_t>(kMostRects)) {
    std::size_t bi = 0, bj = 1;
    long long best = mergeCost(rects[0], rects[1]);
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        if (long long cost = mergeCost(rects[i], rects[j]); cost < best) {
          best = cost;
          bi = i;
          bj = j;
        }
    rects[bi] = unionOf(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    gather(rects);
  }
}

}  // namespace

void ClipDrawer::recordItems() {
  drawing_.clear();
  drawingOrder_.clear();
  for (const auto& item : items_) {
    drawing_.emplace_back(item.signature, item.area);
    drawingOrder_.push_back(item.signature);
  }
  std::sort(drawing_.begin(), drawing_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool ClipDrawer::changedAreas(int w, int h) {
  bool bounded = true;
  SDL_Rect all{0, 0, w, h};
  unmatched_.clear();
  auto add = [&](const std::pair<std::uint64_t, SDL_Rect>& item) {
    unmatched_.push_back(item.first);
    const SDL_Rect& r = item.second;
    SDL_Rect shown;
    if (r.w <= 0 || r.h <= 0)
      bounded = false;
    else if (SDL_IntersectRect(&r, &all, &shown))
      rects_.push_back(shown);
  };
  // Items only in one of the two paints: what appeared, went, moved or changed.
  auto a = drawn_.begin(), b = drawing_.begin();
  while (a != drawn_.end() || b != drawing_.end()) {
    if (b == drawing_.end() || (a != drawn_.end() && a->first < b->first)) {
      add(*a++);
    } else if (a == drawn_.end() || b->first < a->first) {
      add(*b++);
    } else {
      ++a;
      ++b;
    }
  }
  if (!bounded) return false;
  // The items both paints drew must stand in the same order: one drawn over
  // another that it was under before changes pixels no area above bounds.
  std::sort(unmatched_.begin(), unmatched_.end());
  auto ordered = [&](const std::vector<std::uint64_t>& order) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint64_t sig : order)
      if (!std::binary_search(unmatched_.begin(), unmatched_.end(), sig)) mix(hash, sig);
    return hash;
  };
  if (ordered(drawnOrder_) != ordered(drawingOrder_)) return false;
  gather(rects_);
  long long changed = 0;
  for (const SDL_Rect& r : rects_) changed += areaOf(r);
  // Most of the window changed: one plain repaint is cheaper than clipped ones.
  return changed * 2 <= areaOf(all);
}

void ClipDrawer::drawArea(const SDL_Rect& area, platform::Color background, int w, int h) {
  SDL_RenderSetClipRect(renderer_, &area);
  std::uint64_t under = 1469598103934665603ull;
  mix(under,
      (std::uint64_t{background.r} << 16) | (std::uint64_t{background.g} << 8) | background.b);
  std::size_t first = firstChangeIn(area, under);
  if (first > 0 && underlays_.restore(area, under)) {
    ++copiedBack_;
    drawItems(&area, first);
    return;
  }
  clearTo(background, w, h);
  drawItems(&area, 0, first);
  // Pictures on the move are drawn as stand-ins: the paint after them draws it all again.
  if (first > 0 && !textures_.drewStandIns() && !textStandIns_)
    underlays_.note(area, under, static_cast<long long>(w) * h);
  drawItems(&area, first);
}

std::size_t ClipDrawer::firstChangeIn(const SDL_Rect& area, std::uint64_t& under) const {
  SDL_Rect common;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (hidden_[i] || (item.look->box && !SDL_IntersectRect(&item.area, &area, &common))) continue;
    if (std::binary_search(unmatched_.begin(), unmatched_.end(), item.signature)) return i;
    mix(under, item.signature);
    // A fill cut by the boxes over it draws only the pieces they leave.
    for (std::uint32_t p = item.firstPiece; item.cut && p < item.firstPiece + item.pieceCount; ++p)
      for (int edge : {seen_[p].x, seen_[p].y, seen_[p].w, seen_[p].h})
        mix(under, static_cast<std::uint64_t>(edge));
  }
  return items_.size();
}

void ClipDrawer::drawItems(const SDL_Rect* clip, std::size_t from, std::size_t to) {
  area_ = clip;
  SDL_Rect common;
  for (std::size_t i = from; i < std::min(to, items_.size()); ++i) {
    if (hidden_[i]) continue;
    // Outside the area being drawn, a boxed look has nothing to draw.
    if (clip && items_[i].look->box && !SDL_IntersectRect(&items_[i].area, clip, &common)) continue;
    drawLook(items_[i]);
    if (i < painted_.size()) painted_[i] = 1;
  }
  area_ = nullptr;
}

void ClipDrawer::keepUndrawn() {
  bool trusted = heldValid_ && textures_.forgotten() == forgottenAtEnd_;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (hidden_[i] || painted_[i]) continue;
    Item& item = items_[i];
    // A PNG tells a move from a still by the sizes each paint asks of it: it is asked again.
    bool png = !item.look->image.empty() && !endsWith(item.look->image, ".svg");
    const Held* held = trusted && !png ? heldLastPaint(item.signature) : nullptr;
    if (!held) {
      drawLook(item, false);
      continue;
    }
    item.held = *held;
    for (const void* picture : held->pictures) textures_.keep(picture);
    if (held->fontSize > 0) textures_.fonts().font(held->fontSize);
  }
}

void ClipDrawer::recordHeld() {
  holding_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (!hidden_[i]) holding_.emplace_back(items_[i].signature, items_[i].held);
  std::sort(holding_.begin(), holding_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  held_.swap(holding_);
  heldValid_ = true;
}

const ClipDrawer::Held* ClipDrawer::heldLastPaint(std::uint64_t signature) const {
  auto it = std::lower_bound(held_.begin(), held_.end(), signature,
                             [](const auto& entry, std::uint64_t s) { return entry.first < s; });
  return it != held_.end() && it->first == signature ? &it->second : nullptr;
}

// Everything that decides what an item puts where: what its look shows on this
// frame (its box, colours, text and picture) and its transform. Not where the
// look or the clip live, nor the item's place in the drawing order: two frames
// that look alike are alike, and an item that goes changes no other.
std::uint64_t ClipDrawer::signatureOf(const Item& item) {
  const platform::Look& look = *item.look;
  std::uint64_t h = 1469598103934665603ull;
  auto addText = [&h](std::string_view text) {
    mix(h, std::hash<std::string_view>{}(text));
    mix(h, text.size());
  };
  auto addColor = [&h](const std::optional<platform::Color>& c) {
    mix(h, c ? (1ull << 32) | (std::uint64_t{c->r} << 24) | (std::uint64_t{c->g} << 16) |
                   (std::uint64_t{c->b} << 8) | c->a
             : 0);
  };
  mix(h, look.box.has_value());
  if (look.box)
    for (double d : {look.box->x, look.box->y, look.box->w, look.box->h}) mix(h, bitsOf(d));
  addColor(look.fill);
  addColor(look.line);
  addColor(look.textColor);
  mix(h, bitsOf(look.textSize));
  addText(shownText(*item.clip, look));
  addText(look.align);
  addText(look.image);
  for (double d : {item.at.ox, item.at.oy, item.at.sx, item.at.sy, item.at.alpha}) mix(h, bitsOf(d));
  return h;
}

void ClipDrawer::collect(const platform::Clip& clip, const Transform& parent) {
  if (!clip.visible) return;
  Transform at = parent.then(clip);
  if (at.alpha <= 0) return;
  if (const platform::Look* look = clip.look()) {
    Item item{&clip, look, at, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, false};
    if (look->box) {
      SDL_FRect box = at.map(*look->box);
      int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
      int x1 = static_cast<int>(std::ceil(box.x + box.w));
      int y1 = static_cast<int>(std::ceil(box.y + box.h));
      item.area = {x0, y0, x1 - x0, y1 - y0};
      if (look->fill) item.filled = fillPixels(box);
      if (look->fill && alphaByte(look->fill->a * at.alpha) == 255) {
        int ix0 = static_cast<int>(std::ceil(box.x)), iy0 = static_cast<int>(std::ceil(box.y));
        int ix1 = static_cast<int>(std::floor(box.x + box.w));
        int iy1 = static_cast<int>(std::floor(box.y + box.h));
        item.solid = {ix0, iy0, ix1 - ix0, iy1 - iy0};
        item.opaque = ix1 > ix0 && iy1 > iy0;
      }
    }
    item.signature = signatureOf(item);
    items_.push_back(item);
  }
  for (const auto& child : clip.children()) collect(*child, at);
}

namespace {

// A box smaller than this share of a large one hides too little to be worth testing against.
constexpr int kOccluderMinArea = 64 * 64;

// `r` with `cut` taken away: up to four pieces appended to `out`.
void subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  SDL_Rect common;
  if (!SDL_IntersectRect(&r, &cut, &common)) {
    out.push_back(r);
    return;
  }
  if (common.y > r.y) out.push_back({r.x, r.y, r.w, common.y - r.y});
  int bottom = common.y + common.h;
  if (bottom < r.y + r.h) out.push_back({r.x, bottom, r.w, r.y + r.h - bottom});
  if (common.x > r.x) out.push_back({r.x, common.y, common.x - r.x, common.h});
  int right = common.x + common.w;
  if (right < r.x + r.w) out.push_back({right, common.y, r.x + r.w - right, common.h});
}

}  // namespace

bool ClipDrawer::coveredFrom(std::size_t i, const SDL_Rect& area) {
  pieces_.assign(1, area);
  if (area.w <= 0 || area.h <= 0) return false;
  // The part still seen, cut by each opaque box drawn after it; a few pieces at most.
  for (std::size_t o : occluders_) {
    if (o <= i) continue;
    cut_.clear();
    for (const auto& piece : pieces_) subtract(piece, items_[o].solid, cut_);
    pieces_.swap(cut_);
    if (pieces_.empty()) return true;
    if (pieces_.size() > 16) {
      pieces_.assign(1, area);
      return false;
    }
  }
  return false;
}

void ClipDrawer::cull() {
  occluders_.clear();
  seen_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].opaque && items_[i].solid.w * items_[i].solid.h >= kOccluderMinArea)
      occluders_.push_back(i);
  hidden_.assign(items_.size(), 0);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    // A text without a box may stand anywhere: it is always drawn.
    if (!item.look->box) continue;
    hidden_[i] = coveredFrom(i, item.area);
    if (hidden_[i] || !item.look->fill) continue;
    // A fill partly covered is drawn only where it is seen: a translucent shadow
    // behind a door shows through a gap of a few pixels, not over the whole door.
    coveredFrom(i, item.filled);
    bool whole = pieces_.size() == 1 && SDL_RectEquals(&pieces_[0], &item.filled);
    if (!whole) {
      item.cut = true;
      item.firstPiece = static_cast<std::uint32_t>(seen_.size());
      item.pieceCount = static_cast<std::uint32_t>(pieces_.size());
      seen_.insert(seen_.end(), pieces_.begin(), pieces_.end());
    }
  }
}

bool ClipDrawer::coversOutput(int w, int h) const {
  for (std::size_t o : occluders_)
    if (!hidden_[o]) {
      SDL_Rect all{0, 0, w, h}, common;
      const SDL_Rect& a = items_[o].area;
      if (SDL_IntersectRect(&all, &a, &common) && common.w == w && common.h == h) return true;
    }
  return false;
}

void ClipDrawer::setColor(platform::Color color, double alpha, bool narrow) {
  Uint8 a = alphaByte(color.a * alpha);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a);
  // An opaque colour is written, not blended: in software that is a plain fill,
  // many times quicker over the full-window boxes most screens are built on. But
  // the plain fill stores past the cache, which costs about half a microsecond a
  // row wherever a row starts or ends inside a cache line: over a narrow part,
  // blending at full alpha is several times quicker, and leaves the same pixels.
  bool plain = a == 255 && !narrow;
  SDL_SetRenderDrawBlendMode(renderer_, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool ClipDrawer::drawnNarrow(const SDL_FRect& box) const {
  float left = box.x, right = box.x + box.w;
  if (area_) {
    left = std::max(left, static_cast<float>(area_->x));
    right = std::min(right, static_cast<float>(area_->x + area_->w));
  }
  return right - left < kNarrowFill;
}

void ClipDrawer::drawLook(Item& item, bool copy) {
  const platform::Clip& clip = *item.clip;
  const platform::Look& look = *item.look;
  const Transform& at = item.at;
  if (look.box) {
    SDL_FRect box = at.map(*look.box);
    // Made at the very pixels it covers, the picture is copied, not scaled; a
    // PNG is stretched where it is drawn. On the move, a stand-in is scaled.
    SDL_Rect pixels = snapped(box);
    Picture picture;
    int ow = 0, oh = 0;
    if (!look.image.empty()) {
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      SDL_Rect shown{-pixels.x, -pixels.y, ow, oh};
      picture = textures_.image(look.image, pixels.w, pixels.h, shown);
      item.held.pictures[0] = picture.held;
    }
    Uint8 alpha = alphaByte(at.alpha * 255);
    if (look.fill && copy && !hidesItsFill(picture, box, pixels, alpha)) {
      setColor(*look.fill, at.alpha, drawnNarrow(box));
      if (!item.cut)
        SDL_RenderFillRect(renderer_, &item.filled);
      else if (item.pieceCount > 0)
        SDL_RenderFillRects(renderer_, &seen_[item.firstPiece], static_cast<int>(item.pieceCount));
    }
    if (!look.image.empty() && copy) {
      SDL_Rect to{pixels.x + picture.x, pixels.y + picture.y, picture.w, picture.h};
      SDL_Rect from{0, 0, picture.w, picture.h};
      if (picture.source) drawStretched(picture, pixels, at.alpha);
      bool seen = !picture.standIn || standInPart(picture, pixels, ow, oh, from, to);
      if (picture.texture && seen) {
        SDL_SetTextureAlphaMod(picture.texture, alpha);
        // A plain copy is many times quicker than a blend in software.
        SDL_SetTextureBlendMode(picture.texture, picture.opaque && alpha == 255
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
        // On the move, sampled at the nearest pixel: many times quicker in software,
        // and made again smoothly once it holds still.
        SDL_SetTextureScaleMode(picture.texture,
                                picture.standIn ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, picture.texture, &from, &to);
      }
    }
    if (look.line && copy) {
      setColor(*look.line, at.alpha);
      drawOutline(box, at);
    }
  }
  std::string_view text = shownText(clip, look);
  if (!text.empty()) drawText(text, item, copy);
}

bool ClipDrawer::hidesItsFill(const Picture& picture, const SDL_FRect& box, const SDL_Rect& pixels,
                              Uint8 alpha) {
  // The fill covers the box's pixels exactly only when its edges fall on whole pixels.
  auto whole = [](float edge, int pixel) { return std::abs(edge - static_cast<float>(pixel)) < 1e-3f; };
  bool onPixels = whole(box.x, pixels.x) && whole(box.y, pixels.y) &&
                  whole(box.x + box.w, pixels.x + pixels.w) && whole(box.y + box.h, pixels.y + pixels.h);
  bool coversBox = picture.source ||
                   (picture.texture && picture.x == 0 && picture.y == 0 && picture.w == pixels.w &&
                    picture.h == pixels.h);
  return onPixels && coversBox && picture.opaque && !picture.standIn && alpha == 255;
}

void ClipDrawer::drawStretched(const Picture& picture, const SDL_Rect& pixels, double alpha) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect output{0, 0, ow, oh}, area, clip;
  if (!SDL_IntersectRect(&pixels, &output, &area)) return;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) return;
  }
  if (!stripe_ || stripeWidth_ < ow) {
    if (stripe_) SDL_DestroyTexture(stripe_);
    stripe_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                ow, kStripeRows);
    stripeWidth_ = stripe_ ? ow : 0;
    if (!stripe_) return;
  }
  Uint8 a = alphaByte(alpha * 255);
  if (SDL_Texture* part = stretchedPart(picture, pixels, area)) {
    SDL_SetTextureAlphaMod(part, a);
    SDL_SetTextureBlendMode(part, picture.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, part, nullptr, &area);
    return;
  }
  SDL_SetTextureAlphaMod(stripe_, a);
  SDL_SetTextureBlendMode(stripe_,
                          picture.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // A few rows at a time through one small texture: locking it again waits for
  // the copy of the rows before.
  for (int y = area.y; y < area.y + area.h; y += kStripeRows) {
    SDL_Rect rows{area.x, y, area.w, std::min(kStripeRows, area.y + area.h - y)};
    SDL_Rect into{0, 0, rows.w, rows.h};
    void* bytes = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stripe_, &into, &bytes, &pitch) != 0) return;
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(bytes, rows.w, rows.h, 32, pitch,
                                                              SDL_PIXELFORMAT_ARGB8888)) {
      stretchPart(picture.source, pixels.w, pixels.h,
                  {rows.x - pixels.x, rows.y - pixels.y, rows.w, rows.h}, out);
      SDL_FreeSurface(out);
    }
    SDL_UnlockTexture(stripe_);
    SDL_RenderCopy(renderer_, stripe_, &into, &rows);
  }
}

namespace {

// Parts are kept once stretched up to this share of the window's pixels, all together.
constexpr long long kKeptPartsShare = 16;

}  // namespace

SDL_Texture* ClipDrawer::stretchedPart(const Picture& picture, const SDL_Rect& pixels,
                                       const SDL_Rect& area) {
  if (textures_.forgotten() != stretchedForgotten_) {
    forgetStretchedParts();
    stretchedForgotten_ = textures_.forgotten();
  }
  ++stretchPaint_;
  for (auto& kept : stretched_)
    if (kept.source == picture.source && kept.w == pixels.w && kept.h == pixels.h &&
        SDL_RectEquals(&kept.area, &area)) {
      kept.lastUsed = stretchPaint_;
      return kept.texture;
    }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const long long room = static_cast<long long>(ow) * oh / kKeptPartsShare;
  auto pixelsOf = [](const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; };
  if (pixelsOf(area) > room) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                           area.w, area.h);
  void* bytes = nullptr;
  int pitch = 0;
  bool made = false;
  if (texture && SDL_LockTexture(texture, nullptr, &bytes, &pitch) == 0) {
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(bytes, area.w, area.h, 32, pitch,
                                                              kPictureFormat)) {
      made = stretchPart(picture.source, pixels.w, pixels.h,
                         {area.x - pixels.x, area.y - pixels.y, area.w, area.h}, out);
      SDL_FreeSurface(out);
    }
    SDL_UnlockTexture(texture);
  }
  if (!made) {
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
  }
  long long kept = pixelsOf(area);
  for (const auto& part : stretched_) kept += pixelsOf(part.area);
  while (kept > room && !stretched_.empty()) {
    auto oldest = std::min_element(stretched_.begin(), stretched_.end(),
                                   [](const auto& a, const auto& b) { return a.lastUsed < b.lastUsed; });
    kept -= pixelsOf(oldest->area);
    SDL_DestroyTexture(oldest->texture);
    stretched_.erase(oldest);
  }
  stretched_.push_back({picture.source, pixels.w, pixels.h, area, texture, stretchPaint_});
  return texture;
}

void ClipDrawer::forgetStretchedParts() {
  for (auto& kept : stretched_) SDL_DestroyTexture(kept.texture);
  stretched_.clear();
}

void ClipDrawer::drawOutline(const SDL_FRect& box, const Transform& at) {
  // At least one pixel, so that a small window keeps every border.
  float tx = std::max(1.0f, static_cast<float>(kLineWidth * std::abs(at.sx)));
  float ty = std::max(1.0f, static_cast<float>(kLineWidth * std::abs(at.sy)));
  tx = std::min(tx, box.w / 2);
  ty = std::min(ty, box.h / 2);
  SDL_FRect edges[] = {{box.x, box.y, box.w, ty},
                       {box.x, box.y + box.h - ty, box.w, ty},
                       {box.x, box.y, tx, box.h},
                       {box.x + box.w - tx, box.y, tx, box.h}};
  SDL_RenderFillRectsF(renderer_, edges, 4);
}

namespace {

// Where a text's box stands, or for a text without one its anchor and scale.
SDL_FRect textBoxOf(const platform::Look& look, const Transform& at) {
  if (look.textArea()) return at.map(*look.textArea());
  return {static_cast<float>(at.ox), static_cast<float>(at.oy), static_cast<float>(at.sx),
          static_cast<float>(at.sy)};
}

}  // namespace

const ClipDrawer::DrawnText* ClipDrawer::textDrawnLastPaint(const platform::Clip* clip,
                                                           const platform::Look* look) const {
  auto it = std::lower_bound(textsDrawn_.begin(), textsDrawn_.end(), std::pair{clip, look},
                             [](const DrawnText& t, const auto& k) {
                               return std::pair{t.clip, t.look} < k;
                             });
  return it != textsDrawn_.end() && it->clip == clip && it->look == look ? &*it : nullptr;
}

bool ClipDrawer::drawTextStandIn(std::string_view text, const Item& item, int askedSize,
                                 const SDL_FRect& box) {
  const DrawnText* last = textDrawnLastPaint(item.clip, item.look);
  if (!last || last->text != text || last->askedSize == askedSize || !last->texture ||
      !textsValid_ || textures_.forgotten() != forgottenAtEnd_ || last->box.w == 0 ||
      last->box.h == 0)
    return false;
  // The texture's rectangle, moved and scaled with its box.
  float sx = box.w / last->box.w, sy = box.h / last->box.h;
  SDL_Rect to{static_cast<int>(std::lround(box.x + (last->where.x - last->box.x) * sx)),
              static_cast<int>(std::lround(box.y + (last->where.y - last->box.y) * sy)),
              std::max(1, static_cast<int>(std::lround(last->where.w * sx))),
              std::max(1, static_cast<int>(std::lround(last->where.h * sy)))};
  textures_.keep(last->held);
  SDL_SetTextureAlphaMod(last->texture, alphaByte(item.at.alpha * item.look->textColor.a));
  SDL_SetTextureScaleMode(last->texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, last->texture, nullptr, &to);
  SDL_SetTextureScaleMode(last->texture, SDL_ScaleModeLinear);
  DrawnText moving = *last;
  moving.askedSize = askedSize;
  textsDrawing_.push_back(std::move(moving));
  textStandIns_ = true;
  return true;
}

void ClipDrawer::endTextPaint() {
  std::sort(textsDrawing_.begin(), textsDrawing_.end(), [](const DrawnText& a, const DrawnText& b) {
    return std::pair{a.clip, a.look} < std::pair{b.clip, b.look};
  });
  textsDrawn_.swap(textsDrawing_);
  textsDrawing_.clear();
  textStandIns_ = false;
}

void ClipDrawer::drawText(std::string_view text, Item& item, bool copy) {
  const platform::Look& look = *item.look;
  const Transform& at = item.at;
  SDL_FRect box = textBoxOf(look, at);
  int askedSize = fontPixelSize(look, at.sx, at.sy);
  if (copy && drawTextStandIn(text, item, askedSize, box)) return;
  const std::string* key = nullptr;
  PlacedText placed = placeText(textures_.fonts(), text, look, at, &setTexts_, &key);
  item.held.fontSize = placed.pixelSize;
  if (!key) return;
  Picture picture = textures_.text(*key, placed.block, placed.pixelSize, look.textColor, look.align);
  item.held.pictures[1] = picture.held;
  if (!picture.texture) return;
  // The texture is as wide as the widest line; a shrunk text keeps its proportions,
  // made at its shrunk size so that it too is copied, not scaled.
  float fit = placed.where.w / std::max(1.0f, static_cast<float>(placed.block.width));
  if (fit < 1) {
    int w = std::max(1, static_cast<int>(std::lround(picture.w * fit)));
    int h = std::max(1, static_cast<int>(std::lround(picture.h * fit)));
    picture = textures_.shrunkText(*key, placed.block, placed.pixelSize, look.textColor,
                                   look.align, w, h);
    item.held.pictures[2] = picture.held;
    if (!picture.texture) return;
  }
  if (!copy) return;
  float x = placed.where.x, w = static_cast<float>(picture.w);
  if (look.box && look.align == "right") x = placed.where.x + placed.where.w - w;
  if (look.box && look.align != "left" && look.align != "right")
    x = placed.where.x + (placed.where.w - w) / 2;
  SDL_Rect where{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(placed.where.y)),
                 picture.w, picture.h};
  SDL_SetTextureAlphaMod(picture.texture, alphaByte(at.alpha * look.textColor.a));
  SDL_RenderCopy(renderer_, picture.texture, nullptr, &where);
  textsDrawing_.push_back({item.clip, item.look, std::string(text), askedSize, box, where,
                           picture.held, picture.texture});
}

}  // namespace app
