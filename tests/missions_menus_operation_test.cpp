// The operation choice (frame 8): its entrance, the seven operations, the back
// button and focus changes during and after the entrance.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/helpers/MissionPlaySteps.h"
#include "tests/helpers/Scenario.h"
#include "tests/helpers/SoundLog.h"

using testing_support::Scenario;
using testing_support::SoundLog;

namespace {

// Each test loads a player through the fixture, jumps to the operation choice with enter(), moves
// the scenario's time forward and reads back clips, armed handlers, root fields and sounds. The
// table of operations drives the loops: it says which clip to press, which handler proves that
// clip armed, which value the press must leave in MyMissionOperator and where the button comes to
// rest. Times add up from enter(), so the advance calls of a test depend on one another and
// changing one shifts the checks after it.
struct Operation {
  const char* button;
  const char* handler;
  const char* operation;
  double y;
};

// Row order matters: the entrance test takes it as the order in which the buttons fly in, one
// every 0.2 seconds. Button and handler names are looked up as spelled here, so the clip
// OperatorAddSubract goes with the handler OperatorAddSubtractDown. The resting heights form three
// rows 162 apart: 124, 286 and 448.
const Operation kOperations[] = {
    {"OperatorAdd", "OperatorAddDown", "Addition", 124},
    {"OperatorSubtract", "OperatorSubtractDown", "Subtract", 124},
    {"OperatorMultiply", "OperatorMultiplyDown", "Multiply", 124},
    {"OperatorDivide", "OperatorDivideDown", "Divide", 124},
    {"OperatorAddSubract", "OperatorAddSubtractDown", "AddSubtract", 286},
    {"OperatorMultiplyDivide", "OperatorMultiplyDivideDown", "MultiplyDivide", 286},
    {"OperatorAll", "OperatorAllDown", "All", 448},
};

class OperationChoice : public ::testing::Test {
 protected:
  // Loads player 1 without the menu, as a player button leaves it: the dossier with the menu music.
  void SetUp() override {
    // The log is attached before the player is loaded, so its counts cover the whole life of the
    // test, loading included.
    s.platform().sounds.setBackend(&log);
    testing_support::loadPlayer(s);
  }
  void enter() { r().gotoAndPlay("ChooseOperation"); }

  game::GameRoot& r() { return s.root(); }
  platform::ClipPtr clip(const std::string& name) { return r().find(name); }
  // False both when the clip is not on the stage and when it is there without that handler. A
  // false result alone therefore does not show that the button exists.
  bool armed(const std::string& name, const std::string& handler) {
    auto c = clip(name);
    return c && c->hasPress(handler);
  }
  // Used to prove that no operation is armed yet. Expecting allOperationsArmed() to be false would
  // be weaker, since it already holds when six of the seven are armed.
  bool anyOperationArmed() {
    return std::any_of(std::begin(kOperations), std::end(kOperations),
                       [&](const Operation& o) { return armed(o.button, o.handler); });
  }
  bool allOperationsArmed() {
    return std::all_of(std::begin(kOperations), std::end(kOperations),
                       [&](const Operation& o) { return armed(o.button, o.handler); });
  }

