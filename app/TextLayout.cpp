#include "app/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace app {

namespace {

int widthOf(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// One paragraph (no line breaks) filled greedily into lines.
void setParagraph(TTF_Font* font, std::string_view paragraph, int wrapWidth, TextBlock& block) {
  std::string line;
  for (std::string_view word : split(paragraph, ' ')) {
    if (word.empty()) continue;
    std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
    if (wrapWidth > 0 && !line.empty() && widthOf(font, candidate) > wrapWidth) {
      block.lines.push_back(line);
      line = std::string(word);
    } else {
      line = candidate;
    }
    if (wrapWidth > 0 && widthOf(font, std::string(word)) > wrapWidth) block.wordTooWide = true;
  }
  block.lines.push_back(line);
}

}  // namespace

// A font unused by this many paints in a row is closed; at most this many stay open.
constexpr unsigned long kKeepFontPaints = 30;
constexpr std::size_t kMostFonts = 16;

FontShelf::~FontShelf() {
  for (auto& [size, open] : fonts_) TTF_CloseFont(open.font);
}

void FontShelf::endPaint() {
  ++paint_;
  std::erase_if(fonts_, [&](auto& item) {
    bool stale = paint_ - item.second.lastUsed > kKeepFontPaints;
    if (stale) TTF_CloseFont(item.second.font);
    return stale;
  });
  while (fonts_.size() > kMostFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    // The fonts of the paint just made stay: the next one very likely needs them.
    if (oldest->second.lastUsed + 1 >= paint_) break;
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
}

TTF_Font* FontShelf::font(int pixelSize) {
  if (missing_ || pixelSize < 1) return nullptr;
  pixelSize = std::min(pixelSize, kLargestFont);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    it->second.lastUsed = paint_;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    std::cerr << "No font for the texts (" << fontFile_ << "): " << TTF_GetError() << '\n';
    missing_ = true;
    return nullptr;
  }
  // Outlines as drawn, smoothed: letters keep their strokes at every size.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[pixelSize] = {font, paint_};
  return font;
}

TextBlock setText(TTF_Font* font, std::string_view text, int wrapWidth) {
  TextBlock block;
  if (!font || text.empty()) return block;
  for (std::string_view paragraph : split(text, '\n')) setParagraph(font, paragraph, wrapWidth, block);
  for (const auto& line : block.lines) block.width = std::max(block.width, widthOf(font, line));
  int lines = static_cast<int>(block.lines.size());
  block.height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
  return block;
}

std::string joinedLines(const TextBlock& block) {
  std::string out;
  for (const auto& line : block.lines) {
    if (!out.empty()) out += '\n';
    out += line.empty() ? " " : line;
  }
  return out;
}

int fontPixelSize(const platform::Look& look, double scaleX, double scaleY) {
  // Letters keep their shape when the stage is stretched: the narrower axis sets
  // the size, so that every text of a box shrinks alike instead of each one on
  // its own to fit its width.
  double scale = std::min(std::abs(scaleX), std::abs(scaleY));
  return std::min(kLargestFont, static_cast<int>(std::lround(look.textSize * scale)));
}

}  // namespace app
