#pragma once
// A clip: a timeline of numbered frames (with labels and frame scripts), named
// children in drawing order, a position, scale, alpha and visibility, and the
// press handlers registered on it. Clips are shared: the display list, fields
// of the game and running events all hold them, so none is freed while in use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animatable.h"
#include "platform/Scene.h"

namespace platform {

class Clip;
class Platform;
using ClipPtr = std::shared_ptr<Clip>;

struct PressEvent {
  Clip* target = nullptr;         // the clip under the pointer
  Clip* currentTarget = nullptr;  // the clip whose handler runs
  double stageX = 0, stageY = 0;
};

// A press handler with an identity: registering the same key twice adds nothing.
struct PressHandler {
  std::string key;
  std::function<void(const PressEvent&)> fn;
};

class Clip : public Animatable, public std::enable_shared_from_this<Clip> {
 public:
  Clip(Platform& platform, const ClassDef* def, std::string name);
  ~Clip() override;
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& className() const;
  Platform& platform() const { return *platform_; }

  // ---- timeline ----
  int currentFrame() const { return frame_; }
  int totalFrames() const;
  const std::string& currentLabel() const;
  bool hasLabel(const std::string& label) const;
  int frameOf(const std::string& label) const;  // 0 when unknown
  bool isPlaying() const { return playing_; }
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(const std::string& label);
  // Like gotoAndPlay, but enters `frame` anew, script and all, also when the
  // timeline already stands on it.
  void reenterAndPlay(int frame);
  // Runs each time the timeline enters `frame`, before the call that moved it returns.
  void setFrameScript(int frame, std::function<void()> script);
  // One frame tick: a playing clip moves to its next frame, looping at the end.
  void advance();
  // Creates the children placed on the first frame and runs its script.
  void enterFirstFrame();

  // ---- geometry and look ----
  double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true;
  const Look* look() const;
  double get(Prop prop) const override;
  void set(Prop prop, double value) override;

  // ---- children ----
  Clip* parent() const { return parent_; }
  const std::vector<ClipPtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  ClipPtr addChild(const ClipPtr& child);
  // Index 0 is the backmost; an index past the end adds in front.
  ClipPtr addChildAt(const ClipPtr& child, std::size_t index);
  // Removing a clip that is not a child of this one does nothing.
  void removeChild(const ClipPtr& child);
  void removeFromParent();
  int getChildIndex(const ClipPtr& child) const;  // -1 when not a child
  // Takes the child out and puts it back at `index`; the others shift.
  void setChildIndex(const ClipPtr& child, std::size_t index);
  void bringToFront(const ClipPtr& child);
  bool hasChild(const ClipPtr& child) const { return getChildIndex(child) >= 0; }
  // True for this clip itself and anything below it.
  bool contains(const Clip* clip) const;
  ClipPtr child(const std::string& name) const;
  // A dotted path of child names below this clip ("Player1Button.Letter3").
  ClipPtr find(const std::string& path) const;
  std::string path() const;
  bool onStage() const;
  // Visible, and every ancestor too.
  bool shown() const;

  // ---- presses ----
  void addPress(PressHandler handler);
  void removePress(const std::string& key);
  bool hasPress(const std::string& key) const;
  bool hasAnyPress() const { return !presses_.empty(); }
  const std::vector<PressHandler>& presses() const { return presses_; }

  // Called with each child the timeline places (a clip) or takes away (nullptr).
  using PlacementObserver = std::function<void(const std::string& name, const ClipPtr& clip)>;
  void setPlacementObserver(PlacementObserver observer) { observer_ = std::move(observer); }

  // Per-clip data for class behaviours (a bank's side, a countdown's seconds...).
  std::shared_ptr<void> state;

 protected:
  void enterFrame(int frame);
  void syncPlacedChildren();
  // The frame of `label`; 0, with a trace line, when the clip has no such label.
  int labelledFrame(const std::string& label) const;

  Platform* platform_;
  const ClassDef* def_;
  std::string name_;
  int frame_ = 1;
  bool playing_ = false;
  long long bornTick_;
  int placementIndex_ = -1;  // which of the parent's placements made this clip
  Clip* parent_ = nullptr;
  std::vector<ClipPtr> children_;
  std::vector<Clip*> advancing_;  // advance()'s copy of children_, kept for its capacity
  unsigned long childChanges_ = 0;  // counts every change of children_
  std::map<int, std::function<void()>> scripts_;
  std::vector<PressHandler> presses_;
  PlacementObserver observer_;
};

}  // namespace platform
