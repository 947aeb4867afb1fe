#include "app/Mixer.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/CheckedAsset.h"

namespace app {

namespace {

constexpr int kRate = 22050;
// About 46 ms a buffer: half the wake-ups of the device thread of 23 ms ones, still
// well under what is heard as late after a press.
constexpr int kBufferFrames = 1024;

// The 16-bit samples held in `bytes` bytes at `data`.
std::shared_ptr<const platform::SoundMixer::Samples> samplesFrom(const Uint8* data,
                                                                 std::size_t bytes) {
  auto samples = std::make_shared<platform::SoundMixer::Samples>(bytes / sizeof(std::int16_t));
  std::copy_n(data, samples->size() * sizeof(std::int16_t),
              reinterpret_cast<Uint8*>(samples->data()));
  return samples;
}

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
  mixer_ = std::make_unique<platform::SoundMixer>(sounds_, rate_);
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
    auto symbol = file.stem().string();
    auto role = platform::SoundMixer::roleOfKind(sounds_.kindOf(symbol));
    // The tunes and the spoken lines are nearly all of the library's weight, and only
    // a few play at a time: each is read as it starts. The effects answer presses and
    // are read at once.
    if (role != platform::SoundMixer::Role::Other)
      mixer_->addSoundReadWhenPlayed(
          symbol, [this, path = file.string()] { return load(path); }, role);
    else if (auto samples = load(file.string()))
      mixer_->addSound(symbol, std::move(samples), role);
  }
  if (!mixer_->hasSounds()) std::cerr << "No sounds found in " << folder << '\n';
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
  int needed =
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, rate_);
  if (needed < 0) {
    std::cerr << "Sound not convertible: " << file << '\n';
    SDL_FreeWAV(data);
    return nullptr;
  }
  // Already as the mixer plays it, as the game's own files are: copied once, not twice.
  if (needed == 0) {
    auto samples = samplesFrom(data, bytes);
    SDL_FreeWAV(data);
    return samples;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(bytes) *
                          static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy(data, data + bytes, work.begin());
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) < 0) {
    std::cerr << "Sound not convertible: " << file << '\n';
    return nullptr;
  }
  return samplesFrom(work.data(), static_cast<std::size_t>(cvt.len_cvt));
}

void Mixer::started(const platform::PlaybackPtr& playback) {
  if (device_) mixer_->started(playback);
}

void Mixer::stopped(const platform::Playback& playback) {
  if (device_) mixer_->stopped(playback);
}

void Mixer::stoppedAll() {
  if (device_) mixer_->stoppedAll();
}

void Mixer::sync() {
  if (device_) mixer_->sync();
}

void Mixer::callback(void* self, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(self);
  int frames = bytes / static_cast<int>(sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  std::fill(out, out + frames, 0.0f);
  mixer->mixer_->mix(out, frames);
}

}  // namespace app
