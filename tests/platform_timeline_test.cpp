// Timelines, placed clips, child order, presses and the library, on small fixtures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Platform.h"

using namespace platform;

namespace {

// gtest builds a new Fixture for each TEST_F, so every test here starts with its own Platform and
// scene definitions. The default initializer of p calls options() while the fixture is still being
// constructed, which works because options() reads no members.
struct Fixture : ::testing::Test {
  PlatformOptions options() {
    PlatformOptions o;
    o.dataFolder = std::filesystem::temp_directory_path() / "aa-timeline-test";
    return o;
  }
  Platform p{options()};

  // An empty string from merge means success. ASSERT_EQ returns from define only, so after a
  // failed merge the calling test still goes on, with the failure recorded.
  void define(const char* json) {
    auto err = p.scenes.merge(nlohmann::json::parse(json), "fixture");
    ASSERT_EQ(err, "");
  }
  ClipPtr makeRoot(const std::string& cls) {
    auto root = p.create(cls, "root");
    p.setRoot(root);
    return root;
  }
};

// Frames count from 1 and ranges include both ends. Frames 1 and 2 show Back and Keep, and frame 3
// swaps Keep for Late. The tests lean on these numbers, on the labels and on the child order.
const char* kScene = R"({
  "stage": {"frameRate": 10},
  "classes": {
    "Box": {"look": {"box": [0, 0, 100, 100]}},
    "Root": {
      "frames": 4,
      "labels": {"Second": 2, "Last": 4},
      "children": [
        {"name": "Back", "class": "Box", "on": [[1, 4]]},
        {"name": "Keep", "class": "Box", "on": [[1, 2]], "x": 10, "alpha": 0.5},
        {"name": "Late", "class": "Box", "on": [3], "x": 200}
      ]
    }
  }
})";

}  // namespace

TEST_F(Fixture, FrameScriptsRunAtOnceEvenFromInsideAnotherScript) {
  define(kScene);
  auto root = makeRoot("Root");
  std::vector<int> order;
  root->setFrameScript(2, [&] {
    order.push_back(2);
    // The jump runs frame 4's script before it returns, so 4 is recorded between 2 and 20. The
    // outer script then finishes without pulling the clip back to frame 2.
    root->gotoAndStop(4);
    order.push_back(20);
  });
  root->setFrameScript(4, [&] { order.push_back(4); });
  root->gotoAndStop("Second");
  EXPECT_EQ(order, (std::vector<int>{2, 4, 20}));
  EXPECT_EQ(root->currentFrame(), 4);
}

TEST_F(Fixture, PlayingAdvancesOneFramePerTickAndStoppedClipsDoNotRerunScripts) {
  define(kScene);
  auto root = makeRoot("Root");
  int runs = 0;
  root->setFrameScript(3, [&] {
    ++runs;
    root->stop();
  });
  p.start();
  root->play();
  p.advanceFrames(1);
  EXPECT_EQ(root->currentFrame(), 2);
  p.advanceFrames(1);
  EXPECT_EQ(root->currentFrame(), 3);
  // Five more ticks pass while the clip stands on frame 3. A script tied to ticks instead of to
  // entering the frame would push runs to 6.
  p.advanceFrames(5);
  EXPECT_EQ(root->currentFrame(), 3);
  EXPECT_EQ(runs, 1);
}

TEST_F(Fixture, PlacedClipsPersistAcrossFramesAndComeBackFresh) {
  define(kScene);
  auto root = makeRoot("Root");
  p.start();
  auto keep = root->child("Keep");
  ASSERT_TRUE(keep);
  EXPECT_DOUBLE_EQ(keep->x, 10);
  EXPECT_DOUBLE_EQ(keep->alpha, 0.5);
  // This press marks the instance: a clip made anew for the same placement must not carry it.
  keep->addPress({"KeepDown", [](const PressEvent&) {}});
  root->gotoAndStop(2);
  EXPECT_EQ(root->child("Keep"), keep) << "one instance while the frames place it";
  root->gotoAndStop(3);
  EXPECT_FALSE(root->child("Keep"));
  EXPECT_TRUE(root->child("Late"));
  root->gotoAndStop(1);
  auto again = root->child("Keep");
  ASSERT_TRUE(again);
  // The test still holds keep, so the old clip's address cannot be reused and the inequality
  // proves a different object.
  EXPECT_NE(again, keep);
  EXPECT_FALSE(again->hasAnyPress());
  // Authored order is kept: Keep goes back between Back and anything later.
  EXPECT_EQ(root->getChildIndex(again), 1);
}

