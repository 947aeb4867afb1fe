#pragma once
// Sound playback. A Sound is a library symbol with a length; playing it returns a
// new Playback whose position follows the clock. The backend only listens: the
// silent one for tests does nothing, the desktop one mixes real samples.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animatable.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace platform {

class Sound {
 public:
  Sound(std::string symbol, Micros length) : symbol_(std::move(symbol)), length_(length) {}
  const std::string& symbol() const { return symbol_; }
  Micros length() const { return length_; }
  double lengthMs() const { return static_cast<double>(length_) / 1000.0; }

 private:
  std::string symbol_;
  Micros length_;
};

using SoundPtr = std::shared_ptr<const Sound>;

class SoundSystem;

class Playback : public Animatable, public std::enable_shared_from_this<Playback> {
 public:
  const SoundPtr& sound() const { return sound_; }
  double volume() const { return volume_; }
  void setVolume(double v);
  // Milliseconds into the sound, within the current play, never beyond its length;
  // frozen once stopped or ended. A playback started at or beyond the end stands at
  // the end.
  double position() const;
  bool playing() const { return !stopped_ && !ended_; }
  bool ended() const { return ended_; }
  void stop();
  // Runs only when the playback reaches its end by itself.
  void onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

  // For the mixer: where this playback started, in clock time and in the sound.
  Micros startedAt() const { return startedAt_; }
  Micros startOffset() const { return startOffset_; }
  int plays() const { return plays_; }

  double get(Prop prop) const override { return prop == Prop::Volume ? volume_ : 0; }
  void set(Prop prop, double value) override {
    if (prop == Prop::Volume) setVolume(value);
  }

  Playback(SoundSystem& system, SoundPtr sound, Micros startOffset, int plays, Micros now);
  ~Playback() override;

 private:
  friend class SoundSystem;
  void finish();
  Micros positionAt(Micros now) const;
  // How long the whole playback lasts, all plays together.
  Micros total() const;

  SoundSystem* system_;
  SoundPtr sound_;
  Micros startOffset_;
  int plays_;
  Micros startedAt_;
  double volume_ = 1.0;
  bool stopped_ = false;
  bool ended_ = false;
  Micros frozenPosition_ = 0;
  Clock::EventId endEvent_ = 0;
  std::function<void()> onComplete_;
};

using PlaybackPtr = std::shared_ptr<Playback>;

// What a mixer hears of the playbacks: each audible one once when it starts and
// once when it stops or ends; silent ones (no length left to play) not at all.
// With no backend, or this one as it is, the game is silent and positions still
// follow the clock: that is how the tests run.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void started(const PlaybackPtr&) {}
  virtual void stopped(const Playback&) {}
  // Every sound was stopped at once (the window lost focus, a screen silenced all):
  // nothing that was playing may still be heard, not even a play that had ended.
  virtual void stoppedAll() {}
};

class SoundSystem {
 public:
  SoundSystem(Clock& clock, Trace& trace) : clock_(clock), trace_(trace) {}

  // Library lengths, in milliseconds, by symbol.
  void setLibrary(std::map<std::string, double> lengthsMs) { lengths_ = std::move(lengthsMs); }
  // What each sound is ("voice", "music", "effect"), by symbol; "" for one not listed.
  void setKinds(std::map<std::string, std::string> kinds) { kinds_ = std::move(kinds); }
  std::string kindOf(const std::string& symbol) const {
    auto it = kinds_.find(symbol);
    return it == kinds_.end() ? std::string() : it->second;
  }
  // An unknown symbol makes a silent sound of no length, and says so.
  SoundPtr create(const std::string& symbol);

  // `plays` is the number of times the sound is heard: 1 plays it once, 99 ninety-nine
  // times; 0 and below count as 1. Every play runs from `startMs` to the end of the
  // sound. Started at or beyond the end, the playback is silent and ends at once
  // (on the clock's next step). No sound at all counts as a silent one.
  PlaybackPtr play(const SoundPtr& sound, double startMs = 0, int plays = 1);
  void stopAll();

  void setBackend(AudioBackend* backend) { backend_ = backend; }
  std::vector<PlaybackPtr> playing() const;
  Micros now() const { return clock_.now(); }

 private:
  friend class Playback;
  Clock& clock_;
  Trace& trace_;
  AudioBackend* backend_ = nullptr;
  std::map<std::string, double> lengths_;
  std::map<std::string, std::string> kinds_;
  // Playing playbacks are kept alive here: a sound nobody holds still plays to its end.
  std::vector<PlaybackPtr> live_;
};

}  // namespace platform
