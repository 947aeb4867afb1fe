// Value animation on small fixtures: curves, sequences, holding and restarting,
// takeover, kills, the freeze, and fades of playbacks that are gone.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Platform.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Anything with properties; starts with every property at 0.
struct Probe : Animatable {
  // Holds only the properties that have been set; get answers 0 for the others without adding
  // them.
  std::map<Prop, double> values;
  double get(Prop prop) const override {
    auto it = values.find(prop);
    return it == values.end() ? 0 : it->second;
  }
  void set(Prop prop, double value) override { values[prop] = value; }
};

// A stage ticking ten times a second, so that every tick falls on a whole 100 ms.
struct Stage {
  static PlatformOptions options() {
    PlatformOptions o;
    o.dataFolder = std::filesystem::temp_directory_path() / "aa-tween-test-unused";
    return o;
  }
  // Declared before probe and log, so it is destroyed after them. The completions made by note
  // write to log and must not run that late.
  Platform p{options()};
  std::shared_ptr<Probe> probe = std::make_shared<Probe>();
  std::vector<std::string> log;

  Stage() {
    p.scenes.merge(
        nlohmann::json::parse(R"({"stage": {"frameRate": 10}, "classes": {"Root": {}}})"),
        "fixture");
    // Lengths are in milliseconds: a Blip started at 0 is over by 0.3, while a Voice outlasts a
    // one-second fade.
    p.sounds.setLibrary({{"Voice", 3000}, {"Blip", 300}});
    p.setRoot(p.create("Root"));
    p.start();
  }

  void advanceTo(double seconds) { p.clock.advanceTo(secondsToMicros(seconds)); }
  long long nowMs() const { return p.clock.now() / 1000; }
  // A completion that notes its name and the time it ran.
  std::function<void()> note(const std::string& name) {
    // Copies the name but reads the clock only when it runs, so the entry shows the completion
    // time, as in "a@200".
    return [this, name] { log.push_back(name + "@" + std::to_string(nowMs())); };
  }
  double x() const { return probe->get(Prop::X); }
  double y() const { return probe->get(Prop::Y); }
  TweenSpec move(double seconds, std::vector<PropValue> to, const std::string& name = {},
                 double delay = 0, Ease ease = Ease::Linear) {
    // Without a name the tween gets an empty function, and its end leaves no trace in the log.
    std::function<void()> done = name.empty() ? nullptr : note(name);
    return TweenSpec{probe, seconds, std::move(to), delay, ease, std::move(done)};
  }
};

// Gives each test its own Stage and lets it use the helpers unqualified. The table tests use plain
// TEST instead and build a new Stage for each row, so that every row starts at time 0.
struct TweenTest : ::testing::Test, Stage {};

TEST(TweenCases, CurvesMeetTheirEndPointsAndMidValues) {
  struct Case {
    Ease ease;
    double t, expected;
  };
  // The values follow from the formulas. CubicInOut at 0.25 is 4 * 0.25^3 = 0.0625, and at 0.75 it
  // is 1 - 0.0625. ExpoInOut at 0.25 is 2^-5 / 2 = 0.015625. QuadOut at 0.5 is 1 - 0.5^2 = 0.75.
  const Case cases[] = {
      {Ease::CubicInOut, 0.25, 0.0625}, {Ease::CubicInOut, 0.5, 0.5},
      {Ease::CubicInOut, 0.75, 0.9375}, {Ease::ExpoInOut, 0.25, 0.015625},
      {Ease::ExpoInOut, 0.5, 0.5},      {Ease::ExpoInOut, 0.75, 0.984375},
      {Ease::QuartIn, 0.5, 0.0625},     {Ease::QuintIn, 0.5, 0.03125},
      {Ease::QuadOut, 0.5, 0.75},       {Ease::Linear, 0.3, 0.3},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-12) << static_cast<int>(c.ease);
  for (Ease ease : {Ease::Linear, Ease::CubicInOut, Ease::ExpoInOut, Ease::QuartIn, Ease::QuintIn,
                    Ease::QuadOut}) {
    // The ends are compared exactly, without a tolerance. The bare exponential formula would give
    // 2^-10 / 2 at 0, not 0, and a tween has to land on its target value.
    EXPECT_EQ(applyEase(ease, 0), 0) << static_cast<int>(ease);
    EXPECT_EQ(applyEase(ease, 1), 1) << static_cast<int>(ease);
  }
}

