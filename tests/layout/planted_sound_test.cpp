// Sounds as a broken install may leave them: WAV headers that claim a rate, a channel
// count or a length no recording has. A rate of 1 Hz would make every byte of the file
// 22050 samples at the mixer's rate; such a file is refused before anything converts
// it, said once with why, and the game plays on without it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/Mixer.h"
#include "platform/AssetFile.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "tests/helpers/PlantedAssets.h"
#include "tests/helpers/WavFile.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr int kMixerRate = 22050;

SDL_AudioSpec specOf(int freq, SDL_AudioFormat format, int channels) {
  SDL_AudioSpec spec{};
  spec.freq = freq;
  spec.format = format;
  spec.channels = static_cast<Uint8>(channels);
  return spec;
}

TEST(SoundHeaders, OnlyARealRateChannelCountAndLengthAreConverted) {
  constexpr std::uint64_t kCap = platform::caps::kSoundBytes;
  // Ten minutes of 16-bit mono at 22050 Hz, in bytes.
  constexpr std::uint64_t kLongest = 600ull * 22050 * 2;
  struct Case {
    const char* name;
    SDL_AudioSpec spec;
    std::uint64_t bytes;
    const char* why;  // "" when the sound can be converted
  };
  const Case cases[] = {
      {"the game's own", specOf(22050, AUDIO_S16LSB, 1), 3'175'200, ""},
      {"CD stereo", specOf(44100, AUDIO_S16LSB, 2), kCap, ""},
      {"telephone, 8-bit", specOf(8000, AUDIO_U8, 1), 2'000'000, ""},
      {"studio float 7.1", specOf(192000, AUDIO_F32LSB, 8), kCap, ""},
      {"24-bit, as SDL hands it on", specOf(48000, AUDIO_S32LSB, 2), kCap, ""},
      {"ten minutes exactly", specOf(22050, AUDIO_S16LSB, 1), kLongest, ""},
      {"a sample past ten minutes", specOf(22050, AUDIO_S16LSB, 1), kLongest + 2,
       "longer than 10 minutes"},
      {"1 Hz under the cap", specOf(1, AUDIO_S16LSB, 1), kCap, "sample rate 1 Hz"},
      {"1 Hz, a few bytes", specOf(1, AUDIO_S16LSB, 1), 64, "sample rate 1 Hz"},
      {"rate 0", specOf(0, AUDIO_S16LSB, 1), 64, "sample rate 0 Hz"},
      {"just under a real rate", specOf(7999, AUDIO_S16LSB, 1), 64, "sample rate 7999 Hz"},
      {"above any real rate", specOf(192001, AUDIO_S16LSB, 1), 64, "sample rate 192001 Hz"},
      {"negative rate", specOf(-44100, AUDIO_S16LSB, 1), 64, "sample rate -44100 Hz"},
      {"no channels", specOf(22050, AUDIO_S16LSB, 0), 64, "0 channels"},
      {"nine channels", specOf(22050, AUDIO_S16LSB, 9), 64, "9 channels"},
      {"255 channels", specOf(22050, AUDIO_S16LSB, 255), 64, "255 channels"},
      {"no sample format", specOf(22050, 0, 1), 64, "0-bit samples"},
      {"24-bit words", specOf(22050, 24 | SDL_AUDIO_MASK_SIGNED, 1), 64, "24-bit samples"},
      {"8 kHz 8-bit past ten minutes", specOf(8000, AUDIO_U8, 1), kCap, "longer than 10 minutes"},
      // Each byte of 8-bit samples at 8000 Hz takes 24 while SDL converts them.
      {"8 kHz 8-bit 7.1 under the cap", specOf(8000, AUDIO_U8, 8), kCap, "too large to convert"},
      {"8 kHz 8-bit, 3 MB", specOf(8000, AUDIO_U8, 1), 3'000'000, "too large to convert"},
      {"16-bit float, which SDL has not",
       specOf(22050, 16 | SDL_AUDIO_MASK_DATATYPE | SDL_AUDIO_MASK_SIGNED, 1), 64,
       "not convertible"},
  };
  for (const auto& c : cases) {
    std::string problem = app::soundProblem(c.spec, c.bytes, kMixerRate);
    // SDL's own words may follow ours.
    EXPECT_EQ(problem.substr(0, std::strlen(c.why)), c.why) << c.name;
    EXPECT_EQ(problem.empty(), *c.why == '\0') << c.name << ": " << problem;
  }
}

class PlantedSounds : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(assets_); }
  fs::path plant(const std::string& name, const WavHeader& header) {
    fs::path file = assets_ / name;
    writeAsset(file, wavBytes(header));
    return file;
  }
  fs::path assets_ = freshAssetFolder("aa-sounds-");
};

