#pragma once
// Draws the display tree straight into the window at the window's resolution:
// the stage fills the window exactly (aspect ratio not kept, top left at top
// left), each clip scaled by window size over stage size, so texts and pictures
// are made at the size they are seen at. Paints only when something visible, or
// the window's size, has changed; drawing in software, it draws and shows only
// the parts of the window that changed (a countdown's digits, a pulsing marker).

#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/ClipDrawer.h"
#include "platform/Platform.h"

namespace app {

class StagePainter {
 public:
  // `window` is the renderer's window, or null to always show the whole output.
  StagePainter(SDL_Window* window, SDL_Renderer* renderer, const platform::Platform& platform,
               const std::string& fontFile, const std::string& assetFolder);
  StagePainter(const StagePainter&) = delete;
  StagePainter& operator=(const StagePainter&) = delete;

  // Paints when the tree looks different from the last paint, or when asked to.
  void paintIfChanged();
  // Paints now, whatever changed (benchmarks, screenshots).
  void paint();
  // The window's contents were lost or resized: paint again at the next chance.
  void invalidate() { dirty_ = true; }
  // The render targets were reset: every texture must be made again.
  void resetTextures();
  // Paints so far, and how many of them drew only a part of the window.
  long paints() const { return paints_; }
  long partialPaints() const { return partial_; }

 private:
  void paint(ClipDrawer::Redraw redraw);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  // A software renderer draws into the window's own surface, which keeps its
  // pixels between paints: a part of it can be drawn again and shown alone.
  bool partialPaints_ = false;
  const platform::Platform& platform_;
  ClipDrawer drawer_;
  bool dirty_ = true;
  long paints_ = 0, partial_ = 0;
};

// Stage units to the pixels of an output of `w` x `h`.
Transform stageToOutput(const platform::StageInfo& stage, int w, int h);

}  // namespace app