TEST_F(TweenTest, ATweenFollowsItsCurveAndCompletesOnTheTickItEnds) {
  p.tweens.to(move(1.0, {{Prop::X, 100}}, "done", 0, Ease::CubicInOut));
  advanceTo(0.3);
  EXPECT_NEAR(x(), 100 * applyEase(Ease::CubicInOut, 0.3), 1e-9);
  advanceTo(0.5);
  EXPECT_NEAR(x(), 50, 1e-9);
  // This lies between two ticks; the last one ran at 0.9, so the tween is not finished yet.
  advanceTo(0.95);
  EXPECT_TRUE(log.empty());
  advanceTo(1.0);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(log, (Log{"done@1000"}));
}

TEST_F(TweenTest, ATweenWithNoChangeStillTakesItsWholeDuration) {
  probe->set(Prop::X, 7);
  // Start and target are both 7. The tween still serves as a wait and may not be cut short.
  p.tweens.to(move(2.0, {{Prop::X, 7}}, "wait"));
  // With no properties at all it is a pure delay with a completion.
  p.tweens.to(move(2.0, {}, "nothing"));
  advanceTo(1.9);
  EXPECT_TRUE(log.empty());
  advanceTo(2.0);
  EXPECT_EQ(log, (Log{"wait@2000", "nothing@2000"}));
}

TEST_F(TweenTest, ADelayedTweenStartsFromTheValueItFindsWhenItsDelayEnds) {
  p.tweens.to(move(1.0, {{Prop::X, 100}}, "done", 0.5));
  advanceTo(0.4);
  probe->set(Prop::X, 60);  // moved by someone else while the tween waits
  advanceTo(0.5);
  // The start value is read now, not when the tween was made: it runs from 60 to 100, which gives
  // 80 half way, at 1.0.
  EXPECT_EQ(x(), 60);
  advanceTo(1.0);
  EXPECT_NEAR(x(), 80, 1e-9);
  advanceTo(1.5);
  EXPECT_EQ(log, (Log{"done@1500"}));
}

TEST_F(TweenTest, SequenceStepsRunThenTogetherWithOffsetsAndDelays) {
  auto other = std::make_shared<Probe>();
  auto seq = p.tweens.sequence();
  seq->then(move(0.2, {{Prop::X, 10}}, "a"));                                 // 0.0 - 0.2
  // The offset counts from the end of the step before: 0.2 + 0.3 = 0.5.
  seq->then(move(0.2, {{Prop::Y, 10}}, "b"), 0.3);                            // 0.5 - 0.7
  // Starts along with the step before it, at 0.5, and its own delay of 0.1 comes on top.
  seq->together({other, 0.2, {{Prop::X, 5}}, 0.1, Ease::Linear, note("c")});  // 0.6 - 0.8
  // Follows the latest end so far, 0.8 from the delayed step, rather than the 0.7 at which "b"
  // ends.
  seq->then(move(0.1, {{Prop::Alpha, 1}}, "d"));                              // 0.8 - 0.9
  seq->onComplete(note("sequence"));

  advanceTo(0.4);
  EXPECT_EQ(x(), 10);
  EXPECT_EQ(y(), 0) << "the offset holds the second step back";
  advanceTo(0.6);
  EXPECT_NEAR(y(), 5, 1e-9);
  advanceTo(0.7);
  EXPECT_NEAR(other->get(Prop::X), 2.5, 1e-9) << "the step's own delay adds to its start";
  advanceTo(1.5);
  // The last step and the sequence end on the same tick, and the step's completion runs first.
  EXPECT_EQ(log, (Log{"a@200", "b@700", "c@800", "d@900", "sequence@900"}));
  EXPECT_EQ(other->get(Prop::X), 5);
  EXPECT_EQ(probe->get(Prop::Alpha), 1);
}

