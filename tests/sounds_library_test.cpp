// The sound library on disk (assets/sounds/*.wav) against its list
// (assets/sounds.json): every file decodes as the mixer takes it, lasts exactly
// as long as the list says, stays under the ceiling, is not silent, the voices
// share one level with the music under them, no spoken line clicks, no effect
// startles over the tunes, and the loops join without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/helpers/Loudness.h"
#include "tests/helpers/WavFile.h"

namespace {

using testing_support::Loudness;
using testing_support::readWav;
using testing_support::Wav;

using nlohmann::json;

constexpr int kRate = 22050;  // the mixer's own rate: nothing is resampled at play
constexpr double kFullScale = 32768.0;
const double kCeiling = kFullScale * std::pow(10.0, -1.0 / 20.0);  // -1 dBFS
constexpr std::uintmax_t kLibraryBudget = 10'000'000;

double dbfs(double meanSquare) {
  return 10.0 * std::log10(std::max(meanSquare, 1e-12) / (kFullScale * kFullScale));
}

// The level of what is heard: the mean power of the 100 ms blocks louder than -40 dBFS.
double heardLevel(const std::vector<std::int16_t>& s) {
  const std::size_t block = kRate / 10;
  double sum = 0;
  int blocks = 0;
  for (std::size_t at = 0; at + block <= s.size(); at += block) {
    double power = 0;
    for (std::size_t i = at; i < at + block; ++i) power += double(s[i]) * s[i];
    power /= block;
    if (dbfs(power) > -40.0) {
      sum += power;
      ++blocks;
    }
  }
  return blocks ? dbfs(sum / blocks) : -120.0;
}

double rmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
  double power = 0;
  for (std::size_t i = from; i < from + count; ++i) power += double(s[i]) * s[i];
  return dbfs(power / count);
}

// The median of a sliding window of whole numbers under 2^17 (the turns of 16-bit
// samples): a count per value in a Fenwick tree, so each step costs a few dozen reads.
class RunningMedian {
 public:
  void add(int value, int count) {
    size_ += count;
    for (int i = value + 1; i <= kValues; i += i & -i) tree_[i] += count;
  }
  int median() const {  // the upper one of an even count, found by halving the tree
    int rank = size_ / 2, at = 0;
    for (int step = kValues; step > 0; step /= 2)
      if (at + step <= kValues && tree_[at + step] <= rank) {
        at += step;
        rank -= tree_[at];
      }
    return at;
  }

 private:
  static constexpr int kValues = 1 << 17;
  std::vector<int> tree_ = std::vector<int>(kValues + 1, 0);
  int size_ = 0;
};

// Where the slope turns (the second difference) far more sharply than around it: ten
// times the RMS of the turns in the 20 ms around, as a pulse alone in a stop does, or
// 120 times their median, as the sharp pulses of a quiet voiced stretch do, whose
// waveform is smooth between them. Either is heard as a click. Turns under 200 (about
// -44 dBFS) are left out, too small to be heard over anything.
std::vector<std::size_t> loneSpikes(const std::vector<std::int16_t>& s) {
  constexpr double kOverRms = 10.0, kOverMedian = 120.0, kAudible = 200.0;
  const std::size_t n = s.size(), half = kRate / 100;
  std::vector<int> jump(n, 0);
  std::vector<double> prefix(n + 1, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) jump[i] = std::abs(s[i + 1] - 2 * s[i] + s[i - 1]);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + double(jump[i]) * jump[i];
  RunningMedian window;
  for (std::size_t i = 0; i < std::min(n, half); ++i) window.add(jump[i], 1);
  std::vector<std::size_t> spikes;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + half < n) window.add(jump[i + half], 1);
    if (i > half) window.add(jump[i - half - 1], -1);
    const std::size_t lo = i > half ? i - half : 0, hi = std::min(n, i + half + 1);
    const double j = jump[i];
    const double rms = std::sqrt((prefix[hi] - prefix[lo] - j * j) / double(hi - lo - 1));
    if (j > kAudible && (j > kOverRms * std::max(rms, 1.0) || j > kOverMedian * std::max(window.median(), 1)))
      spikes.push_back(i);
  }
  return spikes;
}

struct Entry {
  std::string symbol, kind;
  double lengthMs;
  Wav wav;
};

class SoundLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(std::string(AA_ASSET_DIR) + "/sounds.json");
    json doc = json::parse(in);
    for (const auto& s : doc["sounds"]) {
      Entry e{s["symbol"].get<std::string>(),
              s["kind"].get<std::string>(),
              s["lengthMs"].get<double>(),
              {}};
      auto wav = readWav(folder() / (e.symbol + ".wav"));
      if (wav) e.wav = std::move(*wav);
      entries().push_back(std::move(e));
    }
  }
  static std::filesystem::path folder() { return std::filesystem::path(AA_ASSET_DIR) / "sounds"; }
  static std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
  }
  static const Entry& entry(const std::string& symbol) {
    for (const auto& e : entries())
      if (e.symbol == symbol) return e;
    static const Entry none{};
    ADD_FAILURE() << "not in the list: " << symbol;
    return none;
  }
};

