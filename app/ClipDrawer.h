#pragma once
// Draws a display tree with a renderer at the renderer's own resolution: each
// clip's transform is scaled by the given base (window size over stage size), so
// boxes, lines, texts and pictures are all made at the pixel size they appear at.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/TextureCache.h"
#include "app/Underlays.h"
#include "platform/Clip.h"

namespace app {

// Stage units to pixels: a point (x, y) of the clip is at (ox + sx x, oy + sy y).
struct Transform {
  double ox = 0, oy = 0, sx = 1, sy = 1, alpha = 1;
  Transform then(const platform::Clip& clip) const;
  SDL_FRect map(const platform::Rect& r) const;
};

// Where a look's text stands once set in its box: the pixel size, the lines, and
// the rectangle they fill (shrunk when the text cannot fit).
struct PlacedText {
  int pixelSize = 0;
  TextBlock block;
  SDL_FRect where{};
};

// The text a look shows on the clip's current frame: its own, or the frame's
// label without the look's prefix. A view into data that outlives any paint.
std::string_view shownText(const platform::Clip& clip, const platform::Look& look);

// A set text and the name of its texture, kept between paints.
struct SetText {
  TextBlock block;
  std::string textureKey;
};

// Sets `text` of `look` for a clip drawn under `at`. With `memo`, a text set
// before at the same size is not set again (`text` must then outlive the memo).
PlacedText placeText(FontShelf& fonts, std::string_view text, const platform::Look& look,
                     const Transform& at, SetTexts<SetText>* memo = nullptr,
                     const std::string** textureKey = nullptr);

class ClipDrawer {
 public:
  ClipDrawer(SDL_Renderer* renderer, const std::string& fontFile, const std::string& assetFolder)
      : renderer_(renderer), textures_(renderer, fontFile, assetFolder), underlays_(renderer) {}
  ~ClipDrawer() {
    if (stripe_) SDL_DestroyTexture(stripe_);
    forgetStretchedParts();
  }
  ClipDrawer(const ClipDrawer&) = delete;
  ClipDrawer& operator=(const ClipDrawer&) = delete;

  // Draws the tree; what lies wholly under opaque boxes drawn later is skipped.
  void draw(const platform::Clip& clip, const Transform& parent);
  // The same over an output of `w` x `h` pixels, cleared to `background` first
  // unless opaque boxes of the tree cover it all.
  void drawOver(const platform::Clip& clip, const Transform& parent, platform::Color background,
                int w, int h);
  // How much of the output a paint draws again.
  enum class Redraw {
    kEverything,      // all of it, whatever changed
    kWholeIfChanged,  // all of it, when anything looks different from the last paint
    kChangedParts,    // only the parts that look different, its own pixels kept
  };
  // Draws the tree over an output of `w` x `h` pixels as `redraw` says; returns the
  // rectangles drawn (a few, or the whole output), none when nothing changed.
  const std::vector<SDL_Rect>& drawChanges(const platform::Clip& clip, const Transform& parent,
                                           platform::Color background, int w, int h,
                                           Redraw redraw);
  // Ends one paint of the textures' life count.
  void endPaint();
  void resetTextures() {
    heldValid_ = false;
    textsValid_ = false;
    textures_.clear();
    setTexts_.clear();
    if (stripe_) SDL_DestroyTexture(stripe_);
    stripe_ = nullptr;
    forgetStretchedParts();
    underlays_.clear();
    stripeWidth_ = 0;
  }
  TextureCache& textures() { return textures_; }
  // The changed areas whose still part was copied back from an earlier paint.
  long areasCopiedBack() const { return copiedBack_; }

