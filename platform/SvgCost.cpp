#include "platform/SvgCost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>

namespace platform {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
// The most pixels a picture's side is drawn with, about: the stage on a large screen.
constexpr double kLargestDrawn = 2048;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool startsNumber(char c) {
  return isDigit(c) || c == '-' || c == '+' || c == '.';
}
bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// Reads numbers and single letters the way the rasterizer's own parser does, so
// that the outline measured here is the one it draws: "1190" is one number, not
// two flags and a coordinate.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : s_(text) {}

  bool atEnd() {
    while (at_ < s_.size() && isSeparator(s_[at_])) ++at_;
    return at_ >= s_.size();
  }
  bool atNumber() { return !atEnd() && startsNumber(s_[at_]); }
  char letter() { return s_[at_++]; }

  double number() {
    std::size_t from = at_;
    if (s_[at_] == '-' || s_[at_] == '+') ++at_;
    skipDigits();
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      skipDigits();
    }
    // An exponent, unless the letter starts a unit (em, ex).
    if (at_ + 1 < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E') && s_[at_ + 1] != 'm' &&
        s_[at_ + 1] != 'x') {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '-' || s_[at_] == '+')) ++at_;
      skipDigits();
    }
    std::string token(s_.substr(from, at_ - from));
    double v = std::strtod(token.c_str(), nullptr);
    return std::isnan(v) ? kInfinite : v;
  }
  // What follows the last number up to the next separator: its unit, if any.
  std::string_view unit() {
    std::size_t from = at_;
    while (at_ < s_.size() && !isSeparator(s_[at_]) && !startsNumber(s_[at_])) ++at_;
    return s_.substr(from, at_ - from);
  }

 private:
  void skipDigits() {
    while (at_ < s_.size() && isDigit(s_[at_])) ++at_;
  }
  std::string_view s_;
  std::size_t at_ = 0;
};