TEST_F(PlantedSounds, AbsurdHeadersAreRefusedSaidOnceWithWhyAndRealOnesRead) {
  struct Case {
    const char* name;
    WavHeader header;
    const char* why;      // nullptr when read; "" for a refusal in SDL's own words
    std::size_t samples;  // at the mixer's rate, when read
  };
  // Headers as rate, channels, bits, data bytes[, format tag, data bytes claimed].
  // None is so large that reading it as it claims would take more than a moment or
  // 100 MB.
  const Case cases[] = {
      {"slow.wav", {100, 1, 16, 4000}, "sample rate 100 Hz", 0},
      {"fast.wav", {400000, 1, 16, 4000}, "sample rate 400000 Hz", 0},
      {"no-rate.wav", {0, 1, 16, 4000}, "", 0},
      {"no-channels.wav", {22050, 0, 16, 4000}, "", 0},
      {"many-channels.wav", {22050, 200, 16, 4000}, "200 channels", 0},
      {"endless.wav", {8000, 1, 8, 4'800'008}, "longer than 10 minutes", 0},
      {"surround.wav", {8000, 8, 8, 3'000'000}, "too large to convert", 0},
      {"cut-short.wav", {22050, 1, 16, 4000, 1, 0xffff'fff0}, "truncated", 0},
      {"a-byte-short.wav", {22050, 1, 16, 4000, 1, 4001}, "truncated", 0},
      {"byte.wav", {22050, 1, 8, 2205}, nullptr, 2205},
      {"deep.wav", {22050, 1, 24, 6615}, nullptr, 2205},
      {"float.wav", {22050, 1, 32, 8820, 3}, nullptr, 2205},
      {"stereo-cd.wav", {44100, 2, 16, 17640}, nullptr, 2205},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = plant(c.name, c.header);
    auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    auto samples = app::readSound(file.string(), kMixerRate);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1);
    if (!c.why) {
      ASSERT_NE(samples, nullptr) << said;
      EXPECT_NEAR(static_cast<double>(samples->size()), static_cast<double>(c.samples), 8);
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(samples, nullptr);
    std::string line = "Sound not readable: " + file.string() + " (" + c.why;
    if (*c.why) line += ")\n";
    EXPECT_EQ(timesSaid(said, line), 1) << said;
    EXPECT_EQ(timesSaid(said, "Sound not"), 1) << said;
  }
}

TEST_F(PlantedSounds, EverySoundOfTheGameIsReadWithNothingSaid) {
  int sounds = 0;
  testing::internal::CaptureStderr();
  for (const auto& entry : fs::directory_iterator(fs::path(AA_ASSET_DIR) / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    EXPECT_NE(app::readSound(entry.path().string(), kMixerRate), nullptr) << entry.path();
    ++sounds;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_GT(sounds, 0);
}

// The whole library as the window reads it, on SDL's silent device: an effect is read
// at once, a tune only as it is played, and a tune refused is not read again.
TEST_F(PlantedSounds, ARefusedSoundIsSaidOnceHoweverOftenItIsPlayed) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // Small, so that even read as they claim they would convert in a moment.
  fs::path effect = plant("Twinkle.wav", {1, 1, 16, 100});
  fs::path tune = plant("GameTrack.wav", {200, 1, 16, 8000});
  plant("BeepCorrect.wav", {22050, 1, 16, 4410});
  platform::Clock clock;
  platform::Trace trace;
  platform::SoundSystem sounds(clock, trace);
  sounds.setLibrary({{"Twinkle", 600}, {"GameTrack", 72'000}, {"BeepCorrect", 100}});
  sounds.setKinds({{"Twinkle", "effect"}, {"GameTrack", "music"}, {"BeepCorrect", "effect"}});
  testing::internal::CaptureStderr();
  {
    app::Mixer mixer(sounds, assets_.string());
    EXPECT_TRUE(mixer.hasDevice());
    for (const char* symbol : {"GameTrack", "BeepCorrect", "GameTrack", "Twinkle", "GameTrack"}) {
      auto playback = sounds.play(sounds.create(symbol));
      mixer.sync();
      clock.advanceBy(50'000);
      mixer.sync();
      playback->stop();
      mixer.sync();
    }
  }
  std::string said = testing::internal::GetCapturedStderr();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_EQ(timesSaid(said, "Sound not readable: " + effect.string() + " (sample rate 1 Hz)\n"), 1)
      << said;
  EXPECT_EQ(timesSaid(said, "Sound not readable: " + tune.string() + " (sample rate 200 Hz)\n"), 1)
      << said;
  EXPECT_EQ(timesSaid(said, "Sound not"), 2) << said;
}

}  // namespace
