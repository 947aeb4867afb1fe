#include "app/ClipDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {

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

Uint8 alphaByte(double alpha) { return static_cast<Uint8>(std::clamp(alpha, 0.0, 255.0)); }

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
                     const Transform& at) {
  PlacedText placed;
  placed.pixelSize = fontPixelSize(look, at.sy);
  TTF_Font* font = fonts.font(placed.pixelSize);
  if (!font || text.empty()) return placed;
  float margin = static_cast<float>(kTextMargin * std::abs(at.sx));
  std::optional<SDL_FRect> box;
  if (look.box) box = at.map(*look.box);
  // A drawn border keeps the text a margin away; a bare box lends its whole width.
  float clearance = static_cast<float>(kBorderClearance * std::abs(at.sx));
  float room = box ? box->w - (look.line ? 2 * clearance : 0) : 0;
  int wrap = box ? std::max(1, static_cast<int>(std::floor(room + 0.5f))) : 0;
  placed.block = setText(font, text, wrap);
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
  if (!clip.visible) return;
  Transform at = parent.then(clip);
  if (at.alpha <= 0) return;
  if (const platform::Look* look = clip.look()) drawLook(clip, *look, at);
  for (const auto& child : clip.children()) draw(*child, at);
}

void ClipDrawer::setColor(platform::Color color, double alpha) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, alphaByte(color.a * alpha));
}

void ClipDrawer::drawLook(const platform::Clip& clip, const platform::Look& look,
                          const Transform& at) {
  if (look.box) {
    SDL_FRect box = at.map(*look.box);
    if (look.fill) {
      setColor(*look.fill, at.alpha);
      SDL_RenderFillRectF(renderer_, &box);
    }
    if (!look.image.empty()) {
      Picture picture = textures_.image(look.image, static_cast<int>(std::lround(box.w)),
                                        static_cast<int>(std::lround(box.h)));
      if (picture.texture) {
        SDL_SetTextureAlphaMod(picture.texture, alphaByte(at.alpha * 255));
        SDL_RenderCopyF(renderer_, picture.texture, nullptr, &box);
      }
    }
    if (look.line) {
      setColor(*look.line, at.alpha);
      drawOutline(box, at);
    }
  }
  std::string_view text = shownText(clip, look);
  if (!text.empty()) drawText(text, look, at);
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

void ClipDrawer::drawText(std::string_view text, const platform::Look& look,
                          const Transform& at) {
  PlacedText placed = placeText(textures_.fonts(), text, look, at);
  Picture picture = textures_.text(placed.block, placed.pixelSize, look.textColor, look.align);
  if (!picture.texture) return;
  // The texture is as wide as the widest line; a shrunk text keeps its proportions.
  float fit = placed.where.w / std::max(1.0f, static_cast<float>(placed.block.width));
  SDL_FRect where{placed.where.x, placed.where.y, picture.w * fit, picture.h * fit};
  if (look.box && look.align == "right") where.x = placed.where.x + placed.where.w - where.w;
  if (look.box && look.align != "left" && look.align != "right")
    where.x = placed.where.x + (placed.where.w - where.w) / 2;
  SDL_SetTextureAlphaMod(picture.texture, alphaByte(at.alpha * look.textColor.a));
  SDL_RenderCopyF(renderer_, picture.texture, nullptr, &where);
}

}  // namespace app
