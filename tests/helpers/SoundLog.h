#pragma once
// Records every sound the platform starts, in order: set it as the sound
// system's backend (s.platform().sounds.setBackend(&log)).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace testing_support {

struct SoundLog : platform::AudioBackend {
  std::vector<std::string> symbols;
  void started(const platform::PlaybackPtr& playback) override {
    symbols.push_back(playback->sound()->symbol());
  }
  long count(const std::string& symbol) const { return std::count(symbols.begin(), symbols.end(), symbol); }
};

}  // namespace testing_support
