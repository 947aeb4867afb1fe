/*
 * Reads the class names from each scene file, makes one cell for each frame of each class the
 * platform knows, and lays the cells out in a grid on an off-screen sheet. Each cell gets a fresh
 * clip, stopped on its frame, measured, then scaled and centred to fit. One platform serves all
 * the sheets, while each sheet has its own drawing surface. A sheet that fails does not stop the
 * ones after it, but makes the overall result false.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/LayoutCheck.h"
#include "app/Snapshot.h"
#include "platform/Platform.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// One cell: the drawing area and the caption strip under it, in pixels.
constexpr int kCellW = 200, kCellH = 120, kCaptionH = 18, kColumns = 8, kGap = 6;
constexpr platform::Color kSheetColor{40, 44, 52, 255};
constexpr platform::Color kCellColor{16, 24, 32, 255};

struct Cell {
  std::string className;
  int frame = 1;
};

// Parsing is told not to throw, so a missing or malformed file gives a value that is not an
// object, and the list comes back empty.
std::vector<std::string> classesOf(const fs::path& sceneFile) {
  std::ifstream in(sceneFile);
  auto doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  if (doc.is_object() && doc.contains("classes") && doc["classes"].is_object())
    for (const auto& [name, value] : doc["classes"].items()) names.push_back(name);
  return names;
}

// The stage rectangle all of a clip's drawn looks cover, at least one unit.
platform::Rect boundsOf(FontShelf& fonts, const platform::Clip& clip) {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  bool any = false;
  for (const auto& d : drawnLooks(fonts, clip)) {
    for (const platform::Rect* r : {d.box ? &*d.box : nullptr, d.text.empty() ? nullptr : &d.ink}) {
      if (!r) continue;
      // The first rectangle replaces the starting values, so the origin is not pulled into the
      // bounds of a clip drawn far from it. With nothing drawn, the result is a 1 by 1 rectangle
      // at the origin.
      if (!any) x0 = r->x, y0 = r->y, x1 = r->x + r->w, y1 = r->y + r->h;
      x0 = std::min(x0, r->x), y0 = std::min(y0, r->y);
      x1 = std::max(x1, r->x + r->w), y1 = std::max(y1, r->y + r->h);
      any = true;
    }
  }
  return {x0, y0, std::max(1.0, x1 - x0), std::max(1.0, y1 - y0)};
}

void drawCaption(Snapshot& sheet, const std::string& text, int x, int y) {
  platform::Look look;
  look.box = platform::Rect{0, 0, kCellW, kCaptionH};
  look.text = text;
  look.textSize = 11;
  look.align = "left";
  look.textColor = {220, 226, 236, 255};
  Transform at;
  at.ox = x;
  at.oy = y;
  PlacedText placed = placeText(sheet.drawer().textures().fonts(), text, look, at);
  Picture picture = sheet.drawer().textures().text(placed.block, placed.pixelSize,
                                                   look.textColor, look.align);
  if (!picture.texture) return;
  SDL_FRect where{placed.where.x, placed.where.y, placed.where.w, placed.where.h};
  SDL_RenderCopyF(sheet.renderer(), picture.texture, nullptr, &where);
}

void drawCell(Snapshot& sheet, platform::Platform& platform, const Cell& cell, int x, int y) {
  SDL_Rect area{x, y, kCellW, kCellH};
  SDL_SetRenderDrawColor(sheet.renderer(), kCellColor.r, kCellColor.g, kCellColor.b, 255);
  SDL_RenderFillRect(sheet.renderer(), &area);
  auto clip = platform.create(cell.className);
  clip->gotoAndStop(cell.frame);
  platform::Rect b = boundsOf(sheet.drawer().textures().fonts(), *clip);
  // Small clips grow at most twofold, and 4 pixels stay free on each side. Bounds of 400 by 56
  // give min(2, 192/400, 112/56) = 0.48.
  double scale = std::min({2.0, (kCellW - 8) / b.w, (kCellH - 8) / b.h});
  Transform at;
  at.sx = at.sy = scale;
  // Subtracting the scaled corner of the bounds centres what is drawn, wherever the clip's own
  // origin lies.
  at.ox = x + (kCellW - b.w * scale) / 2 - b.x * scale;
  at.oy = y + (kCellH - b.h * scale) / 2 - b.y * scale;
  SDL_RenderSetClipRect(sheet.renderer(), &area);
  sheet.drawer().draw(*clip, at);
  // Lifted before the caption is drawn, since the caption lies below the clipped area.
  SDL_RenderSetClipRect(sheet.renderer(), nullptr);
  std::string label = clip->currentLabel();
  drawCaption(sheet, cell.className + " " + std::to_string(cell.frame) +
                         (label.empty() ? "" : " " + label),
              x, y + kCellH);
}

bool writeSheet(platform::Platform& platform, const std::string& assetFolder,
                const fs::path& sceneFile, const fs::path& out) {
  std::vector<Cell> cells;
  for (const auto& name : classesOf(sceneFile)) {
    if (name == "GameRoot") continue;
    // A class the platform does not find adds no cells.
    const auto* def = platform.scenes.find(name);
    for (int f = 1; def && f <= def->frames; ++f) cells.push_back({name, f});
  }
  // Rounds up: 9 cells need (9 + 7) / 8 = 2 rows. An empty list still gets one row, so the sheet
  // has a valid height.
  int rows = std::max<int>(1, (static_cast<int>(cells.size()) + kColumns - 1) / kColumns);
  int w = kColumns * (kCellW + kGap) + kGap, h = rows * (kCellH + kCaptionH + kGap) + kGap;
  Snapshot sheet(w, h, assetFolder);
  if (!sheet.ok()) return false;
  sheet.clear(kSheetColor);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    drawCell(sheet, platform, cells[i], kGap + col * (kCellW + kGap),
             kGap + row * (kCellH + kCaptionH + kGap));
  }
  sheet.drawer().endPaint();
  return sheet.savePng(out.string());
}

}  // namespace

bool writeGallery(const std::string& assetFolder, const std::string& outFolder) {
  std::error_code ec;
  fs::create_directories(outFolder, ec);
  fs::path data = fs::temp_directory_path() / ("aa-gallery-" + std::to_string(::getpid()));
  platform::PlatformOptions options;
  options.assetFolder = assetFolder;
  options.dataFolder = data;
  bool ok = true;
  {
    // The inner block destroys the platform before its data folder is removed below.
    platform::Platform platform(options);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(assetFolder) / "scenes", ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the output order the same between runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      fs::path out = fs::path(outFolder) / (file.stem().string() + ".png");
      bool written = writeSheet(platform, assetFolder, file, out);
      std::cout << (written ? "wrote " : "FAILED ") << out.string() << '\n';
      ok = ok && written;
    }
  }
  fs::remove_all(data, ec);
  return ok;
}

}  // namespace app
