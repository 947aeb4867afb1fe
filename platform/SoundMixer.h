#pragma once
// The mixing behind the sound device, free of any device so that it runs headless.
// Every live playback becomes a voice: the sound's samples from the playback's start
// position to the sound's end, once per play, at the playback's current volume. The
// game's thread tells the mixer what to play (started, stopped, sync()); the device's
// thread only calls mix(), which reads the mixer's own copies under a lock.
//
// While anything is spoken the music and the effects step back, so that the words stand
// clearly above them: the music comes back when the line is over, while an effect, a
// short sound, stays where it stepped back to its end rather than swell. A line still
// sounding (fading out) under a newer one steps back under it the same way. The whole mix
// is then raised to a comfortable listening level and held under the top by a limiter.
//
// The device's clock and the game's clock never run at exactly the same speed. A voice
// that drifts from where the game clock says it should be is brought back by playing it
// a little faster or slower for a while, never by a jump that would be heard. A voice's
// own timeline begins at its first mixed sample: a playback started at the end of a turn
// that did slow work carries that turn's time, and is heard late by that much from its
// start; only drift after that is steered, and a late voice still plays to its end.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace platform {

class SoundMixer {
 public:
  using Samples = std::vector<std::int16_t>;
  // What a sound is to the mix: speech lowers the music and the effects while it plays.
  enum class Role { Other, Speech, Music };
  // The level of the whole mix: the library's files are made with room to spare, and
  // the limiter takes the rare peaks of a loud line over the music.
  static constexpr float kMasterGain = 1.6f;
  // No sample of the mix goes past this (-1 dB under full scale).
  static constexpr float kCeiling = 0.891f;

  SoundMixer(SoundSystem& sounds, int rate);

  // Reads a sound's samples, at the mixer's rate; null when they cannot be read.
  using Reader = std::function<std::shared_ptr<const Samples>()>;

  // The samples of a library sound, at the mixer's rate.
  void addSound(const std::string& symbol, std::shared_ptr<const Samples> samples,
                Role role = Role::Other);
  // A sound read only as a play of it starts, and let go of as soon as no play of it
  // is heard: the tunes and the spoken lines weigh megabytes, and only a few play at
  // a time. One that cannot be read is not asked for again.
  void addSoundReadWhenPlayed(const std::string& symbol, Reader read, Role role = Role::Other);
  bool hasSounds() const { return !library_.empty(); }
  // The role of a sound by its kind in the sound list ("voice", "music", ...).
  static Role roleOfKind(const std::string& kind);

  void started(const PlaybackPtr& playback);
  // A playback stopped is silent at once; one that reached its end by the game clock
  // plays on until its voice has played its last sample.
  void stopped(const Playback& playback);
  // Silences the plays that have ended but are still heard to their last sample.
  void stoppedAll();
  // Once per frame on the game's thread: gives every live playback a voice, copies
  // each playback's volume to its voice, steers a voice that has drifted from the
  // clock back in step, and drops voices whose playback has ended or gone.
  void sync();
  // The device's thread: adds `frames` samples of every voice into `out`, which the
  // caller has cleared, and holds the sum within -1..1.
  void mix(float* out, int frames);

  // How far a playback's voice is ahead of the game clock, in seconds (negative when
  // behind, as a voice started late in its turn stays); 0 for a playback without a voice.
  double lead(const Playback& playback);

 private:
  struct Sample {
    std::shared_ptr<const Samples> samples;
    Role role = Role::Other;
    Reader read;  // for a sound held only while heard
  };
  struct Voice {
    std::shared_ptr<const Samples> samples;
    Sample* source = nullptr;  // in library_, whose entries stay where they are
    Role role = Role::Other;
    double length = 0;        // samples in the sound, as the library gives its length
    double loopStart = 0;     // where every play begins: the playback's start position
    double cursor = 0;        // the next sample within the sound, between samples while steered
    double remaining = 0;     // samples still to be heard, over all plays
    float volume = 1;         // where the game wants it
    float heardVolume = 1;    // where the last mixed sample had it, for a ramp without clicks
    double lag = 0;           // samples behind the clock, smoothed over the last syncs
    double speed = 1;         // sound samples per device sample: where the steering wants it
    double heardSpeed = 1;    // the speed the last mixed sample had, for a glide
    double mixed = 0;         // device samples mixed of it so far
    std::uint64_t order = 0;  // later voices have higher numbers
    float stepBack = 1;       // its gain under speech: where it is going...
    float heardStepBack = 1;  // ...and where the last mixed sample had it
    // How far behind the game clock its own timeline stands, in samples: the mean lag
    // over the syncs of its first moments, before any steering.
    double origin = 0;
    int originSyncs = 0;
  };
  // The music of one buffer, before it steps back under speech.
  struct Bus {
    std::vector<float> samples;
    float gain = 1;          // at the last mixed sample
    bool sounding = false;   // anything mixed into it in the last buffer
    bool soundsNow = false;  // anything mixed into it in this one
  };
  struct Expected {
    double cursor, remaining;
  };
  // What sync() hands to a voice under the lock.
  struct Update {
    const Playback* id;
    float volume;
    Expected at;
  };

  Expected expectedAt(const Playback& playback) const;
  // The library sound's samples, read now if it is read when played; null if there are none.
  Sample* readyToPlay(const std::string& symbol);
  void dropVoice(const Playback* id);
  // Lets go of a voice's samples when it was the last voice that played them.
  static void release(Sample* source);
  void finishVoice(const Playback* id);
  void dropFinished();
  void steer(Voice& voice, const Expected& at, double seconds) const;
  void settleOrigin(Voice& voice, double behind) const;
  static void skip(Voice& voice, double samples);
  static bool mixVoice(Voice& voice, float* out, int frames);
  // What is spoken in this buffer, as the rest of the mix steps back under it.
  struct Speaking {
    float loudest = 0;         // the loudest line's volume, 0 to 1
    std::uint64_t newest = 0;  // the order of the line started last
    float newestVolume = 0;    // and its volume
  };
  Speaking speakingNow() const;
  // Mixes a voice into `out`, or a tune into the music's bus.
  void mixInto(Voice& voice, float* out, int frames, const Speaking& speaking);
  void stepBack(Bus& bus, float target, float* out, int frames) const;
  void limit(float* out, int frames);

  SoundSystem& sounds_;
  int rate_;
  std::map<std::string, Sample> library_;
  // Game thread only: the playbacks behind the voices, and the clock at the last sync.
  std::map<const Playback*, std::weak_ptr<Playback>> playbacks_;
  std::vector<Update> updates_;  // sync()'s list, kept for its capacity: no allocation per frame
  Micros lastSync_ = 0;
  std::uint64_t voicesStarted_ = 0;
  std::mutex lock_;  // guards voices_ and the device thread's state below
  std::map<const Playback*, Voice> voices_;
  // Voices of playbacks already ended by the game clock, playing out their last samples;
  // apart, since a new playback may take an ended one's address.
  std::vector<Voice> finishing_;
  Bus music_;
  std::vector<float> limitGain_;  // the limiter's gain over one buffer
  float heardLimit_ = 1;          // the limiter's gain at the last mixed sample
};

}  // namespace platform
