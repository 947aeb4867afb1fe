#include "platform/Sound.h"

#include <algorithm>

namespace platform {

Playback::Playback(SoundSystem& system, SoundPtr sound, Micros startOffset, int plays, Micros now)
    : system_(&system),
      sound_(std::move(sound)),
      startOffset_(startOffset),
      plays_(std::max(plays, 1)),
      startedAt_(now) {}

Playback::~Playback() {
  if (endEvent_) system_->clock_.cancel(endEvent_);
}

void Playback::setVolume(double v) { volume_ = std::clamp(v, 0.0, 1.0); }

Micros Playback::positionAt(Micros now) const {
  Micros length = sound_->length();
  if (length <= 0) return 0;
  Micros heard = now - startedAt_;
  Micros first = length - startOffset_;
  if (heard < first) return startOffset_ + heard;
  return (heard - first) % length;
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
  if (system_->backend_) system_->backend_->stopped(*this);
}

void Playback::finish() {
  endEvent_ = 0;
  if (!playing()) return;
  frozenPosition_ = sound_->length();
  ended_ = true;
  if (system_->backend_) system_->backend_->stopped(*this);
  if (onComplete_) {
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
  return std::make_shared<Sound>(symbol, static_cast<Micros>(it->second * 1000.0));
}

PlaybackPtr SoundSystem::play(const SoundPtr& sound, double startMs, int plays) {
  Micros now = clock_.now();
  Micros offset = static_cast<Micros>(std::max(0.0, startMs) * 1000.0);
  auto pb = std::make_shared<Playback>(*this, sound, offset, plays, now);
  Micros length = sound->length();
  Micros remaining =
      offset >= length ? 0 : (length - offset) + length * static_cast<Micros>(pb->plays_ - 1);
  std::weak_ptr<Playback> weak = pb;
  pb->endEvent_ = clock_.schedule(now + remaining, [weak] {
    if (auto p = weak.lock()) p->finish();
  });
  std::erase_if(live_, [](const PlaybackPtr& p) { return !p->playing(); });
  live_.push_back(pb);
  if (remaining > 0 && backend_) backend_->started(pb);
  return pb;
}

void SoundSystem::stopAll() {
  auto all = std::move(live_);
  live_.clear();
  for (const auto& p : all) p->stop();
}

std::vector<PlaybackPtr> SoundSystem::playing() const {
  std::vector<PlaybackPtr> out;
  for (const auto& p : live_)
    if (p->playing()) out.push_back(p);
  return out;
}

}  // namespace platform
