/*
 * Runs playbacks by the clock alone, whether or not a backend listens. play works out the whole
 * duration, schedules finish for its end and keeps the playback in live_. Either stop or finish
 * then freezes the position, once, and tells the backend if the playback had anything to be heard.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <limits>

namespace platform {

Playback::Playback(SoundSystem& system, SoundPtr sound, Micros startOffset, int plays, Micros now)
    : system_(&system),
      sound_(std::move(sound)),
      startOffset_(startOffset),
      plays_(std::max(plays, 1)),
      startedAt_(now) {}

// The sound system must outlive a playback whose end is still scheduled, since its clock is
// reached here.
Playback::~Playback() {
  if (endEvent_) system_->clock_.cancel(endEvent_);
}

void Playback::setVolume(double v) { volume_ = std::clamp(v, 0.0, 1.0); }

Micros Playback::total() const {
  // Far beyond any session, and still far from overflowing when added to a time.
  constexpr Micros kForever = std::numeric_limits<Micros>::max() / 4;
  Micros onePlay = sound_->length() - startOffset_;
  if (onePlay <= 0) return 0;
  // Dividing the limit avoids overflow in the product. A 2 s sound started at 0.5 s and played 3
  // times lasts 4.5 s.
  return onePlay > kForever / plays_ ? kForever : onePlay * plays_;
}

Micros Playback::positionAt(Micros now) const {
  Micros length = sound_->length();
  Micros onePlay = length - startOffset_;
  Micros heard = now - startedAt_;
  // Returning here also keeps the remainder below from dividing by zero. With the 4.5 s example, 4
  // s heard gives 0.5 + 4 % 1.5 = 1.5 s.
  if (onePlay <= 0 || heard >= total()) return std::max<Micros>(length, 0);
  return startOffset_ + heard % onePlay;
}

double Playback::position() const {
  Micros pos = playing() ? positionAt(system_->clock_.now()) : frozenPosition_;
  return static_cast<double>(pos) / 1000.0;
}

void Playback::stop() {
  if (!playing()) return;
  frozenPosition_ = positionAt(system_->clock_.now());
  stopped_ = true;
  if (endEvent_) system_->clock_.cancel(endEvent_);
  endEvent_ = 0;
  if (system_->backend_ && total() > 0) system_->backend_->stopped(*this);
}

void Playback::finish() {
  // The event is firing now, so its id is cleared and the destructor has nothing to cancel.
  endEvent_ = 0;
  if (!playing()) return;
  frozenPosition_ = std::max<Micros>(sound_->length(), 0);
  ended_ = true;
  if (system_->backend_ && total() > 0) system_->backend_->stopped(*this);
  if (onComplete_) {
    // The copy keeps the running function alive if it sets a new onComplete.
    auto fn = onComplete_;
    fn();
  }
}

SoundPtr SoundSystem::create(const std::string& symbol) {
  auto it = lengths_.find(symbol);
  if (it == lengths_.end()) {
    trace_.line("Unknown sound: " + symbol);
    return std::make_shared<Sound>(symbol, 0);
  }
  double ms = it->second;
  // A length that is negative, no number or absurdly long makes a silent sound.
  if (!(ms > 0 && ms < 1e12)) return std::make_shared<Sound>(symbol, 0);
  return std::make_shared<Sound>(symbol, static_cast<Micros>(ms * 1000.0));
}

PlaybackPtr SoundSystem::play(const SoundPtr& sound, double startMs, int plays) {
  Micros now = clock_.now();
  // Positions come back from earlier playbacks; one past the end only means silence.
  Micros offset = startMs > 0 ? static_cast<Micros>(std::min(startMs, 1e12) * 1000.0) : 0;
  auto pb = std::make_shared<Playback>(*this, sound ? sound : std::make_shared<Sound>("", 0),
                                       offset, plays, now);
  Micros remaining = pb->total();
  std::weak_ptr<Playback> weak = pb;
  // The weak pointer leaves ownership to live_ and the callers. Even a silent playback ends
  // through the clock.
  pb->endEvent_ = clock_.schedule(now + remaining, [weak] {
    if (auto p = weak.lock()) p->finish();
  });
  // Finished playbacks are dropped only when another starts, so playing() has to filter them out
  // as well.
  std::erase_if(live_, [](const PlaybackPtr& p) { return !p->playing(); });
  live_.push_back(pb);
  if (remaining > 0 && backend_) backend_->started(pb);
  return pb;
}

void SoundSystem::stopAll() {
  // The list is moved out first, so a play begun from a backend's stopped call cannot disturb the
  // loop.
  auto all = std::move(live_);
  live_.clear();
  for (const auto& p : all) p->stop();
  if (backend_) backend_->stoppedAll();
}

std::vector<PlaybackPtr> SoundSystem::playing() const {
  std::vector<PlaybackPtr> out;
  for (const auto& p : live_)
    if (p->playing()) out.push_back(p);
  return out;
}

}  // namespace platform
