#pragma once
// How a caption is set: broken into lines at spaces only (a word is never split),
// measured with the font it is drawn with. The painter draws what this sets, and
// the layout check judges the same lines, so what passes the check is what shows.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Scene.h"

namespace app {

// The one typeface of the game, bold.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Inner margin of left- and right-aligned text, in stage units.
inline constexpr double kTextMargin = 4;
// Width of a box's outline, in stage units.
inline constexpr double kLineWidth = 2;
// Room a text keeps from each side of a box drawn with an outline: the line and
// one unit of air, so that no letter touches the border.
inline constexpr double kBorderClearance = kLineWidth + 1;

// Open fonts, one per pixel size. Each holds the glyphs it has drawn, so a clip
// whose scale is animated would leave one behind for every size it passed through:
// fonts unused for a while are closed, and only a few are kept open at once.
class FontShelf {
 public:
  explicit FontShelf(std::string fontFile = kFontFile) : fontFile_(std::move(fontFile)) {}
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;
  // Null when the font file cannot be read (said once on standard error).
  TTF_Font* font(int pixelSize);
  // Ends one paint: closes the fonts no recent paint used.
  void endPaint();
  std::size_t openCount() const { return fonts_.size(); }

 private:
  struct Open {
    TTF_Font* font = nullptr;
    unsigned long lastUsed = 0;
  };
  std::string fontFile_;
  bool missing_ = false;
  std::map<int, Open> fonts_;
  unsigned long paint_ = 0;
};

struct TextBlock {
  std::vector<std::string> lines;
  int width = 0;   // of the widest line, in pixels
  int height = 0;  // of all lines
  bool wordTooWide = false;  // some word alone is wider than the wrap width
};

// `text` set in `font`, broken at spaces to lines no wider than `wrapWidth`
// pixels where the words allow (0: only at line breaks).
TextBlock setText(TTF_Font* font, std::string_view text, int wrapWidth);

// The texts of looks already set, by where their text lives (the scenes' own
// strings, which outlive any paint), size and wrap width: a repaint sets no text
// again, nor builds the name of its texture. Emptied when it grows large (a
// zoom sets its captions at a new size every frame).
template <typename Value>
class SetTexts {
 public:
  struct Key {
    const void* look;
    const char* data;
    std::size_t size;
    int pixelSize, wrap;
    bool operator==(const Key&) const = default;
  };
  Value* find(const Key& key) {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  Value& add(const Key& key, Value value) {
    if (map_.size() >= 4096) map_.clear();
    return map_[key] = std::move(value);
  }
  void clear() { map_.clear(); }

 private:
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<const void*>()(k.look) ^ (std::hash<const void*>()(k.data) << 1);
      return h ^ (k.size * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(k.pixelSize) << 20) ^
             (static_cast<std::size_t>(k.wrap) << 40);
    }
  };
  std::unordered_map<Key, Value, Hash> map_;
};

// The lines joined with line breaks, as the wrapping renderer draws them.
std::string joinedLines(const TextBlock& block);

// The pixel size a look's text is drawn at under a scale: that of the narrower axis.
int fontPixelSize(const platform::Look& look, double scaleX, double scaleY);

// The largest font size drawn: a huge scale must not make huge surfaces.
inline constexpr int kLargestFont = 400;

}  // namespace app
