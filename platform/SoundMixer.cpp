#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Steering: a voice's lag behind the clock is smoothed over about this long, so that
// the device taking its samples in bursts does not shake the speed...
constexpr double kSmoothingSeconds = 0.5;
// ...and then made up over about this long: a device running 1 % fast keeps the voice
// about 12 ms ahead of the clock.
constexpr double kCatchUpSeconds = 0.7;
// A smoothed lag within this is left alone: the device's bursts alone come close to it,
// and a voice in step then plays its samples exactly as they are.
constexpr double kDeadBandSeconds = 0.005;
// The speed never moves further than this from 1: too little to hear on a held note.
constexpr double kMaxSteer = 0.02;
// Under speech the music is lowered by 9 dB, leaning in over a few tens of milliseconds
// and easing back over a few tenths of a second, so that neither edge is heard as a step.
constexpr float kDuckGain = 0.355f;
constexpr double kDuckAttackSeconds = 0.04;
constexpr double kDuckReleaseSeconds = 0.4;
// An effect, or an older line under a newer one, is lowered further, by 15 dB: the beep
// of a press is about as loud as a line and often starts with it, right under its first
// word, as the line before, fading out, often lies under it too.
constexpr float kStepBackGain = 0.178f;
// A voice this far out of step (the game stalled, or the device stopped for a while)
// would take too long to steer back: it is moved there at once.
constexpr double kJumpSeconds = 0.5;
// Over its first moments a voice is not steered: the mean of its lag over them, which
// the device's bursts shake, is where its own timeline stands.
constexpr double kOriginSeconds = kSmoothingSeconds;
// The limiter leans in over this much ahead of a peak, within the buffer, and lets go
// of a full-scale reduction over this long (of a decibel or two in a few tens of ms).
constexpr double kLimitAttackSeconds = 0.002;
constexpr double kLimitReleaseSeconds = 0.25;

// The gain of what steps back by `depth` under speech of this volume.
float underSpeech(float depth, float volume) {
  return 1.0f - (1.0f - depth) * volume;
}

}  // namespace

SoundMixer::SoundMixer(SoundSystem& sounds, int rate) : sounds_(sounds), rate_(rate) {
  lastSync_ = sounds_.now();
}

void SoundMixer::addSound(const std::string& symbol, std::shared_ptr<const Samples> samples,
                          Role role) {
  if (samples) library_[symbol] = {std::move(samples), role, nullptr};
}

void SoundMixer::addSoundReadWhenPlayed(const std::string& symbol, Reader read, Role role) {
  if (read) library_[symbol] = {nullptr, role, std::move(read)};
}

SoundMixer::Sample* SoundMixer::readyToPlay(const std::string& symbol) {
  auto it = library_.find(symbol);
  if (it == library_.end()) return nullptr;
  Sample& sample = it->second;
  if (!sample.samples && sample.read) {
    sample.samples = sample.read();
    // Every frame asks again for a playback without a voice: a file that cannot be
    // read would be read again at every frame.
    if (!sample.samples) sample.read = nullptr;
  }
  return sample.samples ? &sample : nullptr;
}

void SoundMixer::release(Sample* source) {
  // Only this thread copies the samples: the library's own copy alone is left when
  // no other voice plays them.
  if (source && source->read && source->samples.use_count() == 1) source->samples.reset();
}

void SoundMixer::dropVoice(const Playback* id) {
  Sample* source = nullptr;
  {
    std::lock_guard guard(lock_);
    auto v = voices_.find(id);
    if (v == voices_.end()) return;
    source = v->second.source;
    voices_.erase(v);
  }
  release(source);
}

void SoundMixer::finishVoice(const Playback* id) {
  std::lock_guard guard(lock_);
  auto v = voices_.find(id);
  if (v == voices_.end()) return;
  finishing_.push_back(std::move(v->second));
  voices_.erase(v);
}

void SoundMixer::dropFinished() {
  std::vector<Sample*> sources;
  {
    std::lock_guard guard(lock_);
    if (finishing_.empty()) return;
    for (const auto& voice : finishing_)
      if (voice.remaining <= 0) sources.push_back(voice.source);
    std::erase_if(finishing_, [](const Voice& voice) { return voice.remaining <= 0; });
  }
  for (Sample* source : sources) release(source);
}

SoundMixer::Role SoundMixer::roleOfKind(const std::string& kind) {
  if (kind == "voice") return Role::Speech;
  if (kind == "music") return Role::Music;
  return Role::Other;
}

SoundMixer::Expected SoundMixer::expectedAt(const Playback& playback) const {
  auto toSamples = [&](Micros us) { return static_cast<double>(us * rate_ / 1'000'000); };
  Micros onePlay = std::max<Micros>(0, playback.sound()->length() - playback.startOffset());
  Micros heard = sounds_.now() - playback.startedAt();
  auto cursor = static_cast<Micros>(std::llround(playback.position() * 1000.0));
  return {toSamples(cursor), std::max(0.0, toSamples(onePlay * playback.plays() - heard))};
}

