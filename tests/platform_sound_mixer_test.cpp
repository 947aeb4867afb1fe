// The game's own mixer, headless: driven on the virtual clock the way the sound device
// drives it, with a device clock that may run fast or slow. What it mixes must follow
// the game clock without a jump, and every spoken line must stand clearly above the
// music in the library as the mixer plays them together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SoundMixer.h"
#include "platform/Tween.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/WavFile.h"

using namespace platform;

namespace {

constexpr int kRate = 22050;
constexpr int kDeviceBuffer = 1024;  // frames the device takes at a time, as the window asks
constexpr Micros kFrame = 16'667;    // the game's frame

// The sound system of a game with one mixer behind it, and the device that pulls from it.
struct Rig : AudioBackend {
  Clock clock;
  Trace trace;
  SoundSystem sounds{clock, trace};
  SoundMixer mixer{sounds, kRate};
  Tweener tweens{clock};
  double owed = 0;  // device frames due but not yet taken
  std::vector<float> heard;

  Rig() { sounds.setBackend(this); }
  ~Rig() override { sounds.setBackend(nullptr); }
  void started(const PlaybackPtr& p) override { mixer.started(p); }
  void stopped(const Playback& p) override { mixer.stopped(p); }
  void stoppedAll() override { mixer.stoppedAll(); }

  // One game frame: the clock moves, the game syncs, and the device takes the buffers
  // that fall due by its own clock, `deviceSpeed` times the game's.
  void frame(double deviceSpeed) {
    clock.advanceBy(kFrame);
    tweens.update();
    mixer.sync();
    deviceRuns(microsToSeconds(kFrame) * deviceSpeed);
  }
  // The device takes the buffers that fall due over `seconds` of its own clock.
  void deviceRuns(double seconds) {
    owed += seconds * kRate;
    while (owed >= kDeviceBuffer) {
      std::size_t at = heard.size();
      heard.resize(at + kDeviceBuffer, 0.0f);
      mixer.mix(heard.data() + at, kDeviceBuffer);
      owed -= kDeviceBuffer;
    }
  }
};

// A tune whose every sample tells where in it the mixer is: sample i holds i minus a
// constant, so a jump of the playing position shows as a jump of the value.
constexpr int kRampSamples = 30'870;  // 1.4 s
constexpr int kRampOffset = kRampSamples / 2;

std::shared_ptr<SoundMixer::Samples> ramp() {
  auto s = std::make_shared<SoundMixer::Samples>(kRampSamples);
  for (int i = 0; i < kRampSamples; ++i) (*s)[i] = static_cast<std::int16_t>(i - kRampOffset);
  return s;
}

// Where in the ramp each heard sample from `from` on stands.
std::vector<double> rampPositions(const std::vector<float>& heard, std::size_t from) {
  const float unit = SoundMixer::kMasterGain / 32768.0f;
  std::vector<double> at;
  for (std::size_t i = from; i < heard.size(); ++i) at.push_back(heard[i] / unit + kRampOffset);
  return at;
}

struct DriftCase {
  const char* name;
  double deviceSpeed;
};
void PrintTo(const DriftCase& c, std::ostream* os) {
  *os << c.name << " (" << c.deviceSpeed << ")";
}

class DeviceClockDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DeviceClockDrift, TheMusicGlidesBackInStepWithoutAJumpAndStaysCloseToTheGameClock) {
  Rig rig;
  rig.sounds.setLibrary({{"Ramp", 1400.0}});
  rig.mixer.addSound("Ramp", ramp());
  auto music = rig.sounds.play(rig.sounds.create("Ramp"), 0, 99);
  double worstLead = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    rig.frame(GetParam().deviceSpeed);
    worstLead = std::max(worstLead, std::abs(rig.mixer.lead(*music)));
  }
  // The device takes a whole buffer at a time, so the lead is seen a buffer late at worst.
  const double buffer = static_cast<double>(kDeviceBuffer) / kRate;
  EXPECT_LT(worstLead, 0.02 + buffer) << "seconds between the music and the game clock";

  // From one sample to the next the position moves on by about one sample: the small
  // speed change that steers it, never a jump. The loop's own seam is left out.
  std::vector<double> at = rampPositions(rig.heard, 0);
  // Near the ends of the ramp, and the one or two samples that fall between its last
  // sample and its first, which blend the two.
  auto high = [&](std::size_t i) { return i < at.size() && at[i] > kRampSamples - 3; };
  auto low = [&](std::size_t i) { return i < at.size() && at[i] < 3; };
  auto atSeam = [&](std::size_t i) {
    bool after = (i >= 1 && high(i - 1)) || (i >= 2 && high(i - 2));
    return high(i) || low(i) || (after && (low(i + 1) || low(i + 2)));
  };
  int jumps = 0;
  double fastest = 1, slowest = 1;
  for (std::size_t i = 1; i < at.size(); ++i) {
    if (atSeam(i - 1) || atSeam(i)) continue;
    double step = at[i] - at[i - 1];
    fastest = std::max(fastest, step);
    slowest = std::min(slowest, step);
    if (step < 0.97 || step > 1.03) ++jumps;
  }
  EXPECT_EQ(jumps, 0) << "steps from " << slowest << " to " << fastest << " samples";
  EXPECT_GT(rig.heard.size(), std::size_t(kRate) * 39);
}