TEST_F(Fixture, HandlerRemovedClipIsRecreatedOnlyWhenAFramePlacingItIsEntered) {
  define(kScene);
  auto root = makeRoot("Root");
  p.start();
  root->removeChild(root->child("Keep"));
  root->gotoAndStop(1);  // same frame: nothing happens
  EXPECT_FALSE(root->child("Keep"));
  // Keep's range covers both frames 1 and 2, so the range itself does not change here. Entering
  // another frame is what brings the clip back.
  root->gotoAndStop(2);
  EXPECT_TRUE(root->child("Keep"));
}

TEST_F(Fixture, PlacementObserverBindsAndUnbinds) {
  define(kScene);
  // makeRoot is not used because the observer has to be in place before setRoot. Back then never
  // shows up in fields, so neither setRoot nor the jump to frame 3 reports it.
  auto root = p.create("Root", "root");
  std::map<std::string, ClipPtr> fields;
  root->setPlacementObserver([&](const std::string& n, const ClipPtr& c) { fields[n] = c; });
  p.setRoot(root);
  root->gotoAndStop(3);
  EXPECT_EQ(fields["Late"], root->child("Late"));
  ASSERT_TRUE(fields.contains("Keep")) << "the clip that left is reported";
  // A departure is reported as the clip's name with a null pointer, so the key stays in the map
  // and its value is empty.
  EXPECT_FALSE(fields.at("Keep"));
  EXPECT_FALSE(fields.contains("Back")) << "a clip that stays is not reported again";
}

TEST_F(Fixture, DoorSwapChildOrder) {
  define(R"({"classes": {"Box": {}}})");
  auto root = makeRoot("Box");
  auto bg = root->addChild(p.create("Box", "bg"));
  auto b = root->addChildAt(p.create("Box", "B"), 1);
  auto shadow = root->addChildAt(p.create("Box", "shadow"), 2);
  auto a = root->addChildAt(p.create("Box", "A"), 3);
  root->addChild(p.create("Box", "frame"));
  // A opened: it goes behind (index 1), B comes to the front door place (index 3).
  root->setChildIndex(a, 1);
  // Indexes refer to the list after the clip has been taken out. From bg, B, shadow, A, frame the
  // first move gives bg, A, B, shadow, frame, and this one gives bg, A, shadow, B, frame.
  root->setChildIndex(b, 3);
  EXPECT_EQ(root->getChildIndex(a), 1);
  EXPECT_EQ(root->getChildIndex(shadow), 2);
  EXPECT_EQ(root->getChildIndex(b), 3);
  EXPECT_EQ(root->getChildIndex(bg), 0);
  root->removeChild(p.create("Box", "stranger"));  // absent: nothing
  EXPECT_EQ(root->numChildren(), 5u);
  root->bringToFront(bg);
  EXPECT_EQ(root->getChildIndex(bg), 4);
}

