#pragma once
// Records every sound the platform starts, in order (the game's own channels only
// keep the last). Either attach it for its lifetime (SoundLog log(s.platform())),
// or make one that outlives the scenario and set it as the sound system's backend
// (s.platform().sounds.setBackend(&log)).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Sound.h"

namespace testing_support {

class SoundLog : public platform::AudioBackend {
 public:
  SoundLog() = default;
  explicit SoundLog(platform::Platform& platform) : platform_(&platform) {
    platform_->sounds.setBackend(this);
  }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;
  ~SoundLog() override {
    if (platform_) platform_->sounds.setBackend(nullptr);
  }
  void started(const platform::PlaybackPtr& playback) override {
    symbols.push_back(playback->sound()->symbol());
  }
  int count(const std::string& symbol) const {
    return static_cast<int>(std::count(symbols.begin(), symbols.end(), symbol));
  }
  void clear() { symbols.clear(); }
  std::vector<std::string> symbols;

 private:
  platform::Platform* platform_ = nullptr;
};

}  // namespace testing_support
