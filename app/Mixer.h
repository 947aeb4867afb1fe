#pragma once
// The real sound device: SDL's audio thread plays what platform::SoundMixer mixes
// from the live playbacks, read from the library's WAV files. Without a device
// nothing is heard and nothing else changes.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Sound.h"
#include "platform/SoundMixer.h"

namespace app {

// The longest a sound may play: the longest tune lasts 72 s. A header that claims
// more (a rate of 1 Hz makes minutes of every byte) is refused before anything is
// converted, so that no work grows with what it claims.
inline constexpr int kLongestSoundSeconds = 600;

// Why samples of `spec` filling `bytes` bytes are no sound a mixer at `mixerRate` can
// play (a rate or channel count no recording has, a sample size SDL never hands on,
// longer than any sound could be, too large a conversion); empty when they can be
// converted.
std::string soundProblem(const SDL_AudioSpec& spec, std::uint64_t bytes, int mixerRate);

// The WAV file's samples as the mixer plays them, mono 16-bit at `rate`; null, with
// "Sound not readable: <file> (<why>)" on standard error, when they cannot be.
std::shared_ptr<const platform::SoundMixer::Samples> readSound(const std::string& file, int rate);

class Mixer : public platform::AudioBackend {
 public:
  // Opens the default output device and reads the library sounds, one
  // <symbol>.wav each, from `soundFolder`; registers itself as the backend of `sounds`.
  Mixer(platform::SoundSystem& sounds, const std::string& soundFolder);
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  bool hasDevice() const { return device_ != 0; }

  void started(const platform::PlaybackPtr& playback) override;
  void stopped(const platform::Playback& playback) override;
  void stoppedAll() override;
  // Once per frame on the game's thread (platform::SoundMixer::sync).
  void sync();

 private:
  using Samples = platform::SoundMixer::Samples;

  static void callback(void* self, Uint8* stream, int bytes);
  void loadLibrary(const std::string& folder);

  platform::SoundSystem& sounds_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 22050;
  std::unique_ptr<platform::SoundMixer> mixer_;  // made once the device's rate is known
};

}  // namespace app