TEST_F(Fixture, RegisteringTwiceCallsOnceAndRemovingUnknownIsHarmless) {
  define(kScene);
  auto root = makeRoot("Root");
  p.start();
  int calls = 0;
  auto back = root->child("Back");
  back->addPress({"BackDown", [&](const PressEvent&) { ++calls; }});
  // The handler name is the key, so a second registration under it adds no second call. Both
  // lambdas do the same, so the test does not settle which of them is kept.
  back->addPress({"BackDown", [&](const PressEvent&) { ++calls; }});
  back->removePress("NeverRegistered");
  EXPECT_TRUE(p.pressPath("Back"));
  EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, PressGoesToFrontmostAndBubblesUpToAHandler) {
  define(R"({"classes": {
    "Box": {"look": {"box": [0, 0, 100, 100]}},
    "Button": {"children": [{"name": "Face", "class": "Box"}]},
    "Root": {"children": [{"name": "Under", "class": "Box"}, {"name": "Over", "class": "Button"}]}
  }})");
  auto root = makeRoot("Root");
  p.start();
  std::string got;
  root->child("Under")->addPress({"UnderDown", [&](const PressEvent&) { got += "under"; }});
  // Over has no look of its own; its child Face is what gets hit. Face has no handler, so the
  // press climbs to Over, while target still names the clip that was hit.
  root->child("Over")->addPress({"OverDown", [&](const PressEvent& e) {
    got += "over";
    EXPECT_EQ(e.target->name(), "Face");
  }});
  EXPECT_TRUE(p.pressAt(50, 50));
  EXPECT_EQ(got, "over");
  root->child("Over")->alpha = 0;  // transparency does not matter
  EXPECT_TRUE(p.pressAt(50, 50));
  EXPECT_EQ(got, "overover");
  root->child("Over")->visible = false;  // hidden: neither drawn nor pressed
  EXPECT_TRUE(p.pressAt(50, 50));
  EXPECT_EQ(got, "overoverunder");
  // A hidden parent blocks its children too, even when they are addressed by path.
  EXPECT_FALSE(p.pressPath("Over.Face"));
  EXPECT_TRUE(root->child("Over")->hasPress("OverDown")) << "registrations stay while hidden";
  EXPECT_FALSE(p.pressAt(500, 500));
}

TEST_F(Fixture, UnknownNamesAreHarmless) {
  define(kScene);
  auto root = makeRoot("Root");
  // An unknown class still yields a usable clip with one frame, and the problem is only noted in
  // the trace.
  auto ghost = p.create("NoSuchClass");
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->totalFrames(), 1);
  ghost->gotoAndStop("NoSuchLabel");
  root->gotoAndStop("NoSuchLabel");
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_TRUE(p.trace.contains("Unknown clip class: NoSuchClass"));
  EXPECT_FALSE(p.pressPath("Not.There"));
}

TEST_F(Fixture, AClipRemovingItselfAndItsParentInsideItsOwnHandler) {
  define(R"({"classes": {
    "Box": {"look": {"box": [0, 0, 100, 100]}},
    "Holder": {"children": [{"name": "Inner", "class": "Box"}]},
    "Root": {"children": [{"name": "Holder", "class": "Holder"}]}
  }})");
  auto root = makeRoot("Root");
  p.start();
  // Only a weak pointer is kept, since a strong one in the test would keep the clip alive and
  // expired() below could not become true.
  std::weak_ptr<Clip> inner = root->find("Holder.Inner");
  inner.lock()->addPress({"InnerDown", [&](const PressEvent& e) {
    e.currentTarget->removeFromParent();
    root->removeChild(root->child("Holder"));
    EXPECT_EQ(e.currentTarget->name(), "Inner");  // still valid until the handler returns
  }});
  EXPECT_TRUE(p.pressAt(10, 10));
  EXPECT_TRUE(inner.expired());
  EXPECT_FALSE(p.pressAt(10, 10));
}

TEST_F(Fixture, ClipsMadeDuringATickWaitForTheNextOne) {
  define(R"({"classes": {"Blink": {"frames": 3, "plays": true}, "Root": {"frames": 2}}})");
  auto root = makeRoot("Root");
  ClipPtr made;
  root->setFrameScript(2, [&] {
    // Without this stop the two-frame root would loop, enter frame 2 again on the third tick and
    // replace made with a new clip.
    root->stop();
    made = root->addChild(p.create("Blink"));
  });
  p.start();
  root->play();
  p.advanceFrames(1);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->currentFrame(), 1);
  p.advanceFrames(1);
  EXPECT_EQ(made->currentFrame(), 2);
  // From frame 2 the two ticks lead to 3 and then back to 1.
  p.advanceFrames(2);
  EXPECT_EQ(made->currentFrame(), 1) << "a playing clip loops at its end";
}

