// Sound playback on a small library: positions, plays, stops, stop-all and end notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Sound.h"

using namespace platform;

namespace {

// Hears what the mixer would be told.
struct RecordingBackend : AudioBackend {
  // One list for starts and stops, so a test can check their order too; a sound that is silent
  // from the start leaves no entry at all.
  std::vector<std::string> calls;
  void started(const PlaybackPtr& p) override { calls.push_back("start " + p->sound()->symbol()); }
  void stopped(const Playback& p) override { calls.push_back("stop " + p.sound()->symbol()); }
};

struct Speakers {
  Clock clock;
  Trace trace;
  SoundSystem sounds{clock, trace};
  RecordingBackend backend;
  int endNotices = 0;

  Speakers() {
    sounds.setLibrary({{"Tune", 1000}, {"Tick", 100}});
    sounds.setBackend(&backend);
  }
  void advanceTo(double seconds) { clock.advanceTo(secondsToMicros(seconds)); }
  // startMs counts in milliseconds, while advanceTo takes seconds. Ends of all playbacks started
  // here add up in the one endNotices, so a test with several checks the sum.
  PlaybackPtr play(const std::string& symbol, double startMs = 0, int plays = 1) {
    auto pb = sounds.play(sounds.create(symbol), startMs, plays);
    pb->onComplete([this] { ++endNotices; });
    return pb;
  }
};

// Tests on this fixture use the speakers' members by name; the tests that loop over cases build
// fresh Speakers for each case, so that the clock starts at 0 again.
struct SoundTest : ::testing::Test, Speakers {};

TEST_F(SoundTest, ASoundHasItsLibraryLengthAndAnUnknownOneIsSilent) {
  EXPECT_EQ(sounds.create("Tune")->lengthMs(), 1000);
  auto missing = play("Nowhere");
  EXPECT_TRUE(trace.contains("Unknown sound: Nowhere"));
  EXPECT_EQ(missing->sound()->lengthMs(), 0);
  // The clock already stands at 0: no time passes, but what is due at this moment runs, and a
  // sound of no length is due to end at once.
  advanceTo(0);
  EXPECT_TRUE(missing->ended());
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SoundTest, PositionsFollowTheClockAndStayReadableAfterAStop) {
  auto pb = play("Tune", 250);
  EXPECT_EQ(pb->volume(), 1);
  advanceTo(0.5);
  EXPECT_EQ(pb->position(), 750);
  pb->stop();
  advanceTo(5.0);
  EXPECT_FALSE(pb->playing());
  EXPECT_EQ(pb->position(), 750);
  EXPECT_EQ(endNotices, 0) << "a stopped playback never reports an end";
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"start Tune", "stop Tune"}));
}

TEST(SoundCases, PlaysRepeatFromTheStartPositionAndEndOnce) {
  struct Case {
    const char* name;
    double startMs;
    int plays;
    double readAt, positionThen, endsAt;
  };
  // Every play begins at startMs, not just the first: from 600 ms a play lasts 400 ms, so two end
  // at 0.8 s, and 0.5 s is 100 ms into the second, at 700. For 99 plays, 98.25 s is 98 whole plays
  // and 250 ms.
  const Case cases[] = {
      {"one play", 0, 1, 0.4, 400, 1.0},
      {"three plays", 0, 3, 2.5, 500, 3.0},
      {"two plays from 600 ms", 600, 2, 0.5, 700, 0.8},
      {"99 means ninety-nine plays", 0, 99, 98.25, 250, 99.0},
      {"no plays count as one", 0, 0, 0.5, 500, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Speakers t;
    auto pb = t.play("Tune", c.startMs, c.plays);
    t.advanceTo(c.readAt);
    EXPECT_EQ(pb->position(), c.positionThen);
    t.advanceTo(c.endsAt - 0.001);
    EXPECT_TRUE(pb->playing());
    EXPECT_EQ(t.endNotices, 0);
    t.advanceTo(c.endsAt);
    EXPECT_TRUE(pb->ended());
    EXPECT_EQ(pb->position(), 1000);
    // Time well past the end shows that the notice is not given a second time.
    t.advanceTo(c.endsAt + 10);
    EXPECT_EQ(t.endNotices, 1);
  }
}

TEST(SoundCases, StartedAtOrBeyondItsEndItIsSilentAndEnds) {
  for (double startMs : {1000.0, 5000.0}) {
    SCOPED_TRACE(startMs);
    Speakers t;
    auto pb = t.play("Tune", startMs);
    // A start of 5000 ms is held to the sound's length of 1000.
    EXPECT_EQ(pb->position(), 1000);
    t.advanceTo(0);
    EXPECT_TRUE(pb->ended());
    EXPECT_TRUE(t.backend.calls.empty()) << "nothing is heard";

    // Stopped before it could end, it still stands at its end: resuming from its
    // position stays silent instead of starting the sound over.
    Speakers u;
    auto early = u.play("Tune", startMs);
    u.sounds.stopAll();
    EXPECT_EQ(early->position(), 1000);
  }
}

TEST_F(SoundTest, StopAllStopsEveryPlaybackHeldOrNot) {
  auto held = play("Tune");
  play("Tune", 300);  // nobody keeps this one
  play("Tick", 0, 50);
  advanceTo(0.2);
  sounds.stopAll();
  EXPECT_TRUE(sounds.playing().empty());
  EXPECT_FALSE(held->playing());
  EXPECT_EQ(held->position(), 200);
  advanceTo(10);
  EXPECT_EQ(endNotices, 0);
  // Both plays of Tune were stopped, the unheld one included.
  EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "stop Tune"), 2);

  auto after = play("Tick");
  EXPECT_EQ(sounds.playing(), (std::vector<PlaybackPtr>{after}));
  advanceTo(10.1);
  EXPECT_EQ(endNotices, 1);
}

TEST_F(SoundTest, ANewPlaybackLeavesTheEarlierOnesAlone) {
  auto first = play("Tune");
  advanceTo(0.3);
  first->setVolume(0.4);
  auto second = play("Tune");
  advanceTo(0.5);
  EXPECT_EQ(first->position(), 500);
  EXPECT_EQ(first->volume(), 0.4);
  EXPECT_EQ(second->position(), 200);
  EXPECT_EQ(second->volume(), 1);
  // The first ended at 1.0 s; the second, begun at 0.3 s, ends now.
  advanceTo(1.3);
  EXPECT_EQ(endNotices, 2);
}

TEST_F(SoundTest, APlaybackNobodyHoldsStillPlaysToItsEnd) {
  // The returned pointer is dropped here, so the sound system itself must keep the playback alive
  // until its end.
  play("Tune");
  advanceTo(1.0);
  EXPECT_EQ(endNotices, 1);
}

}  // namespace
