#include "app/Mixer.h"

#include "app/CheckedAsset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace app {

namespace {

constexpr int kRate = 22050;
constexpr int kBufferFrames = 512;
// A voice further than this from where the clock says it should be is moved there.
constexpr double kMaxDriftSeconds = 0.15;
// Leaves room for a voice over the music and an effect without hard clipping.
constexpr float kMasterGain = 0.8f;

}  // namespace

Mixer::Mixer(platform::SoundSystem& sounds, const std::string& soundFolder) : sounds_(sounds) {
  sounds_.setBackend(this);
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    std::cerr << "No audio: the game runs silent\n";
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &Mixer::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::cerr << "No audio device (" << SDL_GetError() << "): the game runs silent\n";
    return;
  }
  rate_ = have.freq;
  loadLibrary(soundFolder);
  SDL_PauseAudioDevice(device_, 0);
}

Mixer::~Mixer() {
  sounds_.setBackend(nullptr);
  if (device_) SDL_CloseAudioDevice(device_);
}

void Mixer::loadLibrary(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const auto& file = entry.path();
    if (file.extension() != ".wav") continue;
    if (auto samples = load(file.string())) library_[file.stem().string()] = std::move(samples);
  }
  if (library_.empty()) std::cerr << "No sounds found in " << folder << '\n';
}

std::shared_ptr<const Mixer::Samples> Mixer::load(const std::string& file) const {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  SDL_RWops* stream = openAssetStream(file, platform::caps::kSoundBytes);
  if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &data, &bytes)) {
    std::cerr << "Sound not readable: " << file << " (" << SDL_GetError() << ")\n";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, rate_) < 0) {
    std::cerr << "Sound not convertible: " << file << '\n';
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(bytes) *
                          static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy(data, data + bytes, work.begin());
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    std::cerr << "Sound not convertible: " << file << '\n';
    return nullptr;
  }
  int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  auto samples =
      std::make_shared<Samples>(static_cast<std::size_t>(outBytes) / sizeof(std::int16_t));
  std::copy_n(work.data(), samples->size() * sizeof(std::int16_t),
              reinterpret_cast<Uint8*>(samples->data()));
  return samples;
}

Mixer::Expected Mixer::expectedAt(const platform::Playback& playback) const {
  auto toSamples = [&](platform::Micros us) { return us * rate_ / 1'000'000; };
  platform::Micros onePlay =
      std::max<platform::Micros>(0, playback.sound()->length() - playback.startOffset());
  platform::Micros heard = sounds_.now() - playback.startedAt();
  auto cursor = static_cast<platform::Micros>(std::llround(playback.position() * 1000.0));
  return {toSamples(cursor),
          std::max<std::int64_t>(0, toSamples(onePlay * playback.plays() - heard))};
}

void Mixer::started(const platform::PlaybackPtr& playback) {
  if (!device_ || !playback) return;
  auto it = library_.find(playback->sound()->symbol());
  if (it == library_.end()) return;
  Voice voice;
  voice.samples = it->second;
  voice.length = playback->sound()->length() * rate_ / 1'000'000;
  voice.loopStart = playback->startOffset() * rate_ / 1'000'000;
  Expected at = expectedAt(*playback);
  voice.cursor = at.cursor;
  voice.remaining = at.remaining;
  voice.volume = voice.heardVolume = static_cast<float>(playback->volume());
  playbacks_[playback.get()] = playback;
  std::lock_guard guard(lock_);
  voices_[playback.get()] = std::move(voice);
}

void Mixer::stopped(const platform::Playback& playback) {
  if (!playbacks_.erase(&playback)) return;
  std::lock_guard guard(lock_);
  voices_.erase(&playback);
}

void Mixer::sync() {
  if (!device_) return;
  // Every live playback is heard, even one that began before this mixer listened.
  for (const auto& playback : sounds_.playing())
    if (!playbacks_.contains(playback.get())) started(playback);
  updates_.clear();
  for (auto it = playbacks_.begin(); it != playbacks_.end();) {
    auto playback = it->second.lock();
    if (!playback || !playback->playing()) {
      {
        std::lock_guard guard(lock_);
        voices_.erase(it->first);
      }
      it = playbacks_.erase(it);
      continue;
    }
    updates_.push_back({it->first, static_cast<float>(playback->volume()), expectedAt(*playback)});
    ++it;
  }
  auto maxDrift = static_cast<std::int64_t>(kMaxDriftSeconds * rate_);
  std::lock_guard guard(lock_);
  for (const auto& [id, volume, at] : updates_) {
    auto v = voices_.find(id);
    if (v == voices_.end()) continue;
    v->second.volume = volume;
    if (std::abs(v->second.remaining - at.remaining) > maxDrift) {
      v->second.cursor = at.cursor;
      v->second.remaining = at.remaining;
    }
  }
}

void Mixer::callback(void* self, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(self);
  int frames = bytes / static_cast<int>(sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  std::fill(out, out + frames, 0.0f);
  mixer->mix(out, frames);
}

void Mixer::mix(float* out, int frames) {
  std::lock_guard guard(lock_);
  for (auto& [id, voice] : voices_) {
    if (!voice.samples || voice.loopStart >= voice.length) continue;
    const Samples& s = *voice.samples;
    // The volume glides to its new value over one buffer instead of jumping.
    float step = (voice.volume - voice.heardVolume) / static_cast<float>(frames);
    float volume = voice.heardVolume;
    for (int i = 0; i < frames && voice.remaining > 0; ++i) {
      volume += step;
      auto at = static_cast<std::size_t>(voice.cursor);
      if (at < s.size()) out[i] += static_cast<float>(s[at]) * (volume / 32768.0f);
      if (++voice.cursor >= voice.length) voice.cursor = voice.loopStart;
      --voice.remaining;
    }
    voice.heardVolume = voice.volume;
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * kMasterGain, -1.0f, 1.0f);
}

}  // namespace app