TEST(FrameClock, TicksKeepExactTimeAndAWaitEndsOnTheFirstTickAtOrAfterIt) {
  struct Case {
    double frameRate;
    double waitSeconds;
    long long ticksOfWait;  // counted from the tick the wait starts on
  };
  // ticksOfWait is the wait times the rate, rounded up: 0.25 s at 30 fps is 7.5 ticks, so 8, while
  // 0.4 s at 12.5 fps is exactly 5.
  const Case cases[] = {
      {30, 0.2, 6},  {30, 0.1, 3},  {30, 1.0, 30}, {30, 2.0, 60}, {30, 0.25, 8},
      {30, 0.75, 23}, {30, 1.25, 38}, {24, 0.5, 12}, {24, 1.0, 24}, {12.5, 0.4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frameRate << " fps, " << c.waitSeconds << " s");
    PlatformOptions o;
    o.dataFolder = std::filesystem::temp_directory_path() / "aa-timeline-test";
    Platform p{o};
    p.scenes.merge(nlohmann::json::parse(R"({"classes": {"Root": {}}})"), "fixture");
    nlohmann::json stage = {{"stage", {{"frameRate", c.frameRate}}}};
    p.scenes.merge(stage, "fixture");
    auto probe = p.create("Root");
    p.setRoot(probe);
    p.start();
    // Whole seconds fall on ticks exactly, however many of them have passed.
    p.advanceFrames(static_cast<int>(c.frameRate * 40));
    // Adding up rounded ticks would drift: 1200 ticks of 33,333 microseconds make 39,999,600,
    // which is 400 short of 40 seconds.
    EXPECT_EQ(p.clock.now(), 40'000'000);
    long long startTick = p.tickIndex();
    // If the callback never runs, -1 remains and the tick count below fails.
    long long endTick = -1;
    p.tweens.to({probe, c.waitSeconds, {{Prop::X, 1}}, 0, Ease::Linear,
                 [&] { endTick = p.tickIndex(); }});
    // The five spare ticks let a late ending show up as a wrong count.
    p.advanceFrames(static_cast<int>(c.ticksOfWait + 5));
    EXPECT_EQ(endTick - startTick, c.ticksOfWait);
    EXPECT_GE(p.tickTime(endTick) - p.tickTime(startTick), secondsToMicros(c.waitSeconds));
    // Together with the line above this pins the first possible tick. For 0.25 s at 30 fps, 8
    // ticks last about 266,667 microseconds and 7 only about 233,333.
    EXPECT_LT(p.tickTime(endTick - 1) - p.tickTime(startTick), secondsToMicros(c.waitSeconds));
  }
}

// A frame script that changes its parent's children during a tick: the ones taken
// away are not advanced (nor freed while the tick walks on), the ones moved are
// advanced once, and every sibling left still is.
TEST_F(Fixture, SiblingsTakenAwayOrMovedByAFrameScriptDuringATick) {
  define(R"({"classes": {"Blink": {"frames": 3, "plays": true}, "Root": {}}})");
  auto root = makeRoot("Root");
  std::vector<ClipPtr> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(root->addChild(p.create("Blink", "k" + std::to_string(i))));
  p.start();
  p.advanceFrames(1);
  // On its second frame the first one takes away the third and the fifth, and moves
  // the fourth to the back.
  std::weak_ptr<Clip> third = kids[2], fifth = kids[4];
  kids[0]->setFrameScript(3, [&] {
    root->removeChild(kids[2]);
    root->removeChild(kids[4]);
    // The list becomes k3, k0, k1, so the clip whose script is running shifts from index 0 to 1. A
    // walk by live index could then advance a clip twice or skip one.
    root->setChildIndex(kids[3], 0);
    // The test gives up its own references, so the expiry check depends only on what the platform
    // still holds once the tick is over.
    kids[2].reset();
    kids[4].reset();
  });
  p.advanceFrames(1);
  EXPECT_TRUE(third.expired() && fifth.expired());
  // Slots 2 and 4 are null by now, hence the explicit list. Frame 3 proves exactly one step: a
  // skipped clip would show 2 and one advanced twice would have wrapped to 1.
  for (int i : {0, 1, 3}) EXPECT_EQ(kids[static_cast<std::size_t>(i)]->currentFrame(), 3) << i;
  p.advanceFrames(1);
  for (int i : {0, 1, 3}) EXPECT_EQ(kids[static_cast<std::size_t>(i)]->currentFrame(), 1) << i;
}
