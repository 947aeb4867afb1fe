#pragma once
// A field of GameRoot bound to the clip the root timeline placed under the
// field's name. The timeline binds it when it creates the clip and clears it when
// the clip leaves with its frame; leaving handlers clear it themselves.

#include <map>
#include <string>

#include "platform/Clip.h"

namespace game {

class PlacedClip;
using PlacedRegistry = std::map<std::string, PlacedClip*>;

class PlacedClip {
 public:
  PlacedClip(PlacedRegistry& registry, std::string name) : name_(std::move(name)) {
    registry[name_] = this;
  }
  PlacedClip(const PlacedClip&) = delete;
  PlacedClip& operator=(const PlacedClip&) = delete;

  platform::Clip* operator->() const { return clip_.get(); }
  platform::Clip& operator*() const { return *clip_; }
  explicit operator bool() const { return clip_ != nullptr; }
  const platform::ClipPtr& get() const { return clip_; }
  void bind(platform::ClipPtr clip) { clip_ = std::move(clip); }
  void reset() { clip_.reset(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  platform::ClipPtr clip_;
};

}  // namespace game
