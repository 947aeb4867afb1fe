#pragma once
// The authored scenes as data: clip classes with their frames, labels, placed
// children and a simple look per frame. Read from the JSON files in assets/scenes.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
};

struct Color {
  unsigned char r = 0, g = 0, b = 0, a = 255;
};

// How a clip is drawn on one frame. Everything is optional; a look with a box is
// also what presses hit.
struct Look {
  std::optional<Rect> box;
  std::optional<Color> fill;
  std::optional<Color> line;
  std::string text;
  // When set, the text shown is the current frame's label with this prefix removed.
  std::optional<std::string> labelText;
  Color textColor{255, 255, 255, 255};
  double textSize = 24;
  std::string align = "center";  // left, center, right (within the box)
  std::string image;             // file under assets/, drawn into the box
  bool hit = true;               // false: drawn but never pressed
  // Where the text is set when that is only part of the box (a number on the
  // plate of a picture, clear of what else the picture shows).
  std::optional<Rect> textBox;
  const std::optional<Rect>& textArea() const { return textBox ? textBox : box; }
};

// A child the author placed on some frames of its parent.
struct Placement {
  std::string name;
  std::string className;
  std::vector<std::pair<int, int>> frames;  // inclusive ranges; empty = every frame
  double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true;
  int firstFrame = 1;
  std::optional<bool> plays;  // overrides the class's own setting
  bool on(int frame) const;
};

struct ClassDef {
  std::string name;
  int frames = 1;
  std::map<std::string, int> labels;
  bool plays = false;  // starts playing when created (blinkers, explosions)
  std::optional<Look> look;
  std::map<int, Look> frameLooks;
  std::vector<Placement> children;  // back to front

  const Look* lookAt(int frame) const;
  // The label on `frame`, empty when it has none.
  const std::string& labelOf(int frame) const;
};

struct StageInfo {
  double width = 1280;
  double height = 720;
  double frameRate = 30;
  Color background{16, 24, 32, 255};
};

class SceneData {
 public:
  // Merges one JSON document: {"stage": {...}, "classes": {name: {...}},
  // "extend": {name: {"children": [...]}}} (placements added to a class defined elsewhere).
  // Returns an error text, empty on success.
  std::string merge(const nlohmann::json& doc, const std::string& source);
  // Reads every *.json under `folder`, in name order; returns what could not be
  // read or used, one text a file, empty when all went well.
  std::vector<std::string> loadFolder(const std::string& folder);

  const ClassDef* find(const std::string& name) const;
  void define(ClassDef def);
  const std::map<std::string, ClassDef>& classes() const { return classes_; }
  const StageInfo& stage() const { return stage_; }

 private:
  void applyExtensions(std::vector<std::string>& problems);
  std::map<std::string, ClassDef> classes_;
  std::vector<std::pair<std::string, Placement>> pending_;
  StageInfo stage_;
};

}  // namespace platform