INSTANTIATE_TEST_SUITE_P(OnePercent, DeviceClockDrift,
                         ::testing::Values(DriftCase{"Fast", 1.01}, DriftCase{"Slow", 0.99},
                                           DriftCase{"InStep", 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A line started late in a slow turn ---

// The game reads a tune or saves a store, then starts a line: the playback carries the
// time the turn began, while the device has gone on taking buffers; the next turn's
// clock catches up at once.
class LateInItsTurn : public ::testing::TestWithParam<double> {};

TEST_P(LateInItsTurn, ALineIsHeardFromItsFirstSampleToItsLastAtItsOwnSpeed) {
  const double late = GetParam();
  Rig rig;
  rig.sounds.setLibrary({{"Line", 1400.0}});
  rig.mixer.addSound("Line", ramp(), SoundMixer::Role::Speech);
  for (int f = 0; f < 30; ++f) rig.frame(1.0);
  rig.deviceRuns(late);
  std::size_t from = rig.heard.size();
  auto line = rig.sounds.play(rig.sounds.create("Line"));
  rig.clock.advanceBy(static_cast<Micros>(late * 1e6));
  while (rig.heard.size() < from + kRampSamples + kDeviceBuffer) rig.frame(1.0);

  std::vector<double> at = rampPositions(rig.heard, from);
  EXPECT_NEAR(at.front(), 0.0, 0.01) << "the first sample heard";
  double fastest = 1, slowest = 1;
  std::size_t last = 0;
  for (std::size_t i = 1; i < at.size() && at[i] > at[i - 1] - 1; ++i) {
    fastest = std::max(fastest, at[i] - at[i - 1]);
    slowest = std::min(slowest, at[i] - at[i - 1]);
    last = i;
  }
  EXPECT_LT(fastest, 1.005) << "sped up";
  EXPECT_GT(slowest, 0.995) << "slowed down";
  EXPECT_NEAR(at[last], kRampSamples - 1, 1.0) << "the last sample heard";
  EXPECT_NEAR(static_cast<double>(last), kRampSamples - 1, 1.0) << "samples heard";
  EXPECT_TRUE(line->ended());
}

INSTANTIATE_TEST_SUITE_P(Seconds, LateInItsTurn, ::testing::Values(0.1, 0.3, 0.7),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

// --- Sounds held only while they play ---

// A tune the mixer reads as a play starts, as the window has the tunes and the lines read:
// counts its readings and keeps sight of the samples it handed out.
struct TuneOnDisk {
  int reads = 0;
  bool readable = true;
  std::weak_ptr<const SoundMixer::Samples> handed;
  SoundMixer::Reader reader() {
    return [this]() -> std::shared_ptr<const SoundMixer::Samples> {
      ++reads;
      if (!readable) return nullptr;
      auto samples = std::make_shared<const SoundMixer::Samples>(kRate, 8000);
      handed = samples;
      return samples;
    };
  }
  bool held() const { return !handed.expired(); }
};

float loudestSince(const std::vector<float>& heard, std::size_t from) {
  float loudest = 0;
  for (std::size_t i = from; i < heard.size(); ++i) loudest = std::max(loudest, std::abs(heard[i]));
  return loudest;
}

// Heard to its last sample, but not past a stop of everything (the window losing focus):
// the end of a late line is silenced with the rest.
TEST(LateLine, WhatIsLeftOfItOnceItsPlayHasEndedStopsWithEverySound) {
  Rig rig;
  rig.sounds.setLibrary({{"Line", 1400.0}});
  rig.mixer.addSound("Line", ramp(), SoundMixer::Role::Speech);
  auto line = rig.sounds.play(rig.sounds.create("Line"));
  rig.clock.advanceBy(700'000);
  rig.deviceRuns(0.05);
  while (!line->ended()) rig.frame(1.0);
  rig.sounds.stopAll();
  std::size_t from = rig.heard.size();
  for (int f = 0; f < 10; ++f) rig.frame(1.0);
  EXPECT_EQ(loudestSince(rig.heard, from), 0.0f) << "the line's end went on after every sound stopped";
}

TEST(SoundsReadWhenPlayed, AreReadAsAPlayStartsAndLetGoOfOnceNoPlayOfThemIsHeard) {
  Rig rig;
  rig.sounds.setLibrary({{"Tune", 1000.0}, {"Beep", 100.0}});
  TuneOnDisk tune;
  rig.mixer.addSoundReadWhenPlayed("Tune", tune.reader(), SoundMixer::Role::Music);
  auto beep = std::make_shared<const SoundMixer::Samples>(kRate / 10, 8000);
  std::weak_ptr<const SoundMixer::Samples> beepHeld = beep;
  rig.mixer.addSound("Beep", std::move(beep));
  for (int f = 0; f < 10; ++f) rig.frame(1.0);
  EXPECT_EQ(tune.reads, 0) << "read before any play";

  auto first = rig.sounds.play(rig.sounds.create("Tune"), 0, 99);
  auto second = rig.sounds.play(rig.sounds.create("Tune"), 0, 99);
  std::size_t from = rig.heard.size();
  for (int f = 0; f < 30; ++f) rig.frame(1.0);
  EXPECT_EQ(tune.reads, 1) << "two plays at once read it once";
  EXPECT_GT(loudestSince(rig.heard, from), 0.1f) << "not heard";

  first->stop();
  rig.frame(1.0);
  EXPECT_TRUE(tune.held()) << "let go of while a play of it is still heard";
  second->stop();
  rig.frame(1.0);
  EXPECT_FALSE(tune.held()) << "held once no play of it is heard";

  // A play that comes to its end by itself lets go of it too, and the next reads it again.
  rig.sounds.play(rig.sounds.create("Tune"));
  for (int f = 0; f < 90; ++f) rig.frame(1.0);
  EXPECT_EQ(tune.reads, 2);
  EXPECT_FALSE(tune.held()) << "held after its one play ended";
  EXPECT_FALSE(beepHeld.expired()) << "a short sound is held all along";
}

TEST(SoundsReadWhenPlayed, OneThatCannotBeReadIsAskedForOnceAndStaysSilent) {
  Rig rig;
  rig.sounds.setLibrary({{"Tune", 1000.0}});
  TuneOnDisk tune;
  tune.readable = false;
  rig.mixer.addSoundReadWhenPlayed("Tune", tune.reader(), SoundMixer::Role::Music);
  rig.sounds.play(rig.sounds.create("Tune"), 0, 99);
  for (int f = 0; f < 60; ++f) rig.frame(1.0);
  EXPECT_EQ(tune.reads, 1) << "read again at every frame";
  EXPECT_EQ(loudestSince(rig.heard, 0), 0.0f);
}

// --- Speech over the music ---

using nlohmann::json;

double dbOf(double meanSquare) {
  return 10.0 * std::log10(std::max(meanSquare, 1e-20));
}

std::shared_ptr<SoundMixer::Samples> libraryFile(const std::string& symbol) {
  auto wav = testing_support::readWav(std::string(AA_ASSET_DIR) + "/sounds/" + symbol + ".wav");
  return std::make_shared<SoundMixer::Samples>(wav ? std::move(wav->samples)
                                                   : SoundMixer::Samples{});
}

// What the mixer makes of one library sound played alone from its beginning.
std::vector<float> mixedAlone(const std::string& symbol, double lengthMs, SoundMixer::Role role) {
  Rig rig;
  rig.sounds.setLibrary({{symbol, lengthMs}});
  rig.mixer.addSound(symbol, libraryFile(symbol), role);
  rig.sounds.play(rig.sounds.create(symbol));
  while (microsToSeconds(rig.clock.now()) < lengthMs / 1000.0 + 0.2) rig.frame(1.0);
  return rig.heard;
}

// The gain the mixer gives the music, sample by sample, while a line of `lengthMs` is
// spoken from the first sample on: a steady tune under a silent line of that length.
std::vector<float> musicGainUnder(double lengthMs) {
  Rig rig;
  rig.sounds.setLibrary({{"Line", lengthMs}, {"Steady", 1000}});
  const auto lineSamples = static_cast<std::size_t>(lengthMs * kRate / 1000);
  rig.mixer.addSound("Line", std::make_shared<SoundMixer::Samples>(lineSamples, 0),
                     SoundMixer::Role::Speech);
  rig.mixer.addSound("Steady", std::make_shared<SoundMixer::Samples>(kRate, 16384),
                     SoundMixer::Role::Music);
  rig.sounds.play(rig.sounds.create("Steady"), 0, 99);
  rig.sounds.play(rig.sounds.create("Line"));
  while (rig.heard.size() < lineSamples) rig.frame(1.0);
  rig.heard.resize(lineSamples);
  for (float& g : rig.heard) g /= 0.5f * SoundMixer::kMasterGain;
  return rig.heard;
}

// A spoken line's level: the mean power of its 50 ms blocks within 30 dB of its loudest.
double speechLevel(const std::vector<float>& line) {
  const std::size_t block = kRate / 20;
  std::vector<double> power;
  for (std::size_t at = 0; at + block <= line.size(); at += block) {
    double sum = 0;
    for (std::size_t i = at; i < at + block; ++i) sum += double(line[i]) * line[i];
    power.push_back(sum / block);
  }
  double loudest = *std::max_element(power.begin(), power.end());
  double sum = 0;
  int n = 0;
  for (double p : power)
    if (p > loudest / 1000.0) sum += p, ++n;
  return dbOf(sum / n);
}

// The music's level under a line, wherever in the tune the line falls (every half
// second): the mean power of the tune, lowered as the mixer lowers it, over the line.
double loudestUnder(const std::vector<float>& tune, const std::vector<float>& gain) {
  double loudest = 0;
  for (std::size_t at = 0; at + gain.size() <= tune.size(); at += kRate / 2) {
    double sum = 0;
    for (std::size_t i = 0; i < gain.size(); ++i) {
      double heard = double(tune[at + i]) * gain[i];
      sum += heard * heard;
    }
    loudest = std::max(loudest, sum / gain.size());
  }
  return dbOf(loudest);
}

TEST(SpeechOverMusic, EverySpokenLineStandsTenDbAboveTheLoudestStretchOfEveryTuneUnderIt) {
  std::ifstream in(std::string(AA_ASSET_DIR) + "/sounds.json");
  json doc = json::parse(in);
  std::vector<std::pair<std::string, std::vector<float>>> tunes;
  // The tunes that play while a prompt may be speaking.
  for (const char* tune : {"MenuTrack", "TrainingTrack", "GameTrack", "YouWin"})
    for (const auto& s : doc["sounds"])
      if (s["symbol"] == tune)
        tunes.emplace_back(tune, mixedAlone(tune, s["lengthMs"], SoundMixer::Role::Music));
  ASSERT_EQ(tunes.size(), 4u);
  int lines = 0;
  for (const auto& s : doc["sounds"]) {
    if (s["kind"] != "voice") continue;
    std::string symbol = s["symbol"];
    double lengthMs = s["lengthMs"];
    auto line = mixedAlone(symbol, lengthMs, SoundMixer::Role::Speech);
    ASSERT_GT(line.size(), std::size_t(kRate / 10)) << symbol;
    ++lines;
    double speech = speechLevel(line);
    auto gain = musicGainUnder(lengthMs);
    for (const auto& [tune, music] : tunes) {
      double under = loudestUnder(music, gain);
      EXPECT_GE(speech - under, 10.0)
          << symbol << " over " << tune << ": speech " << speech << " dB, music " << under << " dB";
    }
  }
  EXPECT_GT(lines, 0);
}

// --- Speech over the effects of the same press ---

// The library's lengths and kinds, from its sound list.
struct Library {
  json doc = json::parse(std::ifstream(std::string(AA_ASSET_DIR) + "/sounds.json"));
  const json& entry(const std::string& symbol) const {
    for (const auto& s : doc["sounds"])
      if (s["symbol"] == symbol) return s;
    throw std::runtime_error("no sound " + symbol);
  }
  double lengthMs(const std::string& symbol) const { return entry(symbol)["lengthMs"]; }
  SoundMixer::Role role(const std::string& symbol) const {
    return SoundMixer::roleOfKind(entry(symbol)["kind"]);
  }
};

// What the mixer makes of library sounds started on one press, each as its kind plays,
// from the press on; `silenced`, when given, is a line played as silence of its length:
// what it leaves heard of the others. A line `fading`, when given, has spoken for a
// while before the press, and fades out from it as a voice change fades the voice.
std::vector<float> mixedTogether(const Library& library, const std::vector<std::string>& symbols,
                                 const std::string& silenced = "", const std::string& fading = "") {
  Rig rig;
  std::map<std::string, double> lengths;
  for (const auto& symbol : symbols) lengths[symbol] = library.lengthMs(symbol);
  if (!fading.empty()) lengths[fading] = library.lengthMs(fading);
  rig.sounds.setLibrary(lengths);
  double longest = 0;
  for (const auto& [symbol, length] : lengths) {
    auto samples = libraryFile(symbol);
    if (symbol == silenced) std::fill(samples->begin(), samples->end(), std::int16_t{0});
    rig.mixer.addSound(symbol, samples, library.role(symbol));
    longest = std::max(longest, length);
  }
  if (!fading.empty()) {
    auto before = rig.sounds.play(rig.sounds.create(fading));
    for (int f = 0; f < 20; ++f) rig.frame(1.0);
    rig.tweens.to({before, 0.5, {{Prop::Volume, 0}}, 0, kVolumeFadeEase, nullptr});
  }
  const std::size_t press = rig.heard.size();
  const Micros pressedAt = rig.clock.now();
  for (const auto& symbol : symbols) rig.sounds.play(rig.sounds.create(symbol));
  while (microsToSeconds(rig.clock.now() - pressedAt) < longest / 1000.0 + 0.2) rig.frame(1.0);
  rig.heard.erase(rig.heard.begin(), rig.heard.begin() + static_cast<std::ptrdiff_t>(press));
  return rig.heard;
}

// How far a line stands over the rest of the mix over its first word: the mean power of
// each over the line's first half second of speech (its 50 ms blocks within 30 dB of
// its loudest).
double firstWordMargin(const std::vector<float>& line, const std::vector<float>& rest) {
  const std::size_t block = kRate / 20;
  auto power = [&](const std::vector<float>& heard, std::size_t at) {
    double sum = 0;
    for (std::size_t i = at; i < at + block && i < heard.size(); ++i)
      sum += double(heard[i]) * heard[i];
    return sum / block;
  };
  double loudest = 0;
  for (std::size_t at = 0; at + block <= line.size(); at += block)
    loudest = std::max(loudest, power(line, at));
  double spoken = 0, other = 0;
  int blocks = 0;
  for (std::size_t at = 0; at + block <= line.size() && blocks < 10; at += block) {
    if (power(line, at) <= loudest / 1000.0) {
      if (blocks == 0) continue;  // before the first word
    } else {
      spoken += power(line, at), other += power(rest, at);
    }
    ++blocks;
  }
  return dbOf(spoken) - dbOf(other);
}

TEST(SpeechOverEffects, EveryLineStandsTenDbAboveTheEffectsOfItsPressFromItsFirstWord) {
  Library library;
  // What a press may start with a line: a right answer that opens a door on a new best,
  // a navigation press, a tap, a wrong answer, the keypad's Clear.
  const std::vector<std::vector<std::string>> presses = {
      {"BeepCorrect", "Door", "Chirp"}, {"Twinkle"}, {"Chirp"}, {"BeepWrong"}, {"BeepClear"}};
  int lines = 0;
  for (const auto& s : library.doc["sounds"]) {
    if (s["kind"] != "voice") continue;
    std::string symbol = s["symbol"];
    auto line = mixedTogether(library, {symbol});
    ++lines;
    for (auto sounds : presses) {
      sounds.push_back(symbol);
      double margin = firstWordMargin(line, mixedTogether(library, sounds, symbol));
      EXPECT_GE(margin, 10.0) << symbol << " over " << sounds.front()
                              << (sounds.size() > 2 ? " and the rest" : "");
    }
  }
  EXPECT_GT(lines, 0);
}

TEST(SpeechOverSpeech, ALineStartedAsTheOneBeforeFadesStandsTenDbOverItFromItsFirstWord) {
  Library library;
  // The longest line, and ones of every length, as the line before.
  for (const char* before : {"FileWarning", "SelectMission", "Hurry1"})
    for (const auto& s : library.doc["sounds"]) {
      if (s["kind"] != "voice" || s["symbol"] == before) continue;
      std::string symbol = s["symbol"];
      double margin = firstWordMargin(mixedTogether(library, {symbol}),
                                      mixedTogether(library, {symbol}, symbol, before));
      EXPECT_GE(margin, 10.0) << symbol << " over " << before << " fading";
    }
}

// --- The level of the whole mix ---

float peakOf(const std::vector<float>& heard) {
  return loudestSince(heard, 0);
}

TEST(TheWholeMix, IsRaisedToAListeningLevelAndNeverPastTheCeiling) {
  Library library;
  // The line of the highest peak alone, the win screen's explosion under its tune and a
  // line, and a right answer with its door and a hurry over the mission music.
  const std::vector<std::vector<std::string>> scenes = {
      {"YourGear"},
      {"ExplodeWin", "YouWin", "Congrats3"},
      {"GameTrack", "Hurry4", "BeepCorrect", "Door", "Chirp"}};
  for (const auto& scene : scenes)
    EXPECT_LE(peakOf(mixedTogether(library, scene)), SoundMixer::kCeiling) << scene.front();
  for (const char* line : {"YourGear", "Mission9", "FileWarning"})
    EXPECT_GT(speechLevel(mixedTogether(library, {line})), -17.0) << line << " is quiet";

  // Three sounds at full scale at once.
  Rig rig;
  rig.sounds.setLibrary({{"Loud", 500.0}});
  auto square = std::make_shared<SoundMixer::Samples>(kRate / 2);
  for (std::size_t i = 0; i < square->size(); ++i) (*square)[i] = (i / 25) % 2 ? 32767 : -32767;
  rig.mixer.addSound("Loud", square);
  for (int n = 0; n < 3; ++n) rig.sounds.play(rig.sounds.create("Loud"));
  for (int f = 0; f < 40; ++f) rig.frame(1.0);
  EXPECT_LE(peakOf(rig.heard), SoundMixer::kCeiling);
  EXPECT_GT(peakOf(rig.heard), 0.85f) << "held far under the ceiling";
}

TEST(SpeechOverMusic, TheGamesSoundListTellsTheMixerWhatIsSpokenAndWhatIsMusic) {
  testing_support::Scenario game;
  const auto& sounds = game.platform().sounds;
  const std::pair<const char*, SoundMixer::Role> cases[] = {
      {"Mission3", SoundMixer::Role::Speech},  {"Hurry1", SoundMixer::Role::Speech},
      {"Congrats2", SoundMixer::Role::Speech}, {"GameTrack", SoundMixer::Role::Music},
      {"MenuTrack", SoundMixer::Role::Music},  {"YouWin", SoundMixer::Role::Music},
      {"Twinkle", SoundMixer::Role::Other},    {"NoSuchSound", SoundMixer::Role::Other}};
  for (const auto& [symbol, role] : cases)
    EXPECT_EQ(SoundMixer::roleOfKind(sounds.kindOf(symbol)), role) << symbol;
}

}  // namespace