TEST(TweenCases, HoldingPlayingAndRestarting) {
  struct Case {
    const char* name;
    std::function<void(Stage&)> run;
  };
  const Case cases[] = {
      {"made paused, it waits until played",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence(true);
         seq->then(t.move(0.2, {{Prop::X, 10}}, "step"));
         seq->onComplete(t.note("sequence"));
         t.advanceTo(1.0);
         EXPECT_EQ(t.x(), 0);
         seq->play();
         t.advanceTo(1.2);
         EXPECT_EQ(t.log, (Log{"step@1200", "sequence@1200"}));
       }},
      {"made paused and restarted at once, it runs from its start",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence(true);
         seq->then(t.move(0.4, {{Prop::X, 10}}));
         seq->onComplete(t.note("sequence"));
         // A restart also lifts the initial pause, so no play is needed.
         seq->restart();
         t.advanceTo(0.4);
         EXPECT_EQ(t.log, (Log{"sequence@400"}));
       }},
      {"a pause keeps the place and withholds completions; resuming goes on from there",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(1.0, {{Prop::X, 100}}, "step"));
         seq->onComplete(t.note("sequence"));
         t.advanceTo(0.4);
         // 0.4 of the 1.0 seconds are used up. Resumed at 3.0, the remaining 0.6 end at 3.6, and X
         // is at 90 one tick earlier.
         seq->pause();
         t.advanceTo(3.0);
         EXPECT_NEAR(t.x(), 40, 1e-9);
         EXPECT_TRUE(t.log.empty());
         seq->resume();
         t.advanceTo(3.5);
         EXPECT_NEAR(t.x(), 90, 1e-9);
         t.advanceTo(3.6);
         EXPECT_EQ(t.log, (Log{"step@3600", "sequence@3600"}));
       }},
      {"playing on after the end changes nothing and never completes twice",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(0.2, {{Prop::X, 10}}, "step"));
         seq->onComplete(t.note("sequence"));
         t.advanceTo(1.0);
         // The sequence completed at 0.2. None of these calls may rewind it or log a second
         // completion.
         seq->stop();
         seq->play();
         seq->pause();
         seq->resume();
         t.advanceTo(2.0);
         EXPECT_EQ(t.x(), 10);
         EXPECT_EQ(t.log, (Log{"step@200", "sequence@200"}));
       }},
      {"a restart restores the start values and runs the whole sequence again",
       [](Stage& t) {
         t.probe->set(Prop::X, 5);
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(0.2, {{Prop::X, 10}}));
         seq->then(t.move(0.2, {{Prop::Y, 10}}));
         seq->onComplete(t.note("sequence"));
         // By now the first step is done, with X at 10, and the second is half way through Y.
         t.advanceTo(0.3);
         seq->pause();
         // The start values are back before the clock moves again: X returns to 5, not 0. The
         // pause is lifted too, so the 0.4 seconds run from 0.3 to 0.7.
         seq->restart();
         EXPECT_EQ(t.x(), 5);
         EXPECT_EQ(t.y(), 0);
         t.advanceTo(0.5);
         EXPECT_NEAR(t.x(), 10, 1e-9);
         EXPECT_EQ(t.y(), 0);
         t.advanceTo(1.0);
         EXPECT_EQ(t.log, (Log{"sequence@700"}));
       }},
      {"a single tween restarted after its end runs again",
       [](Stage& t) {
         auto tween = t.p.tweens.to(t.move(0.2, {{Prop::X, 10}}, "tween"));
         t.advanceTo(0.5);
         // Puts X back to 0 at once and runs the full 0.2 seconds again, from 0.5 to 0.7.
         tween->restart();
         EXPECT_EQ(t.x(), 0);
         t.advanceTo(0.6);
         EXPECT_NEAR(t.x(), 5, 1e-9);
         t.advanceTo(1.0);
         EXPECT_EQ(t.log, (Log{"tween@200", "tween@700"}));
       }},
      {"a sequence restarted by its own completion runs once per restart",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(0.2, {{Prop::X, 10}}));
         int runs = 0;
         // The raw pointer keeps the sequence from owning itself through its own completion. It
         // stays valid because seq lives until the case returns.
         seq->onComplete([&t, &runs, raw = seq.get()] {
           t.note("sequence")();
           // Restarts after the first and second run only, so the third, at 600, is the last.
           if (++runs < 3) raw->restart();
         });
         t.advanceTo(2.0);
         EXPECT_EQ(t.log, (Log{"sequence@200", "sequence@400", "sequence@600"}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage fresh;
    c.run(fresh);
  }
}