  SoundLog log;  // outlives the scenario, whose sounds report to it until the end
  Scenario s;
};

TEST_F(OperationChoice, EntryStartsAMissionVisitAtMissionOne) {
  // Mission number and game mode get values the entry must overwrite; otherwise the checks below
  // could pass without the entry doing anything.
  r().MyMissionNumber = 7;
  r().MyGameMode = "Training";
  // Holding the sound itself lets the test tell music that plays on from the same track started
  // afresh.
  auto music = r().MyMenuMusic;
  enter();
  EXPECT_EQ(s.frame(), 8);
  EXPECT_EQ(s.location(), "ChooseOperation");
  EXPECT_EQ(r().MyMissionNumber, 1);
  EXPECT_EQ(r().MyGameMode, "Mission");
  EXPECT_EQ(r().MyMenuMusic, music);
  EXPECT_TRUE(music->playing());
}

TEST_F(OperationChoice, TheBackButtonIsArmedAtOneAndAHalfSecondsAndTheOperationsAtOnePointSix) {
  enter();
  // The three checks fall at 1.45, 1.55 and 1.65 seconds, 0.05 to either side of the two arming
  // times.
  s.advance(1.45);
  EXPECT_FALSE(armed("PreviousBase10", "PreviousBase10ADown"));
  EXPECT_FALSE(anyOperationArmed());
  s.advance(0.1);
  EXPECT_TRUE(armed("PreviousBase10", "PreviousBase10ADown"));
  EXPECT_FALSE(anyOperationArmed());
  // The prompt belongs to the arming of the operations, not to that of the back button, so it has
  // not sounded at 1.55 seconds.
  EXPECT_EQ(log.count("SelectOperation"), 0);
  s.advance(0.1);
  EXPECT_TRUE(allOperationsArmed());
  EXPECT_EQ(Scenario::symbolOf(r().MyVoice), "SelectOperation");
}

TEST_F(OperationChoice, TheButtonsFlyInOneAfterAnotherThenTheCaption) {
  enter();
  // Positions are read before any time passes. The flight is vertical, so x is kept too and must
  // be the same at the end.
  std::vector<double> startY, authoredX;
  for (const auto& o : kOperations) {
    startY.push_back(clip(o.button)->y);
    authoredX.push_back(clip(o.button)->x);
  }
  double startCaptionX = r().LabelOperation->x;
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    // Halfway through its own 0.2 seconds: this one moves, the next has not begun.
    s.advance(i == 0 ? 0.1 : 0.2);
    auto moving = clip(kOperations[i].button);
    EXPECT_NE(moving->y, startY[i]) << kOperations[i].button;
    EXPECT_NE(moving->y, kOperations[i].y) << kOperations[i].button;
    // The last button has no successor to compare with, so its pass skips this check.
    if (i + 1 < std::size(kOperations)) {
      EXPECT_EQ(clip(kOperations[i + 1].button)->y, startY[i + 1]) << kOperations[i + 1].button;
    }
  }
  // By now 1.3 seconds have passed: 0.1 for the first button and 0.2 for each of the other six.
  // The last button is still in flight and the caption has not started.
  EXPECT_EQ(r().LabelOperation->x, startCaptionX);
  s.advance(1.0);
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    auto button = clip(kOperations[i].button);
    EXPECT_EQ(button->y, kOperations[i].y) << kOperations[i].button;
    EXPECT_EQ(button->x, authoredX[i]) << kOperations[i].button;
    EXPECT_EQ(button->alpha, 1) << kOperations[i].button;
  }
  EXPECT_EQ(r().LabelOperation->x, 532);
  EXPECT_EQ(r().LabelOperation->alpha, 1);
  EXPECT_EQ(r().LabelPrevious->x, 98);
  EXPECT_EQ(r().LabelPrevious->y, 38);
  EXPECT_EQ(r().PreviousBase10->x, 171);
  EXPECT_EQ(r().PreviousBase10->y, 116);
}

TEST_F(OperationChoice, EachOperationLeadsToTheMapWithThatOperation) {
  // All seven operations run in one scenario. Each pass must end in the dossier again, because the
  // next one starts with enter() from there.
  for (const auto& o : kOperations) {
    SCOPED_TRACE(o.operation);
    enter();
    s.advance(1.7);
    auto voice = r().MyVoice;
    // Kept to compare identity later: the map must show this very caption and not a new one with
    // the same look.
    auto caption = r().LabelPrevious.get();
    // The counter is read before the press, as earlier screens may have raised it; the press must
    // add exactly one request.
    int gc = s.platform().gcRequests();
    ASSERT_TRUE(s.press(o.button));
    EXPECT_EQ(r().MyMissionOperator, o.operation);
    EXPECT_EQ(s.frame(), 9);
    EXPECT_EQ(s.location(), "ChooseMission");
    EXPECT_EQ(Scenario::symbolOf(r().MyEffectSound), "Twinkle");
    EXPECT_EQ(s.platform().gcRequests(), gc + 1);
    for (const auto& other : kOperations) EXPECT_FALSE(clip(other.button)) << other.button;
    // The root's own fields must be emptied as well. A clip that has left the stage but is still
    // held by a field would not show up in the search by name above.
    EXPECT_FALSE(r().OperatorAdd);
    EXPECT_FALSE(r().PreviousBase10);
    EXPECT_FALSE(r().LabelOperation);
    // The caption stays where it slid to, on the map.
    EXPECT_EQ(r().LabelPrevious.get(), caption);
    EXPECT_EQ(r().LabelPrevious->x, 98);
    // The selection prompt is not faded: it speaks on under the map's entrance.
    s.advance(0.6);
    EXPECT_EQ(r().MyVoice, voice);
    EXPECT_TRUE(voice->playing());
    EXPECT_EQ(voice->volume(), 1);
    // Back to the dossier by the map, for the next operation.
    s.advance(0.5);
    // The press comes 1.1 seconds after the map was entered, 0.6 and 0.5 together, when the map's
    // own back button already answers.
    ASSERT_TRUE(s.press("PreviousBase10B"));
  }
}

TEST_F(OperationChoice, TheBackButtonKeepsTheOperationAndTheMenuMusic) {
  // Set before the entry, so the test covers both steps: neither entering the screen nor leaving
  // it by the back button may change the choice.
  r().MyMissionOperator = "Divide";
  auto music = r().MyMenuMusic;
  enter();
  s.advance(1.7);
  ASSERT_TRUE(s.press("PreviousBase10"));
  EXPECT_EQ(s.frame(), 7);
  EXPECT_EQ(s.location(), "MyFile");
  EXPECT_EQ(r().MyMissionOperator, "Divide");
  EXPECT_EQ(Scenario::symbolOf(r().MyEffectSound), "Twinkle");
  EXPECT_EQ(r().MyMenuMusic, music);
  EXPECT_TRUE(music->playing());
  EXPECT_FALSE(r().OperatorAll);
  EXPECT_FALSE(r().LabelPrevious);
  EXPECT_FALSE(r().PreviousBase10);
}

