/*
 * Moves a timeline from frame to frame and keeps the child list in step with it. Jumps and ticks
 * alike go through enterFrame, which places and removes children first and runs the frame's script
 * after, so the script finds its children there. Parents own children by shared pointer, and
 * children point back with a plain one that removal and the destructor clear. A clip has to be
 * owned by a shared pointer before it enters a frame.
 */
#include "platform/Clip.h"

#include <algorithm>

#include "platform/Platform.h"

namespace platform {

namespace {
const std::string kNone;
}

Clip::Clip(Platform& platform, const ClassDef* def, std::string name)
    : platform_(&platform), def_(def), name_(std::move(name)), bornTick_(platform.tickIndex()) {}

Clip::~Clip() {
  for (auto& c : children_) c->parent_ = nullptr;
}

const std::string& Clip::className() const { return def_ ? def_->name : kNone; }

// At least 1 even when the definition has no frames, since enterFrame clamps to this range and
// std::clamp needs one that isn't reversed.
int Clip::totalFrames() const { return def_ ? std::max(def_->frames, 1) : 1; }

const std::string& Clip::currentLabel() const { return def_ ? def_->labelOf(frame_) : kNone; }

bool Clip::hasLabel(const std::string& label) const { return frameOf(label) > 0; }

int Clip::frameOf(const std::string& label) const {
  if (!def_) return 0;
  auto it = def_->labels.find(label);
  return it == def_->labels.end() ? 0 : it->second;
}

// An empty function clears the entry, so enterFrame never calls an empty one, which would throw.
void Clip::setFrameScript(int frame, std::function<void()> script) {
  if (script)
    scripts_[frame] = std::move(script);
  else
    scripts_.erase(frame);
}

void Clip::gotoAndStop(int frame) {
  // Set before the frame is entered, so that a play() in the frame's script has the last word.
  playing_ = false;
  enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  enterFrame(frame);
}

void Clip::reenterAndPlay(int frame) {
  playing_ = true;
  // 0 is no real frame, so enterFrame can't take this for a move to the frame it is on. Placed
  // children already there stay.
  frame_ = 0;
  enterFrame(frame);
}

int Clip::labelledFrame(const std::string& label) const {
  int frame = frameOf(label);
  if (frame == 0)
    platform_->trace.line("Unknown label " + label + " on " + (name_.empty() ? className() : name_));
  return frame;
}

void Clip::gotoAndStop(const std::string& label) {
  if (int frame = labelledFrame(label)) gotoAndStop(frame);
}

void Clip::gotoAndPlay(const std::string& label) {
  if (int frame = labelledFrame(label)) gotoAndPlay(frame);
}

void Clip::enterFirstFrame() {
  int first = frame_;
  frame_ = 0;
  enterFrame(first < 1 ? 1 : first);
}

void Clip::enterFrame(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == frame_) return;  // going to the frame it is on changes only play or stop
  frame_ = frame;
  auto self = shared_from_this();  // a script may drop the last reference to this clip
  syncPlacedChildren();
  if (auto it = scripts_.find(frame); it != scripts_.end()) {
    // Called through a copy, since the script may replace or clear its own entry with
    // setFrameScript.
    auto script = it->second;
    script();
  }
}

// Moves this clip before its children, so the walk uses the child list of the new frame. With 3
// frames the order is 1, 2, 3, 1; a one-frame clip never re-enters its frame here.
void Clip::advance() {
  if (platform_->bornThisTick(bornTick_)) return;
  bool moves = playing_ && totalFrames() > 1;
  // Nothing to do, and no script that could run: most clips on most frames.
  if (!moves && children_.empty()) return;
  auto self = shared_from_this();
  if (moves) enterFrame(frame_ >= totalFrames() ? 1 : frame_ + 1);
  // Children may be added or removed on the way: the ticker walks those there at the
  // start, and once the list has changed only those still in it. While it stands as
  // it was, every one is held by it, so plain pointers do and no reference count is
  // touched each frame. The buffer is kept between ticks, so that a steady frame
  // allocates nothing; taking it out first keeps any nested use safe.
  std::vector<Clip*> kids = std::move(advancing_);
  kids.clear();
  for (const auto& c : children_) kids.push_back(c.get());
  // Read after this clip's own move, so only changes made during the walk trigger the search
  // below. The search compares addresses and doesn't touch the clip, which may be freed by then.
  const unsigned long changes = childChanges_;
  for (Clip* c : kids) {
    if (childChanges_ != changes &&
        std::none_of(children_.begin(), children_.end(), [c](const ClipPtr& p) { return p.get() == c; }))
      continue;
    c->advance();
  }
  kids.clear();
  advancing_ = std::move(kids);
}