void SoundMixer::started(const PlaybackPtr& playback) {
  if (!playback) return;
  Sample* sample = readyToPlay(playback->sound()->symbol());
  if (!sample) return;
  Voice voice;
  voice.samples = sample->samples;
  voice.source = sample;
  voice.role = sample->role;
  voice.length = static_cast<double>(playback->sound()->length() * rate_ / 1'000'000);
  voice.loopStart = static_cast<double>(playback->startOffset() * rate_ / 1'000'000);
  Expected at = expectedAt(*playback);
  voice.cursor = at.cursor;
  voice.remaining = at.remaining;
  voice.volume = voice.heardVolume = static_cast<float>(playback->volume());
  voice.order = ++voicesStarted_;
  playbacks_[playback.get()] = playback;
  std::lock_guard guard(lock_);
  voices_[playback.get()] = std::move(voice);
}

void SoundMixer::stopped(const Playback& playback) {
  if (!playbacks_.erase(&playback)) return;
  if (playback.ended())
    finishVoice(&playback);
  else
    dropVoice(&playback);
}

void SoundMixer::stoppedAll() {
  std::vector<Sample*> sources;
  {
    std::lock_guard guard(lock_);
    for (const auto& voice : finishing_) sources.push_back(voice.source);
    finishing_.clear();
  }
  for (Sample* source : sources) release(source);
}

void SoundMixer::sync() {
  // Every live playback is heard, even one that began before this mixer listened.
  for (const auto& playback : sounds_.playing())
    if (!playbacks_.contains(playback.get())) started(playback);
  updates_.clear();
  for (auto it = playbacks_.begin(); it != playbacks_.end();) {
    auto playback = it->second.lock();
    if (!playback || !playback->playing()) {
      if (playback && playback->ended())
        finishVoice(it->first);
      else
        dropVoice(it->first);
      it = playbacks_.erase(it);
      continue;
    }
    updates_.push_back({it->first, static_cast<float>(playback->volume()), expectedAt(*playback)});
    ++it;
  }
  dropFinished();
  double seconds = microsToSeconds(sounds_.now() - lastSync_);
  lastSync_ = sounds_.now();
  std::lock_guard guard(lock_);
  for (const auto& [id, volume, at] : updates_) {
    auto v = voices_.find(id);
    if (v == voices_.end()) continue;
    v->second.volume = volume;
    steer(v->second, at, seconds);
  }
}

void SoundMixer::steer(Voice& voice, const Expected& at, double seconds) const {
  double behind = voice.remaining - at.remaining;
  if (voice.mixed < kOriginSeconds * rate_ || voice.originSyncs == 0) {
    settleOrigin(voice, behind);
    return;
  }
  behind -= voice.origin;
  if (std::abs(behind) > kJumpSeconds * rate_) {
    skip(voice, behind);
    voice.lag = 0;
    voice.speed = voice.heardSpeed = 1;
    return;
  }
  double blend = seconds > 0 ? 1.0 - std::exp(-seconds / kSmoothingSeconds) : 0.0;
  voice.lag += (behind - voice.lag) * blend;
  double beyond = std::max(0.0, std::abs(voice.lag) - kDeadBandSeconds * rate_);
  double steer = std::copysign(beyond, voice.lag) / (kCatchUpSeconds * rate_);
  voice.speed = 1.0 + std::clamp(steer, -kMaxSteer, kMaxSteer);
}

// The lag before the first mixed sample is the turn's: only the syncs after it count.
void SoundMixer::settleOrigin(Voice& voice, double behind) const {
  if (voice.mixed <= 0) return;
  ++voice.originSyncs;
  voice.origin += (behind - voice.origin) / voice.originSyncs;
}

// Moves a voice on by `samples` within its plays (back when negative).
void SoundMixer::skip(Voice& voice, double samples) {
  const double loop = voice.length - voice.loopStart;
  samples = std::min(samples, voice.remaining);
  voice.remaining -= samples;
  voice.cursor += samples;
  if (loop <= 0) return;
  voice.cursor = voice.loopStart + std::fmod(voice.cursor - voice.loopStart, loop);
  if (voice.cursor < voice.loopStart) voice.cursor += loop;
}

double SoundMixer::lead(const Playback& playback) {
  Expected at = expectedAt(playback);
  std::lock_guard guard(lock_);
  auto v = voices_.find(&playback);
  if (v == voices_.end()) return 0;
  return (at.remaining - v->second.remaining) / rate_;
}

bool SoundMixer::mixVoice(Voice& voice, float* out, int frames) {
  if (!voice.samples || voice.loopStart >= voice.length || voice.remaining <= 0) return false;
  const Samples& s = *voice.samples;
  auto sample = [&](double at) {
    auto i = static_cast<std::size_t>(at);
    return i < s.size() ? static_cast<float>(s[i]) : 0.0f;
  };
  // Volume and speed glide to their new values over one buffer instead of jumping.
  const float from = voice.heardVolume * voice.heardStepBack;
  float volumeStep = (voice.volume * voice.stepBack - from) / static_cast<float>(frames);
  double speedStep = (voice.speed - voice.heardSpeed) / frames;
  float volume = from;
  double speed = voice.heardSpeed;
  const double loop = voice.length - voice.loopStart;
  int i = 0;
  for (; i < frames && voice.remaining > 0; ++i) {
    volume += volumeStep;
    speed += speedStep;
    double whole = std::floor(voice.cursor);
    auto fraction = static_cast<float>(voice.cursor - whole);
    double next = whole + 1 < voice.length ? whole + 1 : voice.loopStart;
    float here = sample(whole);
    float heard = fraction > 0 ? here + (sample(next) - here) * fraction : here;
    out[i] += heard * (volume / 32768.0f);
    voice.cursor += speed;
    while (voice.cursor >= voice.length) voice.cursor -= loop;
    voice.remaining -= speed;
  }
  voice.mixed += i;
  voice.heardVolume = voice.volume;
  voice.heardStepBack = voice.stepBack;
  voice.heardSpeed = voice.speed;
  return true;
}

