#pragma once
// Judges what a display tree puts on the stage, measured with the fonts the
// window draws with: a text breaks only between words, fits its box (clear of a
// drawn border) and the plate its picture draws, is set no smaller than a child
// reads and stands out from what is drawn behind its letters, whatever is shown
// lies within the stage (or wholly off it, parked), and no text runs over another
// drawn box it does not stand on.

#include <optional>
#include <string>
#include <vector>

#include "app/ClipDrawer.h"
#include "app/Snapshot.h"
#include "platform/Clip.h"

namespace app {

// The smallest text a child reads, in pixels at the stage's own size.
inline constexpr double kSmallestText = 14;

// The least contrast a text keeps against what lies behind its letters.
inline constexpr double kLeastTextContrast = 4.5;

// The face of a plate a picture draws (a button's raised face inside its ink
// line), in stage units, with its corner radius. A picture names it on its root
// element as data-plate="x y w h r", in the units of its viewBox.
struct Plate {
  platform::Rect face;
  double radius = 0;
};

// The plate the picture file declares, mapped onto `box`; none when it declares none.
std::optional<Plate> plateOf(const std::string& pictureFile, const platform::Rect& box);

// One drawn look of the tree, in stage units.
struct DrawnLook {
  const platform::Clip* clip = nullptr;
  std::string path;
  const platform::Look* look = nullptr;
  std::optional<platform::Rect> box;
  std::optional<platform::Rect> textArea;  // where its text is set: the box or part of it
  std::string text;
  PlacedText placed;  // where the text stands, when there is one
  platform::Rect ink;  // the text's rectangle
  platform::Rect letters;  // where its letters' ink lies, inside `ink`
  std::optional<Plate> plate;  // of its picture, when it declares one
  double alpha = 1;    // with its parents'
};

// Every shown look below and including `root`, back to front, as drawn under `base`;
// pictures are read from `assetFolder` for their plates (none when it is empty).
std::vector<DrawnLook> drawnLooks(FontShelf& fonts, const platform::Clip& root,
                                  const Transform& base = {}, const std::string& assetFolder = {});

// What is wrong with one drawn text: empty when it breaks between words only,
// fits its box and its plate and is large enough to read.
std::string textProblem(const DrawnLook& drawn);

// Problems of a whole screen: every text, the stage's edges and overprints.
std::vector<std::string> screenProblems(FontShelf& fonts, const platform::Clip& root,
                                        const platform::StageInfo& stage,
                                        const std::string& assetFolder);

// Problems of the texts alone (a class drawn by itself has no stage around it).
std::vector<std::string> textProblems(FontShelf& fonts, const platform::Clip& root,
                                      const std::string& assetFolder);

// How far apart two colours stand for a reader, from 1 (the same) to 21 (black on white).
double contrastRatio(const platform::Color& a, const platform::Color& b);

// The colour behind a drawn text's letters in `shot`, a picture of the stage at
// `scale` pixels per stage unit: the commonest colour there unlike the text's own
// (the text's own when there is no other).
platform::Color colourBehind(const Snapshot& shot, double scale, const DrawnLook& text);

// Every seen text of a screen that reads under kLeastTextContrast against what
// lies behind it, with the contrast it has.
std::vector<std::string> contrastProblems(FontShelf& fonts, const platform::Clip& root,
                                          const platform::StageInfo& stage,
                                          const std::string& assetFolder);

}  // namespace app
