/*
 * Turns JSON scene documents into class definitions and answers lookups on them. loadFolder takes
 * the files in name order and merge parses each one: classes are stored at once, while placements
 * meant for a shared class wait in pending_. applyExtensions joins those after the last file, so a
 * file may extend a class that a later one defines. The parse helpers throw on a missing or
 * wrongly typed value, and merge turns that into an error text, keeping what it had stored before
 * the failure.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/AssetFile.h"

namespace platform {

using nlohmann::json;

bool Placement::on(int frame) const {
  if (frames.empty()) return true;
  return std::any_of(frames.begin(), frames.end(),
                     [&](const auto& r) { return frame >= r.first && frame <= r.second; });
}

// A frame's own look replaces the class look as a whole; parseClass has already filled its unnamed
// fields from the class look. The pointer refers into this definition, and is null when neither
// look exists.
const Look* ClassDef::lookAt(int frame) const {
  auto it = frameLooks.find(frame);
  if (it != frameLooks.end()) return &it->second;
  return look ? &*look : nullptr;
}

// The map runs from label to frame, so this searches by value: of two labels on one frame, the
// alphabetically first is returned. kNone is static so that the reference stays valid after the
// call.
const std::string& ClassDef::labelOf(int frame) const {
  static const std::string kNone;
  for (const auto& [label, f] : labels)
    if (f == frame) return label;
  return kNone;
}

namespace {

Color parseColor(const json& j) {
  Color c;
  if (j.is_array()) {
    // [r, g, b] or [r, g, b, a], 0 to 255 each.
    auto part = [&](std::size_t i, unsigned char fallback) {
      // Clamped before narrowing, so 300 becomes 255 instead of wrapping to 44. A short array
      // takes the fallbacks: [10, 20] gives blue 0 and alpha 255.
      return i < j.size() ? static_cast<unsigned char>(std::clamp(j[i].get<int>(), 0, 255)) : fallback;
    };
    return {part(0, 0), part(1, 0), part(2, 0), part(3, 255)};
  }
  if (!j.is_string()) return c;
  std::string s = j.get<std::string>();
  // "#ff800040" reads as 255, 128, 0 with alpha 64. A string shorter than seven characters, such
  // as "#fff", leaves the default opaque black.
  if (s.size() >= 7 && s[0] == '#') {
    auto hex = [&](std::size_t i) {
      return static_cast<unsigned char>(std::stoi(s.substr(i, 2), nullptr, 16));
    };
    c.r = hex(1);
    c.g = hex(3);
    c.b = hex(5);
    if (s.size() >= 9) c.a = hex(7);
  }
  return c;
}

// Only the keys present in `j` overwrite `base`, which is how a frame look inherits from its class
// look.
Look parseLook(const json& j, Look base = {}) {
  Look look = std::move(base);
  auto rect = [&](const char* key) {
    // operator[] on a const object must not be given a missing key, so contains is checked before
    // each call.
    const auto& b = j[key];
    return Rect{b.at(0).get<double>(), b.at(1).get<double>(), b.at(2).get<double>(),
                b.at(3).get<double>()};
  };
  if (j.contains("box")) look.box = rect("box");
  if (j.contains("textBox")) look.textBox = rect("textBox");
  if (j.contains("fill")) look.fill = parseColor(j["fill"]);
  if (j.contains("line")) look.line = parseColor(j["line"]);
  if (j.contains("text")) look.text = j["text"].get<std::string>();
  if (j.contains("labelText")) look.labelText = j["labelText"].get<std::string>();
  if (j.contains("textColor")) look.textColor = parseColor(j["textColor"]);
  if (j.contains("textSize")) look.textSize = j["textSize"].get<double>();
  if (j.contains("align")) look.align = j["align"].get<std::string>();
  if (j.contains("image")) look.image = j["image"].get<std::string>();
  if (j.contains("hit")) look.hit = j["hit"].get<bool>();
  return look;
}

// A bare number is one frame and a nested pair a range: 5 gives {5,5}, and [1, [3, 6]] gives {1,1}
// and {3,6}. A flat [3, 6] therefore means frames 3 and 6 alone. An empty list gives no ranges,
// which Placement::on takes as every frame.
std::vector<std::pair<int, int>> parseFrames(const json& j) {
  std::vector<std::pair<int, int>> out;
  if (j.is_number_integer()) {
    out.emplace_back(j.get<int>(), j.get<int>());
    return out;
  }
  for (const auto& item : j) {
    if (item.is_number_integer())
      out.emplace_back(item.get<int>(), item.get<int>());
    else
      out.emplace_back(item.at(0).get<int>(), item.at(1).get<int>());
  }
  return out;
}

Placement parsePlacement(const json& j) {
  Placement p;
  p.name = j.at("name").get<std::string>();
  p.className = j.value("class", std::string{});
  if (j.contains("on")) p.frames = parseFrames(j["on"]);
  p.x = j.value("x", 0.0);
  p.y = j.value("y", 0.0);
  // The common scale is only the default for each axis: scale 2 with scaleX -1 gives -1 across and
  // 2 down.
  double scale = j.value("scale", 1.0);
  p.scaleX = j.value("scaleX", scale);
  p.scaleY = j.value("scaleY", scale);
  p.alpha = j.value("alpha", 1.0);
  p.visible = j.value("visible", true);
  p.firstFrame = j.value("frame", 1);
  if (j.contains("plays")) p.plays = j["plays"].get<bool>();
  return p;
}

// Labels are read before the looks, whose keys may be labels, and the class look before the frame
// looks that build on it. maxFrame meanwhile gathers the highest frame mentioned.
ClassDef parseClass(const std::string& name, const json& j) {
  ClassDef def;
  def.name = name;
  int maxFrame = 1;
  if (j.contains("labels")) {
    const auto& labels = j["labels"];
    if (labels.is_array()) {
      // A list of labels, one per frame from frame 1 on.
      int f = 1;
      for (const auto& l : labels) {
        // A null leaves its frame unlabelled but still counts it: ["idle", null, "open"] puts open
        // on frame 3.
        if (!l.is_null()) def.labels[l.get<std::string>()] = f;
        ++f;
      }
    } else {
      for (const auto& [label, frame] : labels.items()) def.labels[label] = frame.get<int>();
    }
    for (const auto& [label, frame] : def.labels) maxFrame = std::max(maxFrame, frame);
  }
  def.plays = j.value("plays", false);
  if (j.contains("look")) def.look = parseLook(j["look"]);
  if (j.contains("looks")) {
    for (const auto& [key, value] : j["looks"].items()) {
      int frame = 0;
      // A label wins over a number, so a label "3" takes the key even if it stands on another
      // frame. A key that is neither makes stoi throw, which ends the merge of this document.
      if (auto it = def.labels.find(key); it != def.labels.end())
        frame = it->second;
      else
        frame = std::stoi(key);
      def.frameLooks[frame] = parseLook(value, def.look.value_or(Look{}));
      maxFrame = std::max(maxFrame, frame);
    }
  }
  if (j.contains("children"))
    for (const auto& c : j["children"]) {
      def.children.push_back(parsePlacement(c));
      for (const auto& r : def.children.back().frames) maxFrame = std::max(maxFrame, r.second);
    }
  // An authored count wins even when it is lower than the highest frame mentioned.
  def.frames = j.value("frames", maxFrame);
  return def;
}

}  // namespace

std::string SceneData::merge(const json& doc, const std::string& source) {
  try {
    if (doc.contains("stage")) {
      const auto& s = doc["stage"];
      stage_.width = s.value("width", stage_.width);
      stage_.height = s.value("height", stage_.height);
      stage_.frameRate = s.value("frameRate", stage_.frameRate);
      if (s.contains("background")) stage_.background = parseColor(s["background"]);
    }
    if (doc.contains("classes"))
      for (const auto& [name, value] : doc["classes"].items()) {
        // The first definition stays, and the rest of this document, its extensions included, is
        // not read.
        if (classes_.contains(name)) return source + ": class " + name + " defined twice";
        // The right side is evaluated first, so a class that fails to parse leaves no empty entry
        // behind.
        classes_[name] = parseClass(name, value);
      }
    // Each screen's file adds the clips it places on a shared class (the root
    // timeline) without redefining it; they are joined once every file is read.
    if (doc.contains("extend"))
      for (const auto& [name, value] : doc["extend"].items())
        for (const auto& c : value.at("children")) pending_.emplace_back(name, parsePlacement(c));
  } catch (const std::exception& e) {
    return source + ": " + e.what();
  }
  return {};
}

std::vector<std::string> SceneData::loadFolder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) return {"cannot read " + folder + ": " + ec.message()};
  // Directory order is unspecified. Sorting settles which of two equal class names is kept and the
  // order in which extensions are stacked.
  std::sort(files.begin(), files.end());
  // A file that cannot be used is left out, and the others are read all the same.
  std::vector<std::string> problems;
  for (const auto& file : files) {
    FileContents contents = readPlainFile(file, caps::kSceneBytes);
    if (!contents.bytes) {
      problems.push_back(file.string() + ": " + contents.problem);
      continue;
    }
    json doc = json::parse(*contents.bytes, nullptr, false);
    if (doc.is_discarded()) {
      problems.push_back(file.string() + ": not valid JSON");
      continue;
    }
    if (auto err = merge(doc, file.filename().string()); !err.empty()) problems.push_back(err);
  }
  applyExtensions(problems);
  return problems;
}

// Added placements follow the class's own children and so lie in front of them. They also lengthen
// the class, even past an authored count: 10 frames and a placement on 12 to 15 make 15.
void SceneData::applyExtensions(std::vector<std::string>& problems) {
  for (auto& [name, placement] : pending_) {
    auto it = classes_.find(name);
    if (it == classes_.end()) {
      problems.push_back("extension of unknown class " + name);
      continue;
    }
    ClassDef& def = it->second;
    for (const auto& r : placement.frames) def.frames = std::max(def.frames, r.second);
    def.children.push_back(std::move(placement));
  }
  pending_.clear();
}

// Map entries stay in place as other classes are added, so the pointer remains valid, but define
// with the same name overwrites the object behind it.
const ClassDef* SceneData::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

void SceneData::define(ClassDef def) {
  std::string name = def.name;
  classes_[name] = std::move(def);
}

}  // namespace platform
