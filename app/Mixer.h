#pragma once
// The real sound device: SDL's audio thread plays what platform::SoundMixer mixes
// from the live playbacks, read from the library's WAV files. Without a device
// nothing is heard and nothing else changes.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/Sound.h"
#include "platform/SoundMixer.h"

namespace app {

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
  std::shared_ptr<const Samples> load(const std::string& file) const;

  platform::SoundSystem& sounds_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 22050;
  std::unique_ptr<platform::SoundMixer> mixer_;  // made once the device's rate is known
};

}  // namespace app
