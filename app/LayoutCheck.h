#pragma once
// Judges what a display tree puts on the stage, measured with the fonts the
// window draws with: a text breaks only between words and fits its box (clear of
// a drawn border), whatever is shown lies within the stage (or wholly off it,
// parked), and no text runs over another drawn box it does not stand on.

#include <string>
#include <vector>

#include "app/ClipDrawer.h"
#include "platform/Clip.h"

namespace app {

// One drawn look of the tree, in stage units.
struct DrawnLook {
  const platform::Clip* clip = nullptr;
  std::string path;
  const platform::Look* look = nullptr;
  std::optional<platform::Rect> box;
  std::string text;
  PlacedText placed;  // where the text stands, when there is one
  platform::Rect ink;  // the text's rectangle
  double alpha = 1;    // with its parents'
};

// Every shown look below and including `root`, back to front, as drawn under `base`.
std::vector<DrawnLook> drawnLooks(FontShelf& fonts, const platform::Clip& root,
                                  const Transform& base = {});

// What is wrong with one drawn text: empty when it breaks between words only and
// fits its box.
std::string textProblem(const DrawnLook& drawn);

// Problems of a whole screen: every text, the stage's edges and overprints.
std::vector<std::string> screenProblems(FontShelf& fonts, const platform::Clip& root,
                                        const platform::StageInfo& stage);

// Problems of the texts alone (a class drawn by itself has no stage around it).
std::vector<std::string> textProblems(FontShelf& fonts, const platform::Clip& root);

}  // namespace app