 private:
  // What one look took from the textures when it was drawn: its picture, its
  // text (whole and shrunk) and the size of its font.
  struct Held {
    std::array<const void*, 3> pictures{};
    int fontSize = 0;
  };
  // One look of the tree, in drawing order, with the pixel area it may touch.
  struct Item {
    const platform::Clip* clip;
    const platform::Look* look;
    Transform at;
    SDL_Rect area;   // the box, rounded outwards; empty for a text without a box
    SDL_Rect filled;  // for a fill, the pixels it covers
    SDL_Rect solid;   // for an opaque fill, the pixels it surely covers (rounded inwards)
    bool opaque;
    std::uint64_t signature = 0;  // what it shows and where
    // The parts of the fill still seen, when boxes drawn after it cover some of it.
    std::uint32_t firstPiece = 0, pieceCount = 0;
    bool cut = false;
    Held held{};
  };
  void collect(const platform::Clip& clip, const Transform& parent);
  static std::uint64_t signatureOf(const Item& item);
  // The signatures of all items in drawing order, as one.
  std::uint64_t orderedSignature() const;
  // Marks the items wholly under the opaque boxes drawn after them.
  void cull();
  // True when the boxes drawn after item `i` hide all of `area`; else leaves what is
  // seen of it in pieces_.
  bool coveredFrom(std::size_t i, const SDL_Rect& area);
  bool coversOutput(int w, int h) const;
  void clearTo(platform::Color background, int w, int h);
  // Draws items `from` to `to` (in drawing order) where they fall in `clip`, all of
  // the output when null.
  void drawItems(const SDL_Rect* clip, std::size_t from = 0, std::size_t to = SIZE_MAX);
  // Draws a changed area of the output; what lies under its first change is copied
  // back from an earlier paint when one drew the same there.
  void drawArea(const SDL_Rect& area, platform::Color background, int w, int h);
  // The first item drawn in `area` that changed since the last paint (the count of
  // items when none did), and what the items drawn there before it show, mixed
  // into `under`.
  std::size_t firstChangeIn(const SDL_Rect& area, std::uint64_t& under) const;
  // Notes this paint's items for the next one to compare with.
  void recordItems();
  // What differs between this paint's items and the last paint's, as a few
  // rectangles in rects_; false when only a whole repaint will do (a changed text
  // without a box to bound it, items drawn in another order).
  bool changedAreas(int w, int h);
  // Makes sure the textures of the items this paint did not draw are kept: they
  // are still on screen. An item that looks as it did is kept by what it held
  // last paint, without setting its text or naming its picture again.
  void keepUndrawn();
  // Notes what each item shown by this paint holds, for the next paint to keep.
  void recordHeld();
  const Held* heldLastPaint(std::uint64_t signature) const;
  // Draws the item (or with `copy` false, only makes sure its textures are there),
  // noting what it holds.
  void drawLook(Item& item, bool copy = true);
  // True when the look's own picture, drawn over its fill, leaves none of the fill to see.
  static bool hidesItsFill(const Picture& picture, const SDL_FRect& box, const SDL_Rect& pixels,
                           Uint8 alpha);
  // A decoded picture stretched to the box `pixels`, where the output and the clip show it.
  void drawStretched(const Picture& picture, const SDL_Rect& pixels, double alpha);
  // The same part of the same picture stretched by an earlier paint, or made now and
  // kept; null when the part is too big to keep.
  SDL_Texture* stretchedPart(const Picture& picture, const SDL_Rect& pixels, const SDL_Rect& area);
  void forgetStretchedParts();
  void drawOutline(const SDL_FRect& box, const Transform& at);
  void drawText(std::string_view text, Item& item, bool copy);
  // The draw colour; `narrow` for a fill of which only a narrow part is drawn.
  void setColor(platform::Color color, double alpha, bool narrow = false);
  // Fills drawn over fewer pixels across than this are blended (see setColor).
  static constexpr int kNarrowFill = 128;
  bool drawnNarrow(const SDL_FRect& box) const;

  SDL_Renderer* renderer_;
  TextureCache textures_;
  Underlays underlays_;
  long copiedBack_ = 0;
  // Kept between paints for their capacity: a paint allocates nothing when nothing new shows.
  std::vector<Item> items_;
  std::vector<char> hidden_;
  std::vector<std::size_t> occluders_;
  std::vector<SDL_Rect> pieces_, cut_;
  std::vector<SDL_Rect> seen_;  // the pieces of the fills that are cut
  SetTexts<SetText> setTexts_;
  // The last drawn items, (signature, area), sorted by signature, and their
  // signatures in drawing order.
  std::vector<std::pair<std::uint64_t, SDL_Rect>> drawn_, drawing_;
  std::vector<std::uint64_t> drawnOrder_, drawingOrder_, unmatched_;
  std::uint64_t drawnSignature_ = 0;
  bool drawnValid_ = false;
  bool standInsDrawn_ = false;
  // Where decoded pictures are stretched into, a few rows at a time.
  SDL_Texture* stripe_ = nullptr;
  int stripeWidth_ = 0;
  // Small parts of decoded pictures as stretched for recent paints: a still picture
  // under something that moves (a background under a blinking button) is stretched
  // once, not at every paint. Good while the textures forget nothing.
  struct StretchedPart {
    const SDL_Surface* source;
    int w, h;
    SDL_Rect area;
    SDL_Texture* texture;
    unsigned long lastUsed;
  };
  std::vector<StretchedPart> stretched_;
  // The texts each paint drew, by clip and look: a text whose size changes from
  // paint to paint (a zoom) is drawn scaled from the texture it last had at a size
  // that held still, and set again only once its size holds still too.
  struct DrawnText {
    const platform::Clip* clip;
    const platform::Look* look;
    std::string text;
    int askedSize;            // the pixel size the paint asked for
    SDL_FRect box;            // where its box stood when the texture was set
    SDL_Rect where;           // and where the texture was drawn then
    const void* held;
    SDL_Texture* texture;
  };
  std::vector<DrawnText> textsDrawn_, textsDrawing_;
  bool textsValid_ = false, textStandIns_ = false;
  const DrawnText* textDrawnLastPaint(const platform::Clip* clip, const platform::Look* look) const;
  // Draws a moving text from its last still texture; false when there is none to use.
  bool drawTextStandIn(std::string_view text, const Item& item, int askedSize, const SDL_FRect& box);
  void endTextPaint();
  unsigned long stretchedForgotten_ = 0, stretchPaint_ = 0;
  // Which items the paint under way has drawn, and the rectangles it draws.
  std::vector<char> painted_;
  std::vector<SDL_Rect> rects_;
  // The part of the output being drawn, null for all of it.
  const SDL_Rect* area_ = nullptr;
  // What the items of the last paint held, by signature, and whether it can be
  // trusted: the textures forgot nothing during that paint nor since.
  std::vector<std::pair<std::uint64_t, Held>> held_, holding_;
  bool heldValid_ = false;
  unsigned long forgottenAtStart_ = 0, forgottenAtEnd_ = 0;
};

}  // namespace app