// Every number in `text`, whatever stands between them.
std::vector<double> numbersIn(std::string_view text) {
  std::vector<double> out;
  Tokens tokens(text);
  while (!tokens.atEnd()) {
    if (tokens.atNumber())
      out.push_back(tokens.number());
    else
      tokens.letter();
  }
  return out;
}

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Affine operator*(const Affine& m, const Affine& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// How much longer the transform makes a line, within half as much again.
double stretch(const Affine& m) {
  return std::max(std::abs(m.a) + std::abs(m.c), std::abs(m.b) + std::abs(m.d));
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

Affine transformStep(std::string_view name, const std::vector<double>& v) {
  auto at = [&](std::size_t i, double otherwise) { return i < v.size() ? v[i] : otherwise; };
  if (name == "matrix")
    return v.size() == 6 ? Affine{v[0], v[1], v[2], v[3], v[4], v[5]} : Affine{};
  if (name == "translate") return {1, 0, 0, 1, at(0, 0), at(1, 0)};
  if (name == "scale") return {at(0, 1), 0, 0, at(1, at(0, 1)), 0, 0};
  if (name == "skewX") return {1, 0, std::tan(radians(at(0, 0))), 1, 0, 0};
  if (name == "skewY") return {1, std::tan(radians(at(0, 0))), 0, 1, 0, 0};
  // rotate(angle [cx cy]): about the point, when one is given.
  double cs = std::cos(radians(at(0, 0))), sn = std::sin(radians(at(0, 0)));
  double cx = at(1, 0), cy = at(2, 0);
  return Affine{1, 0, 0, 1, cx, cy} * Affine{cs, sn, -sn, cs, 0, 0} * Affine{1, 0, 0, 1, -cx, -cy};
}

// A transform list read as the rasterizer reads one: each known name found
// anywhere, with the numbers between the brackets after it.
Affine transformOf(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kNames = {"matrix", "translate", "scale",
                                                             "rotate", "skewX",     "skewY"};
  Affine m;
  std::size_t at = 0;
  while (at < text.size()) {
    auto name = std::find_if(kNames.begin(), kNames.end(),
                             [&](std::string_view n) { return text.substr(at, n.size()) == n; });
    if (name == kNames.end()) {
      ++at;
      continue;
    }
    std::size_t open = text.find('(', at), close = text.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) break;
    m = m * transformStep(*name, numbersIn(text.substr(open + 1, close - open - 1)));
    at = close + 1;
  }
  return m;
}

struct Box {
  double x0 = kInfinite, y0 = kInfinite, x1 = -kInfinite, y1 = -kInfinite;
  void add(double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
    // A number too large to hold still makes the box endless, never empty.
    if (!std::isfinite(x) || !std::isfinite(y))
      *this = {-kInfinite, -kInfinite, kInfinite, kInfinite};
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
  Box grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Box through(const Affine& m) const {
    Box out;
    for (double x : {x0, x1})
      for (double y : {y0, y1}) out.add(m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f);
    return out;
  }
};

// The box a shape's outline lies in (control points included), how long the
// outline is at most, and how finely its curves are cut into lines: a curve is
// drawn as short lines, more of them the larger it is drawn, as the square root
// of its size.
struct Outline {
  Box box;
  double length = 0;
  std::size_t numbers = 0;
  double curveRoots = 0;  // the sum of the square roots of the curves' sizes
  void curve(double size) { curveRoots += std::sqrt(std::abs(size)); }
};

// A circle, an ellipse or a rounded corner is drawn as four curves.
constexpr double kCurvesInARound = 4;

// A path's outline, walked command by command with the point it stands at.
class PathWalk {
 public:
  explicit PathWalk(std::size_t numberBudget) : budget_(numberBudget) {}

  Outline walk(std::string_view d) {
    Tokens tokens(d);
    char command = 0;
    std::vector<double> args;
    while (!tokens.atEnd() && out_.numbers <= budget_) {
      if (!tokens.atNumber()) {
        command = tokens.letter();
        args.clear();
        if (command == 'Z' || command == 'z') to(startX_, startY_);
        continue;
      }
      args.push_back(tokens.number());
      ++out_.numbers;
      if (command && args.size() == argsOf(command)) {
        apply(command, args);
        args.clear();
        if (command == 'M') command = 'L';
        if (command == 'm') command = 'l';
      }
    }
    return out_;
  }

 private:
  static std::size_t argsOf(char command) {
    switch (command) {
      case 'M':
      case 'm':
      case 'L':
      case 'l':
      case 'T':
      case 't':
        return 2;
      case 'H':
      case 'h':
      case 'V':
      case 'v':
        return 1;
      case 'C':
      case 'c':
        return 6;
      case 'S':
      case 's':
      case 'Q':
      case 'q':
        return 4;
      case 'A':
      case 'a':
        return 7;
      default:
        return std::numeric_limits<std::size_t>::max();  // draws nothing
    }
  }

  void moveTo(double x, double y) {
    x_ = x, y_ = y;
    out_.box.add(x, y);
  }
  void to(double x, double y) {
    if (out_.box.empty()) out_.box.add(x_, y_);
    out_.length += std::hypot(x - x_, y - y_);
    x_ = x, y_ = y;
    out_.box.add(x, y);
  }
  // The control points of a curve: its outline lies inside them.
  void via(double x, double y) {
    to(x, y);
    lastControlX_ = x, lastControlY_ = y;
  }

  void apply(char command, const std::vector<double>& a) {
    bool relative = command >= 'a';
    double ox = relative ? x_ : 0, oy = relative ? y_ : 0;
    double fromX = x_, fromY = y_;
    double reflectedX = 2 * x_ - lastControlX_, reflectedY = 2 * y_ - lastControlY_;
    lastControlX_ = x_, lastControlY_ = y_;
    switch (command | 0x20) {
      case 'm':
        moveTo(ox + a[0], oy + a[1]);
        startX_ = x_, startY_ = y_;
        lastControlX_ = x_, lastControlY_ = y_;
        return;
      case 'l':
        to(ox + a[0], oy + a[1]);
        break;
      case 'h':
        to(ox + a[0], y_);
        break;
      case 'v':
        to(x_, oy + a[0]);
        break;
      case 'c':
        curveFrom(fromX, fromY, {ox + a[0], oy + a[1], ox + a[2], oy + a[3], ox + a[4], oy + a[5]});
        via(ox + a[0], oy + a[1]);
        via(ox + a[2], oy + a[3]);
        to(ox + a[4], oy + a[5]);
        return;
      case 's':
        curveFrom(fromX, fromY,
                  {reflectedX, reflectedY, ox + a[0], oy + a[1], ox + a[2], oy + a[3]});
        via(reflectedX, reflectedY);
        via(ox + a[0], oy + a[1]);
        to(ox + a[2], oy + a[3]);
        return;
      case 'q':
        curveFrom(fromX, fromY, {ox + a[0], oy + a[1], ox + a[2], oy + a[3]});
        via(ox + a[0], oy + a[1]);
        to(ox + a[2], oy + a[3]);
        return;
      case 't':
        curveFrom(fromX, fromY, {reflectedX, reflectedY, ox + a[0], oy + a[1]});
        via(reflectedX, reflectedY);
        to(ox + a[0], oy + a[1]);
        return;
      case 'a':
        arc(fromX, fromY, a[0], a[1], ox + a[5], oy + a[6]);
        break;
    }
    lastControlX_ = x_, lastControlY_ = y_;
  }

  // Whatever its flags, an arc keeps within twice its largest radius of where it
  // starts, its radii grown as needed to reach its end.
  void arc(double fromX, double fromY, double rx, double ry, double x, double y) {
    double reach = 2 * std::max({std::abs(rx), std::abs(ry), std::hypot(x - fromX, y - fromY) / 2});
    to(x, y);
    out_.box.add(fromX - reach, fromY - reach);
    out_.box.add(fromX + reach, fromY + reach);
    out_.length += std::numbers::pi * reach;
    for (int i = 0; i < kCurvesInARound; ++i) out_.curve(reach);
  }

  // A curve is as large as its farthest point from where it starts.
  void curveFrom(double x, double y, std::initializer_list<double> points) {
    double size = 0;
    for (auto p = points.begin(); p != points.end(); p += 2)
      size = std::max({size, std::abs(p[0] - x), std::abs(p[1] - y)});
    out_.curve(size);
  }

  std::size_t budget_;
  Outline out_;
  double x_ = 0, y_ = 0, startX_ = 0, startY_ = 0, lastControlX_ = 0, lastControlY_ = 0;
};

// What a shape element inherits from the elements around it.
struct Paint {
  Affine transform;
  double strokeWidth = 1;
  double miterLimit = 4;
  double dashPeriod = 0;  // 0: not dashed
};

// Where the picture shows and how large its side is, in the root's units.
struct View {
  Box box;
  double side = 0;
  double area = 0;
  double percent = 0;  // what "1%" is worth in a length
};

double unitFactor(std::string_view unit, const View& view) {
  if (unit.empty() || unit == "px") return 1;
  if (unit == "pt") return 96.0 / 72;
  if (unit == "pc") return 16;
  if (unit == "mm") return 96 / 25.4;
  if (unit == "cm") return 96 / 2.54;
  if (unit == "in") return 96;
  if (unit == "%") return view.percent;
  // A font's size can itself be a multiple of the one around it, without end.
  return kInfinite;
}

// The first length in `text`, in pixels of the root's units; `otherwise` when none.
double lengthIn(std::string_view text, const View& view, double otherwise) {
  Tokens tokens(text);
  if (!tokens.atNumber()) return otherwise;
  double v = tokens.number();
  return v * unitFactor(tokens.unit(), view);
}

// The view of the root: its view box or, failing that, its width and height,
// widened to the window's proportions when they differ (the rest shows too).
View viewOf(const SvgAttributes& root) {
  View view;
  auto length = [&](const char* name) {
    auto it = root.find(name);
    return it == root.end() ? 0.0 : lengthIn(it->second, view, 0);
  };
  double width = length("width"), height = length("height");
  double x = 0, y = 0, w = width, h = height;
  if (auto it = root.find("viewBox"); it != root.end()) {
    std::vector<double> box = numbersIn(it->second);
    if (box.size() == 4 && box[2] > 0 && box[3] > 0) x = box[0], y = box[1], w = box[2], h = box[3];
  }
  if (!(w > 0 && h > 0)) w = h = std::max({w, h, 1.0});
  if (width > 0 && height > 0) {
    double extraW = std::max(0.0, h * width / height - w),
           extraH = std::max(0.0, w * height / width - h);
    x -= extraW, w += 2 * extraW, y -= extraH, h += 2 * extraH;
  }
  view.box = {x, y, x + w, y + h};
  view.side = std::max(w, h);
  view.area = w * h;
  view.percent = std::max({w, h, width, height}) / 100;
  return view;
}

double clippedArea(const Box& shape, const Box& view) {
  double w = std::min(shape.x1, view.x1) - std::max(shape.x0, view.x0);
  double h = std::min(shape.y1, view.y1) - std::max(shape.y0, view.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

// How long one round of a dash pattern is; 0 when it has none.
double dashPeriodOf(std::string_view value) {
  double period = 0;
  for (double v : numbersIn(value)) period += std::abs(v);
  return period;
}

// The shorter of two dash periods, where 0 is none.
double shortest(double a, double b) {
  return a > 0 && b > 0 ? std::min(a, b) : std::max(a, b);
}

using Declarations = std::vector<std::pair<std::string_view, std::string_view>>;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSeparator(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSeparator(text.back())) text.remove_suffix(1);
  return text;
}

// The "name: value" pairs of a style attribute or a style sheet, split at any of
// `ends`; what stands before a rule's opening brace is no declaration.
Declarations declarationsIn(std::string_view text, std::string_view ends) {
  Declarations out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find_first_of(ends, at), text.size());
    std::string_view declaration = text.substr(at, end - at);
    at = end + 1;
    std::size_t colon = declaration.find(':');
    if (colon != std::string_view::npos)
      out.emplace_back(trimmed(declaration.substr(0, colon)), declaration.substr(colon + 1));
  }
  return out;
}

// A style sheet's declarations that change what a shape costs, taken as applying
// to every element: which ones a rule picks is not worth knowing to bound the cost.
struct SheetPaint {
  Affine transform;
  double strokeWidth = 0;
  double miterLimit = 0;
  double dashPeriod = 0;  // 0: no dashes
};

SheetPaint sheetPaintOf(std::string_view sheet, const View& view) {
  SheetPaint out;
  for (const auto& [name, value] : declarationsIn(sheet, ";{}")) {
    if (name == "transform") out.transform = out.transform * transformOf(value);
    if (name == "stroke-width")
      out.strokeWidth = std::max(out.strokeWidth, lengthIn(value, view, 0));
    if (name == "stroke-miterlimit")
      out.miterLimit = std::max(out.miterLimit, lengthIn(value, view, 0));
    if (name == "stroke-dasharray") out.dashPeriod = shortest(out.dashPeriod, dashPeriodOf(value));
  }
  return out;
}

// The declarations of an element's style attribute.
Declarations styleOf(const SvgAttributes& attributes) {
  auto it = attributes.find("style");
  return it == attributes.end() ? Declarations{} : declarationsIn(it->second, ";");
}

using LengthOf = std::function<double(const char*)>;

Outline roundOutline(double cx, double cy, double rx, double ry) {
  Outline out;
  out.box.add(cx - rx, cy - ry);
  out.box.add(cx + rx, cy + ry);
  double r = std::max(std::abs(rx), std::abs(ry));
  out.length = 2 * std::numbers::pi * r;
  for (int i = 0; i < kCurvesInARound; ++i) out.curve(r);
  return out;
}

Outline rectOutline(const LengthOf& length) {
  Outline out;
  double x = length("x"), y = length("y"), w = length("width"), h = length("height");
  out.box.add(x, y);
  out.box.add(x + w, y + h);
  out.length = 2 * (std::abs(w) + std::abs(h));
  if (double round = std::max(length("rx"), length("ry")); round > 0)
    for (int i = 0; i < kCurvesInARound; ++i) out.curve(round);
  return out;
}

Outline circleOutline(const LengthOf& length) {
  return roundOutline(length("cx"), length("cy"), length("r"), length("r"));
}

Outline ellipseOutline(const LengthOf& length) {
  return roundOutline(length("cx"), length("cy"), length("rx"), length("ry"));
}

Outline lineOutline(const LengthOf& length) {
  Outline out;
  double x1 = length("x1"), y1 = length("y1"), x2 = length("x2"), y2 = length("y2");
  out.box.add(x1, y1);
  out.box.add(x2, y2);
  out.length = std::hypot(x2 - x1, y2 - y1);
  return out;
}

// The shapes measured from their attributes, and those walked along an outline.
constexpr std::pair<std::string_view, Outline (*)(const LengthOf&)> kMeasuredShapes[] = {
    {"rect", rectOutline},
    {"circle", circleOutline},
    {"ellipse", ellipseOutline},
    {"line", lineOutline}};
constexpr std::pair<std::string_view, const char*> kWalkedShapes[] = {
    {"path", "d"}, {"polygon", "points"}, {"polyline", "points"}};

// Totals what the shapes of a document cost, element by element in document order.
class CostCount {
 public:
  explicit CostCount(const SvgMarkup& markup)
      : view_(
            viewOf(markup.elements.empty() ? SvgAttributes{} : markup.elements.front().attributes)),
        sheet_(sheetPaintOf(markup.styleSheets, view_)) {
    cost_.elements = markup.elements.size();
    cost_.nestedRoot = markup.nestedRoot;
  }

  SvgCost count(const std::vector<SvgElement>& elements) {
    for (const SvgElement& element : elements) {
      if (cost_.pathNumbers > caps::kSvgPathNumbers) break;
      paints_.resize(std::min(paints_.size(), element.depth));
      Paint paint = paintOf(element.attributes, paints_.empty() ? Paint{} : paints_.back());
      shape(element, paint);
      paints_.push_back(paint);
    }
    return cost_;
  }

 private:
  Paint paintOf(const SvgAttributes& attributes, Paint paint) const {
    // Every transform an element is given is applied, one after another.
    auto own = [&](std::string_view name, std::string_view value) {
      if (name == "transform") paint.transform = paint.transform * transformOf(value);
      if (name == "stroke-width") paint.strokeWidth = lengthIn(value, view_, paint.strokeWidth);
      if (name == "stroke-miterlimit") paint.miterLimit = lengthIn(value, view_, paint.miterLimit);
      if (name == "stroke-dasharray") paint.dashPeriod = dashPeriodOf(value);
    };
    for (const auto& [name, value] : attributes) own(name, value);
    for (const auto& [name, value] : styleOf(attributes)) own(name, value);
    paint.transform = paint.transform * sheet_.transform;
    return paint;
  }

  // The widest stroke the shape may have, and its shortest dash, given the style sheets.
  double strokeWidth(const Paint& paint) const {
    return std::max(paint.strokeWidth, sheet_.strokeWidth);
  }
  double dashPeriod(const Paint& paint) const {
    return shortest(paint.dashPeriod, sheet_.dashPeriod);
  }

  double length(const SvgAttributes& attributes, const char* name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? 0 : lengthIn(it->second, view_, 0);
  }

  std::optional<Outline> outlineOf(const SvgElement& element) {
    auto length = [&](const char* name) { return this->length(element.attributes, name); };
    for (const auto& [tag, outline] : kMeasuredShapes)
      if (element.tag == tag) return outline(length);
    for (const auto& [tag, attribute] : kWalkedShapes) {
      if (element.tag != tag) continue;
      auto it = element.attributes.find(attribute);
      if (it == element.attributes.end()) return std::nullopt;
      // A list of points is a path that draws a line to each.
      std::string d = tag == "path" ? it->second : "M" + it->second;
      Outline out =
          PathWalk(caps::kSvgPathNumbers - std::min(cost_.pathNumbers, caps::kSvgPathNumbers))
              .walk(d);
      cost_.pathNumbers += out.numbers;
      return out;
    }
    return std::nullopt;
  }

  void shape(const SvgElement& element, const Paint& paint) {
    std::optional<Outline> outline = outlineOf(element);
    if (!outline || outline->box.empty()) return;
    double width = strokeWidth(paint);
    double spread = width / 2 * std::max(1.0, std::max(paint.miterLimit, sheet_.miterLimit));
    Box painted = outline->box.grown(spread).through(paint.transform);
    cost_.reach =
        std::max(cost_.reach, fromMiddle(outline->box.through(paint.transform)) / view_.side);
    cost_.stroke = std::max(cost_.stroke, width * stretch(paint.transform) / view_.side);
    // Filled, then stroked: each is a pass over the rows the shape covers.
    cost_.cover += 2 * clippedArea(painted, view_.box) / view_.area;
    if (double period = dashPeriod(paint); period > 0) cost_.dashes += outline->length / period;
    double pixelsPerUnit = kLargestDrawn * stretch(paint.transform) / view_.side;
    cost_.curveLines += outline->curveRoots * std::sqrt(pixelsPerUnit);
  }

  static double middle(double a, double b) { return (a + b) / 2; }
  double fromMiddle(const Box& box) const {
    double mx = middle(view_.box.x0, view_.box.x1), my = middle(view_.box.y0, view_.box.y1);
    return std::max({std::abs(box.x0 - mx), std::abs(box.x1 - mx), std::abs(box.y0 - my),
                     std::abs(box.y1 - my)});
  }

  View view_;
  SheetPaint sheet_;
  std::vector<Paint> paints_;
  SvgCost cost_;
};

}  // namespace

SvgCost svgCost(const SvgMarkup& markup) {
  return CostCount(markup).count(markup.elements);
}

std::string svgCostProblem(const SvgCost& cost) {
  if (cost.nestedRoot) return "nested svg";
  if (cost.elements > caps::kSvgElements) return "too many elements";
  if (cost.pathNumbers > caps::kSvgPathNumbers) return "too many points";
  // Written as "not within", so that a number too large to compare is refused too.
  if (!(cost.reach <= caps::kSvgReach)) return "out of range";
  if (!(cost.stroke <= caps::kSvgStroke)) return "stroke too wide";
  if (!(cost.cover <= caps::kSvgCover)) return "paints too much";
  if (!(cost.dashes <= caps::kSvgDashes)) return "too many dashes";
  if (!(cost.curveLines <= caps::kSvgCurveLines)) return "too many curves";
  return {};
}

}  // namespace platform
