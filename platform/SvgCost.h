#pragma once
// What rasterizing a picture will cost, judged from its markup before anything
// draws it. The rasterizer's work grows with the shapes it paints, the points of
// their outlines and the area each one covers, and a coordinate, a scale or a
// stroke far larger than the picture multiplies all three: a file well under its
// size cap can hold the window still for many seconds. A picture over any bound
// is refused, as a damaged one is.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using SvgAttributes = std::map<std::string, std::string, std::less<>>;

// One element as met in the document, with how many elements stand open around it.
struct SvgElement {
  std::string tag;
  SvgAttributes attributes;
  std::size_t depth = 0;
};

// The document read for what it costs: its elements in order, the text of its
// style sheets, and a nested picture (one that would replace the view of its root).
struct SvgMarkup {
  std::vector<SvgElement> elements;
  std::string styleSheets;
  bool nestedRoot = false;
};

struct SvgCost {
  std::size_t elements = 0;
  std::size_t pathNumbers = 0;  // numbers in the outlines of paths, polygons and polylines
  double reach = 0;       // farthest any shape lies from the middle of the view, in view sides
  double stroke = 0;      // widest stroke, in view sides
  double cover = 0;       // area the shapes paint, fill and stroke each, in whole views
  double dashes = 0;      // dashes the dashed strokes are cut into
  double curveLines = 0;  // lines the curves are cut into, drawn at the largest size, about
  bool nestedRoot = false;
};

// What one picture may cost, about four times what the largest real drawing
// costs in each: 229 elements, 911 numbers in outlines, shapes 2.2 view sides
// from its middle, strokes 0.16 of a side, 11 views painted, 3,954 lines of
// curves, no dashes. Every button of a screen drawn at these bounds still draws
// in well under a second.
namespace caps {
inline constexpr std::size_t kSvgElements = 1024;
inline constexpr std::size_t kSvgPathNumbers = 4096;
inline constexpr double kSvgReach = 8;
inline constexpr double kSvgStroke = 1;
inline constexpr double kSvgCover = 48;
inline constexpr double kSvgDashes = 1024;
inline constexpr double kSvgCurveLines = 16384;
}  // namespace caps

SvgCost svgCost(const SvgMarkup& markup);
// Empty when the cost is within every bound; else which one it exceeds, in a few words.
std::string svgCostProblem(const SvgCost& cost);

}  // namespace platform