void SoundMixer::mixInto(Voice& voice, float* out, int frames, const Speaking& speaking) {
  if (voice.role == Role::Music) {
    if (mixVoice(voice, music_.samples.data(), frames)) music_.soundsNow = true;
    return;
  }
  if (voice.role == Role::Other) {
    // Started under speech, it starts lowered; lowered, it is not raised again.
    float target = underSpeech(kStepBackGain, speaking.loudest);
    voice.stepBack = voice.mixed == 0 ? target : std::min(voice.stepBack, target);
    if (voice.mixed == 0) voice.heardStepBack = voice.stepBack;
  } else {
    // An older line steps back at once and comes back as the music does.
    float target =
        voice.order == speaking.newest ? 1.0f : underSpeech(kStepBackGain, speaking.newestVolume);
    auto rise = static_cast<float>(frames / (kDuckReleaseSeconds * rate_));
    voice.stepBack = std::min(target, voice.stepBack + rise);
  }
  mixVoice(voice, out, frames);
}

SoundMixer::Speaking SoundMixer::speakingNow() const {
  Speaking speaking;
  auto listen = [&](const Voice& voice) {
    if (voice.role != Role::Speech || voice.remaining <= 0) return;
    float volume = std::clamp(voice.volume, 0.0f, 1.0f);
    speaking.loudest = std::max(speaking.loudest, volume);
    if (voice.order > speaking.newest)
      speaking.newest = voice.order, speaking.newestVolume = volume;
  };
  for (const auto& [id, voice] : voices_) listen(voice);
  for (const auto& voice : finishing_) listen(voice);
  return speaking;
}

// Adds the music into `out` at its gain under speech. Silent through the last buffer, it
// takes its new gain at once, where no step can be heard: a tune that starts with a line
// is lowered from its first sample.
void SoundMixer::stepBack(Bus& bus, float target, float* out, int frames) const {
  if (!bus.sounding) bus.gain = target;
  bus.sounding = bus.soundsNow;
  const double seconds = target < bus.gain ? kDuckAttackSeconds : kDuckReleaseSeconds;
  const auto glide = static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate_)));
  for (int i = 0; i < frames; ++i) {
    bus.gain += (target - bus.gain) * glide;
    out[i] += bus.samples[static_cast<std::size_t>(i)] * bus.gain;
  }
}

// Holds every sample within the ceiling with a gain that leans in ahead of a peak (the
// whole buffer is known before it is heard) and lets go slowly, so it never jumps within
// a buffer; a mix under the ceiling passes exactly as it is.
void SoundMixer::limit(float* out, int frames) {
  limitGain_.resize(static_cast<std::size_t>(frames));  // allocates only for a larger buffer
  for (int i = 0; i < frames; ++i) {
    float loud = std::abs(out[i]);
    limitGain_[static_cast<std::size_t>(i)] = loud > kCeiling ? kCeiling / loud : 1.0f;
  }
  const auto attack = static_cast<float>(1.0 / (kLimitAttackSeconds * rate_));
  for (int i = frames - 2; i >= 0; --i) {
    auto at = static_cast<std::size_t>(i);
    limitGain_[at] = std::min(limitGain_[at], limitGain_[at + 1] + attack);
  }
  const auto release = static_cast<float>(1.0 / (kLimitReleaseSeconds * rate_));
  float gain = heardLimit_;
  for (int i = 0; i < frames; ++i) {
    gain = std::min(limitGain_[static_cast<std::size_t>(i)], gain + release);
    out[i] = std::clamp(out[i] * gain, -kCeiling, kCeiling);
  }
  heardLimit_ = gain;
}

void SoundMixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard guard(lock_);
  // Lowered as far as the loudest line now speaking is loud: a line fading out lets the
  // music back in as it fades.
  const Speaking speaking = speakingNow();
  // Allocates only for a larger buffer.
  music_.samples.assign(static_cast<std::size_t>(frames), 0.0f);
  music_.soundsNow = false;
  for (auto& [id, voice] : voices_) mixInto(voice, out, frames, speaking);
  for (auto& voice : finishing_) mixInto(voice, out, frames, speaking);
  stepBack(music_, underSpeech(kDuckGain, speaking.loudest), out, frames);
  for (int i = 0; i < frames; ++i) out[i] *= kMasterGain;
  limit(out, frames);
}

}  // namespace platform