// Children with placementIndex_ -1 are left alone. removeChild resets the index, so a placed child
// moved elsewhere stops following this timeline, and the next frame entered that places it gets a
// fresh clip.
void Clip::syncPlacedChildren() {
  if (!def_ || def_->children.empty()) return;
  // Take away what this frame no longer places.
  auto kids = children_;
  for (const auto& c : kids) {
    if (c->placementIndex_ < 0) continue;
    if (def_->children[static_cast<std::size_t>(c->placementIndex_)].on(frame_)) continue;
    removeChild(c);
    if (observer_) observer_(c->name(), nullptr);
  }
  // Create what it places and is not there, each just in front of the placed
  // sibling that comes before it in the authored order.
  for (std::size_t p = 0; p < def_->children.size(); ++p) {
    const Placement& placement = def_->children[p];
    if (!placement.on(frame_)) continue;
    // Ends just past the last placed child with a lower index. With children [P0, hand-added, P2]
    // and P1 missing, it becomes 1 and the list turns into [P0, P1, hand-added, P2].
    int at = 0;
    bool present = false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      int pi = children_[i]->placementIndex_;
      if (pi == static_cast<int>(p)) present = true;
      if (pi >= 0 && pi < static_cast<int>(p)) at = static_cast<int>(i) + 1;
    }
    if (present) continue;
    auto clip = platform_->createPlaced(placement);
    clip->placementIndex_ = static_cast<int>(p);
    addChildAt(clip, static_cast<std::size_t>(at));
    if (observer_) observer_(placement.name, clip);
  }
}

const Look* Clip::look() const { return def_ ? def_->lookAt(frame_) : nullptr; }

double Clip::get(Prop prop) const {
  switch (prop) {
    case Prop::X: return x;
    case Prop::Y: return y;
    case Prop::ScaleX: return scaleX;
    case Prop::ScaleY: return scaleY;
    case Prop::Alpha: return alpha;
    case Prop::Volume: return 0;
  }
  return 0;
}

// Alpha is held to 0..1 here, so 1.5 becomes 1; a direct write to the field isn't clamped. Volume
// has no effect on a clip.
void Clip::set(Prop prop, double value) {
  switch (prop) {
    case Prop::X: x = value; break;
    case Prop::Y: y = value; break;
    case Prop::ScaleX: scaleX = value; break;
    case Prop::ScaleY: scaleY = value; break;
    case Prop::Alpha: alpha = std::clamp(value, 0.0, 1.0); break;
    case Prop::Volume: break;
  }
}

ClipPtr Clip::addChild(const ClipPtr& child) { return addChildAt(child, children_.size()); }

// Refuses null, the clip itself and its ancestors, since a loop in the tree would make the parent
// walks endless. Within the same parent the index counts after the removal: A put at 2 in [A, B,
// C] gives [B, C, A].
ClipPtr Clip::addChildAt(const ClipPtr& child, std::size_t index) {
  if (!child || child.get() == this || child->contains(this)) return child;
  ClipPtr keep = child;
  if (child->parent_) child->parent_->removeChild(child);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  ++childChanges_;
  keep->parent_ = this;
  return keep;
}

void Clip::removeChild(const ClipPtr& child) {
  int index = getChildIndex(child);
  if (index < 0) return;
  // Cleared before the erase, after which `child` may refer to another entry of the list or the
  // clip may be gone.
  child->parent_ = nullptr;
  child->placementIndex_ = -1;
  children_.erase(children_.begin() + index);
  ++childChanges_;
}

void Clip::removeFromParent() {
  if (parent_) parent_->removeChild(shared_from_this());
}

int Clip::getChildIndex(const ClipPtr& child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

// Unlike addChildAt, this keeps the placement index, so the timeline still knows the child as its
// own. A put at 1 in [A, B, C] gives [B, A, C].
void Clip::setChildIndex(const ClipPtr& child, std::size_t index) {
  int current = getChildIndex(child);
  if (current < 0) return;
  ClipPtr keep = child;
  children_.erase(children_.begin() + current);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  ++childChanges_;
}

void Clip::bringToFront(const ClipPtr& child) { setChildIndex(child, children_.size()); }

bool Clip::contains(const Clip* clip) const {
  for (const Clip* c = clip; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

ClipPtr Clip::child(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

ClipPtr Clip::find(const std::string& path) const {
  ClipPtr current;
  const Clip* at = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    current = at->child(part);
    if (!current) return nullptr;
    at = current.get();
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return current;
}

// Leaves out the topmost ancestor's name, which gives the form that find() takes on that ancestor.
std::string Clip::path() const {
  std::string out = name_;
  for (const Clip* c = parent_; c && c->parent_; c = c->parent_) out = c->name_ + "." + out;
  return out;
}

bool Clip::onStage() const {
  const Clip* top = this;
  while (top->parent_) top = top->parent_;
  return top == platform_->root().get();
}

// Only the visible flags and the tie to the root count; a clip with alpha 0 is still shown.
bool Clip::shown() const {
  for (const Clip* c = this; c; c = c->parent_)
    if (!c->visible) return false;
  return onStage();
}

void Clip::addPress(PressHandler handler) {
  if (hasPress(handler.key)) return;
  presses_.push_back(std::move(handler));
}

void Clip::removePress(const std::string& key) {
  std::erase_if(presses_, [&](const PressHandler& h) { return h.key == key; });
}

bool Clip::hasPress(const std::string& key) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const PressHandler& h) { return h.key == key; });
}

}  // namespace platform
