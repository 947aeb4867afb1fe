#include "app/Mixer.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// What any recording is made at: a header outside these is damage, not a sound.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;
constexpr int kMostChannels = 8;  // 7.1, the most SDL converts
// SDL converts in one buffer of the samples' bytes times a multiple that the format and
// the rates set, up to 24 for 8-bit samples at 8000 Hz. CD stereo under the file cap
// takes 32 MB of it.
constexpr std::uint64_t kMostConversionBytes = 64 << 20;

std::shared_ptr<const platform::SoundMixer::Samples> refuse(const std::string& file,
                                                            const std::string& why) {
  std::cerr << "Sound not readable: " << file << " (" << why << ")\n";
  return nullptr;
}

using WavData = std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)>;

// Why the chunks of the WAV file on `stream` do not fit in it; empty when they do, or
// when it is no RIFF file at all (SDL says why). SDL allocates what a chunk claims
// before reading it: a chunk claiming more than the file holds would have it set
// aside up to 4 GB for a few bytes.
std::string chunkProblem(SDL_RWops* stream) {
  Sint64 size = SDL_RWsize(stream);
  char riff[12] = {};
  if (SDL_RWread(stream, riff, sizeof riff, 1) != 1 || std::string_view(riff, 4) != "RIFF" ||
      std::string_view(riff + 8, 4) != "WAVE")
    size = 0;
  for (Sint64 at = 12; at + 8 <= size;) {
    SDL_RWseek(stream, at + 4, RW_SEEK_SET);
    Sint64 length = SDL_ReadLE32(stream);
    Sint64 body = at + 8;
    if (body + length > size) return "truncated";
    at = body + length + (length & 1);
  }
  SDL_RWseek(stream, 0, RW_SEEK_SET);
  return {};
}

// SDL's conversion of samples of `spec` to the mixer's, mono 16-bit at `rate`: 0 when
// none is needed, negative when there is none.
int buildConversion(SDL_AudioCVT& cvt, const SDL_AudioSpec& spec, int rate) {
  return SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, rate);
}

}  // namespace

std::string soundProblem(const SDL_AudioSpec& spec, std::uint64_t bytes, int mixerRate) {
  if (spec.freq < kLowestRate || spec.freq > kHighestRate)
    return "sample rate " + std::to_string(spec.freq) + " Hz";
  if (spec.channels < 1 || spec.channels > kMostChannels)
    return std::to_string(spec.channels) + " channels";
  int bits = SDL_AUDIO_BITSIZE(spec.format);
  if (bits != 8 && bits != 16 && bits != 32) return std::to_string(bits) + "-bit samples";
  std::uint64_t frames = bytes / (spec.channels * static_cast<std::uint64_t>(bits / 8));
  if (frames >
      static_cast<std::uint64_t>(kLongestSoundSeconds) * static_cast<std::uint64_t>(spec.freq))
    return "longer than " + std::to_string(kLongestSoundSeconds / 60) + " minutes";
  SDL_AudioCVT cvt;
  if (buildConversion(cvt, spec, mixerRate) < 0)
    return std::string("not convertible: ") + SDL_GetError();
  if (bytes * static_cast<std::uint64_t>(std::max(cvt.len_mult, 1)) > kMostConversionBytes)
    return "too large to convert";
  return {};
}

std::shared_ptr<const platform::SoundMixer::Samples> readSound(const std::string& file, int rate) {
  SDL_AudioSpec spec{};
  Uint8* loaded = nullptr;
  Uint32 bytes = 0;
  SDL_RWops* stream = openAssetStream(file, platform::caps::kSoundBytes);
  if (!stream) return refuse(file, SDL_GetError());
  if (auto problem = chunkProblem(stream); !problem.empty()) {
    SDL_RWclose(stream);
    return refuse(file, problem);
  }
  if (!SDL_LoadWAV_RW(stream, 1, &spec, &loaded, &bytes)) return refuse(file, SDL_GetError());
  WavData data(loaded, &SDL_FreeWAV);
  if (auto problem = soundProblem(spec, bytes, rate); !problem.empty())
    return refuse(file, problem);
  SDL_AudioCVT cvt;
  int needed = buildConversion(cvt, spec, rate);
  if (needed < 0) return refuse(file, std::string("not convertible: ") + SDL_GetError());
  // Already as the mixer plays it, as the game's own files are: copied once, not twice.
  if (needed == 0) return samplesFrom(data.get(), bytes);
  std::vector<Uint8> work(static_cast<std::size_t>(bytes) *
                          static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy_n(data.get(), bytes, work.begin());
  data.reset();
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) < 0)
    return refuse(file, std::string("not convertible: ") + SDL_GetError());
  return samplesFrom(work.data(), static_cast<std::size_t>(cvt.len_cvt));
}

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
          symbol, [this, path = file.string()] { return readSound(path, rate_); }, role);
    else if (auto samples = readSound(file.string(), rate_))
      mixer_->addSound(symbol, std::move(samples), role);
  }
  if (!mixer_->hasSounds()) std::cerr << "No sounds found in " << folder << '\n';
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
