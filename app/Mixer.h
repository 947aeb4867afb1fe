#pragma once
// The real sound device. Every live playback of the platform becomes a voice of
// this mixer: the sound's samples from the playback's start position to the
// sound's end, once per play, at the playback's current volume. The game's thread tells the
// mixer what to play (the backend hooks and sync()); SDL's audio thread only
// reads the mixer's own copies, under a lock. Without a device nothing is heard
// and nothing else changes.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Sound.h"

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
  // Once per frame on the game's thread: gives every live playback a voice, copies
  // each playback's volume to its voice, puts a voice that has drifted from the
  // clock back in step, and drops voices whose playback has ended or gone.
  void sync();

 private:
  using Samples = std::vector<std::int16_t>;
  struct Voice {
    std::shared_ptr<const Samples> samples;
    std::int64_t length = 0;     // samples in the sound, as the library gives its length
    std::int64_t loopStart = 0;  // where every play begins: the playback's start position
    std::int64_t cursor = 0;     // next sample within the sound
    std::int64_t remaining = 0;  // samples still to be heard, over all plays
    float volume = 1;            // where the game wants it
    float heardVolume = 1;       // where the last mixed sample had it, for a ramp without clicks
  };
  struct Expected {
    std::int64_t cursor, remaining;
  };
  // What sync() hands to a voice under the lock.
  struct Update {
    const platform::Playback* id;
    float volume;
    Expected at;
  };

  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);
  void loadLibrary(const std::string& folder);
  std::shared_ptr<const Samples> load(const std::string& file) const;
  Expected expectedAt(const platform::Playback& playback) const;

  platform::SoundSystem& sounds_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 22050;
  std::map<std::string, std::shared_ptr<const Samples>> library_;
  // Game thread only: the playbacks behind the voices.
  std::map<const platform::Playback*, std::weak_ptr<platform::Playback>> playbacks_;
  std::vector<Update> updates_;  // sync()'s list, kept for its capacity: no allocation per frame
  std::mutex lock_;  // guards voices_
  std::map<const platform::Playback*, Voice> voices_;
};

}  // namespace app