TEST_F(SoundLibrary, EveryListedSoundDecodesAsMono16BitAtTheMixersRateAndLastsItsListedLength) {
  ASSERT_FALSE(entries().empty());
  for (const auto& e : entries()) {
    SCOPED_TRACE(e.symbol);
    ASSERT_FALSE(e.wav.samples.empty()) << "missing, unreadable or empty";
    EXPECT_EQ(e.wav.channels, 1);
    EXPECT_EQ(e.wav.rate, kRate);
    EXPECT_EQ(e.wav.bits, 16);
    // Exact to the sample: a loop listed shorter than its file would jump at its seam.
    EXPECT_DOUBLE_EQ(e.wav.samples.size() * 1000.0 / kRate, e.lengthMs);
  }
  std::uintmax_t bytes = 0;
  for (const auto& f : std::filesystem::directory_iterator(folder())) bytes += f.file_size();
  EXPECT_LE(bytes, kLibraryBudget);
}

TEST_F(SoundLibrary, PeaksStayUnderMinusOneDbfsAndNothingIsSilent) {
  for (const auto& e : entries()) {
    SCOPED_TRACE(e.symbol);
    int peak = 0;
    for (auto v : e.wav.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, kCeiling);
    EXPECT_GT(heardLevel(e.wav.samples), -40.0) << "silent or nearly";
  }
}

TEST_F(SoundLibrary, VoicesShareOneLevelAndTheMusicSitsUnderThem) {
  std::vector<double> voices;
  for (const auto& e : entries())
    if (e.kind == "voice") voices.push_back(heardLevel(e.wav.samples));
  ASSERT_FALSE(voices.empty());
  std::vector<double> sorted = voices;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (const auto& e : entries()) {
    if (e.kind != "voice") continue;
    EXPECT_NEAR(heardLevel(e.wav.samples), median, 1.5) << e.symbol;
  }
  // What plays while a prompt may be speaking.
  for (const char* music : {"MenuTrack", "TrainingTrack", "GameTrack", "YouWin"})
    EXPECT_LT(heardLevel(entry(music).wav.samples), median - 4.0) << music;
}

TEST_F(SoundLibrary, NoSpokenLineClicks) {
  for (const auto& e : entries()) {
    if (e.kind != "voice") continue;
    for (std::size_t at : loneSpikes(e.wav.samples))
      ADD_FAILURE() << e.symbol << ": a click at " << at * 1000 / kRate << " ms";
  }
}

// The explosion plays on the mission music's channel, and every effect over the tunes.
TEST_F(SoundLibrary, TheExplosionSitsNearTheTunesAndNoEffectStandsFarOverThem) {
  const std::vector<const char*> tunes{"MenuTrack", "TrainingTrack", "GameTrack", "YouWin"};
  std::vector<double> tuneLevels;
  for (const char* tune : tunes) tuneLevels.push_back(Loudness(entry(tune).wav.samples, kRate).integrated());
  const auto [quietest, loudest] = std::minmax_element(tuneLevels.begin(), tuneLevels.end());

  const double explosion = Loudness(entry("ExplodeWin").wav.samples, kRate).integrated();
  EXPECT_LE(explosion, *quietest + 4.0);
  EXPECT_GE(explosion, *loudest - 4.0);
  for (const auto& e : entries()) {
    if (e.kind == "voice" || std::find(tunes.begin(), tunes.end(), e.symbol) != tunes.end()) continue;
    EXPECT_LE(Loudness(e.wav.samples, kRate).maxMomentary(), *quietest + 9.0) << e.symbol << " at its loudest";
  }
}

TEST_F(SoundLibrary, TheLoopsJoinWithoutAClickOrAGap) {
  // Played with 99 loops on the menu-music channel.
  for (const char* loop : {"MenuTrack", "TrainingTrack"}) {
    SCOPED_TRACE(loop);
    const auto& s = entry(loop).wav.samples;
    ASSERT_GT(s.size(), std::size_t(kRate));
    // The steps within 5 ms either side of the seam, the seam itself left out.
    const std::size_t near = kRate / 200;
    std::vector<int> steps;
    for (std::size_t i = 1; i <= near; ++i) {
      steps.push_back(std::abs(s[i] - s[i - 1]));
      steps.push_back(std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const int usualStep = steps[steps.size() / 2];
    // Going from the last sample back to the first is a step like those around it, not a click.
    EXPECT_LE(std::abs(s.back() - s.front()), 3 * usualStep);
    // And sound runs on across it: neither end fades out or starts from silence.
    const std::size_t edge = kRate / 20;
    EXPECT_GT(rmsDb(s, 0, edge), -45.0);
    EXPECT_GT(rmsDb(s, s.size() - edge, edge), -45.0);
  }
}

}  // namespace