TEST(TweenCases, ANewTweenTakesOverThePropertiesItChanges) {
  struct Case {
    const char* name;
    std::vector<PropValue> newer;
    Log expected;
    double yAtEnd;
  };
  const Case cases[] = {
      {"some of them: the older one goes on with the rest",
       {{Prop::X, 0}},
       {"newer@900", "older@1000"},
       100},
      {"all of them: the older one ends without its completion",
       {{Prop::X, 0}, {Prop::Y, 0}},
       {"newer@900"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    t.p.tweens.to(t.move(1.0, {{Prop::X, 100}, {Prop::Y, 100}}, "older"));
    t.advanceTo(0.5);
    // Runs from 0.5 to 0.9, ending before the older tween would at 1.0. That makes the order of
    // the two log entries meaningful.
    t.p.tweens.to(t.move(0.4, c.newer, "newer"));
    t.advanceTo(0.7);
    // The newer one took X over at 0.5, from 50, and is half way at 0.7.
    EXPECT_NEAR(t.x(), 25, 1e-9) << "X follows the newer tween only";
    t.advanceTo(2.0);
    EXPECT_EQ(t.log, c.expected);
    EXPECT_EQ(t.x(), 0);
    EXPECT_NEAR(t.y(), c.yAtEnd, 1e-9);
  }
}

TEST(TweenCases, ATakeoverComesWhenTheNewerTweenStarts) {
  struct Case {
    const char* name;
    double createdAt, delay, readAt, xThen;
    Log expected;
  };
  // In the first row X is 90 at 0.9, and the newer tween has done a fifth of its way at 1.0: 90 *
  // 0.8 = 72. In the second it starts at 0.5 + 0.3 = 0.8, so at 0.7 the older one still rules,
  // with X at 70.
  const Case cases[] = {
      {"at once, even in the older one's last frame", 0.9, 0, 1.0, 72, {"newer@1400"}},
      {"after its delay: the older one moves on until then", 0.5, 0.3, 0.7, 70, {"newer@1300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    t.p.tweens.to(t.move(1.0, {{Prop::X, 100}}, "older"));
    t.advanceTo(c.createdAt);
    t.p.tweens.to(t.move(0.5, {{Prop::X, 0}}, "newer", c.delay));
    t.advanceTo(c.readAt);
    EXPECT_NEAR(t.x(), c.xThen, 1e-9);
    t.advanceTo(3.0);
    EXPECT_EQ(t.log, c.expected);
    EXPECT_EQ(t.x(), 0);
  }
}

TEST(TweenCases, ANewerAnimationWinsOverEveryOlderOneOfTheSameProperty) {
  struct Reading {
    double at, x;
  };
  struct Case {
    const char* name;
    // Sets up the animations and may move the clock itself, so the readings must come later than
    // the time it leaves.
    std::function<void(Stage&)> play;
    std::vector<Reading> readings;
    Log expected;
  };
  const Case cases[] = {
      {"an older one still in its delay never moves it",
       [](Stage& t) {
         // Due to start at 0.3, but it loses its only property at 0.1 and so neither moves X nor
         // completes.
         t.p.tweens.to(t.move(0.5, {{Prop::X, 100}}, "older", 0.3));
         t.advanceTo(0.1);
         t.p.tweens.to(t.move(0.4, {{Prop::X, 0}}, "newer"));
       },
       {{0.5, 0}, {1.0, 0}},
       {"newer@500"}},
      {"both waiting: the newer one starts first and the older never starts",
       [](Stage& t) {
         t.p.tweens.to(t.move(0.5, {{Prop::X, 100}}, "older", 0.6));
         // Made later but due earlier: it runs from 0.2 to 0.4, and the older one, due at 0.6, has
         // nothing left to move.
         t.p.tweens.to(t.move(0.2, {{Prop::X, 10}}, "newer", 0.2));
       },
       {{0.4, 10}, {0.8, 10}, {1.5, 10}},
       {"newer@400"}},
      {"an older one that starts first moves until the newer one starts",
       [](Stage& t) {
         t.p.tweens.to(t.move(1.0, {{Prop::X, 100}}, "older", 0.2));
         // Takes over at 0.5, where the older one has brought X to 30. At 0.7 two fifths of the
         // way to 0 are done: 30 * 0.6 = 18.
         t.p.tweens.to(t.move(0.5, {{Prop::X, 0}}, "newer", 0.5));
       },
       {{0.4, 20}, {0.5, 30}, {0.7, 18}},
       {"newer@1000"}},
      {"a waiting step of an older sequence gives the property up; the sequence still completes",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(0.2, {{Prop::Y, 1}}, "first"));
         // Loses X before its turn and logs no completion, but its 0.3 seconds still count, so the
         // sequence ends at 0.5.
         seq->then(t.move(0.3, {{Prop::X, 100}}, "second"));
         seq->onComplete(t.note("sequence"));
         t.advanceTo(0.1);
         t.p.tweens.to(t.move(0.2, {{Prop::X, 50}}, "newer"));
       },
       {{0.3, 50}, {0.5, 50}},
       {"first@200", "newer@300", "sequence@500"}},
      {"a held one gives it up, and stays without it when it plays on",
       [](Stage& t) {
         auto older = t.p.tweens.to(t.move(1.0, {{Prop::X, 100}, {Prop::Y, 100}}, "older"));
         t.advanceTo(0.2);
         older->pause();
         t.p.tweens.to(t.move(0.2, {{Prop::X, 0}}, "newer"));
         t.advanceTo(0.5);
         // 0.8 seconds were left at the pause, so it ends at 1.3. By then only Y is still its own.
         older->resume();
       },
       {{0.6, 0}, {1.5, 0}},
       {"newer@400", "older@1300"}},
      {"steps of one sequence never take a property from each other",
       [](Stage& t) {
         auto seq = t.p.tweens.sequence();
         seq->then(t.move(1.0, {{Prop::X, 100}}, "long"));
         // Overlaps the long step from 0.5 to 0.7. Both keep X and both complete, and the long
         // one, ending last, leaves it at 100.
         seq->together(t.move(0.2, {{Prop::X, 0}}, "short", 0.5));
       },
       {{1.0, 100}},
       {"short@700", "long@1000"}},
      {"a restart makes an animation the newest",
       [](Stage& t) {
         auto first = t.p.tweens.to(t.move(0.2, {{Prop::X, 100}}, "first", 0.1));
         t.advanceTo(0.35);
         t.p.tweens.to(t.move(0.5, {{Prop::X, 50}}, "second", 0.4));
         t.advanceTo(0.4);
         // The restart includes the delay of 0.1, so X runs from 0 at 0.5 to 100 at 0.7. The
         // second tween, still waiting, is now the older one and never starts.
         first->restart();
       },
       {{0.6, 50}, {1.0, 100}, {1.5, 100}},
       {"first@300", "first@700"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    c.play(t);
    // The times in a row must rise, since the clock only goes forward.
    for (const auto& r : c.readings) {
      t.advanceTo(r.at);
      EXPECT_NEAR(t.x(), r.x, 1e-9) << "at " << r.at;
    }
    t.advanceTo(3.0);
    EXPECT_EQ(t.log, c.expected);
  }
}

TEST_F(TweenTest, KillingTheTweensOfOneTargetDropsThemAndTheirCompletions) {
  auto other = std::make_shared<Probe>();
  p.tweens.to(move(1.0, {{Prop::X, 100}}, "single"));
  auto seq = p.tweens.sequence();
  seq->then(move(1.0, {{Prop::Y, 100}}, "step"));
  p.tweens.to({other, 1.0, {{Prop::X, 100}}, 0, Ease::Linear, note("other")});
  advanceTo(0.5);
  // Drops the single tween and the sequence's step alike. X and Y stay where they are, at 50,
  // neither rewound nor finished.
  p.tweens.killTweensOf(probe);
  advanceTo(2.0);
  EXPECT_NEAR(x(), 50, 1e-9);
  EXPECT_NEAR(y(), 50, 1e-9);
  EXPECT_EQ(other->get(Prop::X), 100);
  EXPECT_EQ(log, (Log{"other@1000"}));
}

TEST_F(TweenTest, TheFreezeHoldsEverythingOnTheClockForGood) {
  auto voice = p.sounds.play(p.sounds.create("Voice"));
  p.tweens.to({voice, 1.0, {{Prop::Volume, 0}}, 0, kVolumeFadeEase, note("early fade")});
  auto waiting = p.tweens.to(move(0.2, {{Prop::X, 10}}, "waiting", 5.0));
  auto paused = p.tweens.sequence(true);
  paused->then(move(0.2, {{Prop::Y, 10}}, "paused"));
  advanceTo(0.5);
  double heldVolume = voice->volume();
  ASSERT_GT(heldVolume, 0);
  ASSERT_LT(heldVolume, 1);

  auto group = p.tweens.freezeAll();
  // The fade, the waiting tween and the paused sequence; a sequence counts once, whatever its
  // steps.
  EXPECT_EQ(group->size(), 3u);
  group->stop();
  // Made after the freeze, so it is not in the group and its fade runs normally from 0.5 to 1.5.
  auto later = p.sounds.play(p.sounds.create("Voice"));
  p.tweens.to({later, 1.0, {{Prop::Volume, 0}}, 0, kVolumeFadeEase, note("late fade")});
  // The handles kept from before the freeze must not bring their animations back, whether by play,
  // restart or resume.
  paused->play();
  paused->restart();
  waiting->resume();
  advanceTo(10.0);
  // Emptying the group does not release its members either; the extra second would show any that
  // moved.
  group->clear();
  advanceTo(11.0);

  EXPECT_EQ(log, (Log{"late fade@1500"}));
  EXPECT_EQ(voice->volume(), heldVolume);
  EXPECT_EQ(later->volume(), 0);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(y(), 0);
}

TEST(TweenCases, AFadeOfAPlaybackThatIsGoneStillRunsItsTimeAndCompletes) {
  struct Case {
    const char* name;
    std::function<PlaybackPtr(Stage&)> playback;
  };
  const Case cases[] = {
      {"ended by itself", [](Stage& t) { return t.p.sounds.play(t.p.sounds.create("Blip")); }},
      {"stopped",
       [](Stage& t) {
         auto pb = t.p.sounds.play(t.p.sounds.create("Voice"));
         pb->stop();
         return pb;
       }},
      {"never started (an empty channel)", [](Stage&) { return PlaybackPtr{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    auto pb = c.playback(t);
    t.advanceTo(1.0);
    // Whatever the row did, nothing is playing when the fade begins. The empty channel has a null
    // pointer, which is a valid tween target here.
    ASSERT_TRUE(!pb || !pb->playing());
    t.p.tweens.to({pb, 0.5, {{Prop::Volume, 0}}, 0, kVolumeFadeEase, t.note("fade")});
    t.advanceTo(1.4);
    EXPECT_TRUE(t.log.empty());
    t.advanceTo(1.5);
    EXPECT_EQ(t.log, (Log{"fade@1500"}));
  }
}

TEST_F(TweenTest, ATargetThatGoesAwayMidTweenIsNoLongerMoved) {
  // Watches the probe without keeping it alive.
  std::weak_ptr<Probe> gone = probe;
  auto seq = p.tweens.sequence();
  seq->then(move(1.0, {{Prop::X, 100}}, "step"));
  seq->onComplete(note("sequence"));
  p.tweens.to(move(1.0, {{Prop::Y, 100}}, "single"));
  advanceTo(0.5);
  // Drops the fixture's own pointer. That the probe then expires shows that neither the tween nor
  // the sequence owns its target. From here on x() and y() would dereference null, so only the log
  // is read.
  probe.reset();
  ASSERT_TRUE(gone.expired());
  advanceTo(2.0);
  EXPECT_EQ(log, (Log{"step@1000", "sequence@1000", "single@1000"}));
}

}  // namespace