TEST_F(OperationChoice, BackInTheTenthOfASecondBeforeTheOperationsAreArmedFreezesTheirEntrance) {
  enter();
  // At 1.55 seconds the back button is armed and the operations are not, which is the gap this
  // test needs.
  s.advance(1.55);
  ASSERT_TRUE(s.press("PreviousBase10"));
  // Far beyond the 1.6 second mark of the visit just left, so an entrance still running would have
  // spoken its prompt by now.
  s.advance(3);
  EXPECT_EQ(s.location(), "MyFile");
  EXPECT_EQ(log.count("SelectOperation"), 0);
  // Back again: a fresh visit, which the frozen entrance of the last one does not disturb.
  enter();
  s.advance(1.55);
  EXPECT_FALSE(anyOperationArmed());
  s.advance(0.1);
  EXPECT_TRUE(allOperationsArmed());
  // The log spans both visits, so a count of one shows that the second visit spoke once and the
  // first not at all.
  EXPECT_EQ(log.count("SelectOperation"), 1);
}

TEST_F(OperationChoice, PressesBeforeArmingDoNothing) {
  enter();
  s.advance(1.0);
  EXPECT_FALSE(s.press("OperatorAdd"));
  EXPECT_FALSE(s.press("PreviousBase10"));
  EXPECT_EQ(s.frame(), 8);
  EXPECT_EQ(r().MyMissionOperator, "");
}

TEST_F(OperationChoice, FocusLostMidFlightHoldsTheEntranceWhichThenFinishesLateAndOnce) {
  enter();
  // At 1.0 second some buttons have landed and others have not, which leaves 0.5 seconds to the
  // back button's arming and 0.6 to the operations'.
  s.advance(1.0);
  s.loseFocus();
  EXPECT_FALSE(r().MyMenuMusic->playing());
  std::vector<double> heldY;
  for (const auto& o : kOperations) heldY.push_back(clip(o.button)->y);
  double heldBackX = r().PreviousBase10->x;
  s.advance(5);
  for (std::size_t i = 0; i < std::size(kOperations); ++i)
    EXPECT_EQ(clip(kOperations[i].button)->y, heldY[i]);
  EXPECT_EQ(r().PreviousBase10->x, heldBackX);
  EXPECT_FALSE(armed("PreviousBase10", "PreviousBase10ADown"));

  s.regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r().MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r().MyMenuMusic->playing());
  // The track starts from its beginning after the focus returns; it does not pick up where it
  // stopped.
  EXPECT_EQ(r().MyMenuMusic->position(), 0);
  // The five seconds without focus do not count: 1.0 before the loss and 0.45 after the return
  // make 1.45, just short of the arming.
  s.advance(0.45);
  EXPECT_FALSE(armed("PreviousBase10", "PreviousBase10ADown"));
  s.advance(0.1);
  EXPECT_TRUE(armed("PreviousBase10", "PreviousBase10ADown"));
  EXPECT_FALSE(anyOperationArmed());
  s.advance(0.1);
  EXPECT_TRUE(allOperationsArmed());
  // Leaves time for a second run of the entrance to show itself in the prompt count.
  s.advance(5);
  EXPECT_EQ(log.count("SelectOperation"), 1);
  EXPECT_EQ(clip("OperatorAll")->y, 448);
}

TEST_F(OperationChoice, FocusLostAfterArmingOnlyRestartsTheMenuMusic) {
  enter();
  // The entrance is over by 2.5 seconds, so nothing is left that the focus return could resume or
  // run again.
  s.advance(2.5);
  auto voice = r().MyVoice;
  s.loseFocus();
  EXPECT_FALSE(voice->playing());
  s.advance(1).regainFocus();
  EXPECT_EQ(Scenario::symbolOf(r().MyMenuMusic), "MenuTrack");
  EXPECT_TRUE(r().MyMenuMusic->playing());
  EXPECT_EQ(r().MyVoice, voice);
  // Unlike the music, the interrupted prompt is not taken up again, though MyVoice still holds it.
  EXPECT_FALSE(voice->playing());
  s.advance(2);
  EXPECT_TRUE(allOperationsArmed());
  EXPECT_TRUE(armed("PreviousBase10", "PreviousBase10ADown"));
  EXPECT_EQ(log.count("SelectOperation"), 1);
  ASSERT_TRUE(s.press("OperatorMultiply"));
  EXPECT_EQ(r().MyMissionOperator, "Multiply");
}

}  // namespace
