// Sequences: placement of appended, joined and inserted steps, callbacks, loops and binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/test/harness.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// Each test gets a fresh fixture, so the log starts empty and holds only the notes of that test,
// in the order they were made.
class SequenceTest : public ::testing::Test {
 protected:
  // A frame advances the time by 0.25 s. That value is exact in binary, so the sums land precisely
  // on the step boundaries the tests look at.
  test::Harness h{0.25};
  std::vector<std::string> log;

  // The getter and setter hold a reference to v, so the variable must outlive the updates of the
  // tween. The linear ease makes the expected values plain fractions of the duration.
  static Tween Lin(float& v, float end, float duration) {
    return tween::To([&v] { return v; }, [&v](float n) { v = n; }, end, duration).SetEase(Ease::Linear);
  }
  // The text is copied into the callback, which runs long after this call has returned.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksAreTimedOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence s = tween::NewSequence();
  s.Append(Lin(a, 1, 1))         // 0 .. 1
      .Join(Lin(b, 1, 0.5f))     // with a: 0 .. 0.5
      .Append(Lin(c, 1, 1))      // after everything: 1 .. 2
      .Insert(0.5f, Lin(d, 1, 0.5f))  // 0.5 .. 1
      .AppendInterval(0.5f)      // 2 .. 2.5
      .AppendCallback(Note("end callback"))
      .InsertCallback(0.25f, Note("callback at 0.25"))
      .OnComplete(Note("complete"));
  // The three parts placed one after another give 1 + 1 + 0.5. The joined and inserted steps end
  // at 0.5 and 1, within that span, and add nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Sample {
    float a, b, c, d;
  };
  // Each row is the state after one more frame. At 0.75 s, for example, d has run 0.25 of its 0.5
  // s and stands at one half.
  const Sample expected[] = {
      {0.25f, 0.5f, 0, 0},  // 0.25
      {0.5f, 1, 0, 0},      // 0.5
      {0.75f, 1, 0, 0.5f},  // 0.75
      {1, 1, 0, 1},         // 1.0
      {1, 1, 0.25f, 1},     // 1.25
      {1, 1, 0.5f, 1},      // 1.5
      {1, 1, 0.75f, 1},     // 1.75
      {1, 1, 1, 1},         // 2.0
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    h.Frame();
    EXPECT_FLOAT_EQ(a, expected[i].a) << "frame " << i;
    EXPECT_FLOAT_EQ(b, expected[i].b) << "frame " << i;
    EXPECT_FLOAT_EQ(c, expected[i].c) << "frame " << i;
    EXPECT_FLOAT_EQ(d, expected[i].d) << "frame " << i;
    if (i == 0) {
      EXPECT_EQ(log, std::vector<std::string>{"callback at 0.25"});
    }
  }
  // At 2.0 s every value has arrived, but the interval still holds back the end callback and the
  // completion until 2.5 s.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(s.IsActive());
  h.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"callback at 0.25", "end callback", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependAndPrependIntervalMoveTheRestLater) {
  float a = 0, b = 0;
  Sequence s = tween::NewSequence();
  // Each prepend goes in front of all that is there: a moves from 0 to 0.5 with the interval and
  // then to 1 when b takes the first half second. The last call therefore plays first.
  s.Append(Lin(a, 1, 0.5f)).PrependInterval(0.5f).Prepend(Lin(b, 1, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FLOAT_EQ(a, 0);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(a, 0) << "at the start of its place (1 s)";
  // At 1.25 s, a has run half of its 0.5 s.
  h.Frame();
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, FromStepsApplyAtOnceAndLaterStepsStartFromTheCurrentValue) {
  // A reveal: the image rises from 1.5 below while fading in (in-quint) and snaps to scale 1.2,
  // then scales back to 1.
  float y = 10, alpha = 0, scale = 1;
  Sequence s = tween::NewSequence();
  // Only this step has a start value of its own. The others read theirs when they begin, which is
  // why the last step can start from the 1.2 set by the snap.
  s.Append(Lin(y, 10, 0.5f).From(8.5f))
      .Join(Lin(alpha, 1, 0.5f).SetEase(Ease::InQuint))
      .Join(Lin(scale, 1.2f, 0))
      .Append(Lin(scale, 1, 0.5f));
  EXPECT_FLOAT_EQ(y, 8.5f) << "the from value is placed before the sequence runs";
  EXPECT_FLOAT_EQ(scale, 1);
  // Halfway through the first half second: y has covered 0.75 of the 1.5 between 8.5 and 10.
  h.Frame();
  EXPECT_FLOAT_EQ(y, 9.25f);
  EXPECT_FLOAT_EQ(alpha, 0.03125f) << "InQuint(0.5)";
  EXPECT_FLOAT_EQ(scale, 1.2f) << "a zero-length step snaps at its place";
  h.Frame();
  EXPECT_FLOAT_EQ(y, 10);
  EXPECT_FLOAT_EQ(alpha, 1);
  h.Frame();
  EXPECT_FLOAT_EQ(scale, 1.1f) << "from 1.2, read when the step began";
  h.Frame();
  EXPECT_FLOAT_EQ(scale, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ADelayedZeroLengthStepSetsTheEnd) {
  // A floating number: scale steps of 0.5 s in all, a move inserted at 0, and a zero-length
  // fade inserted at 0 with a delay of 0.75 s that keeps the sequence going until then.
  float scale = 1, move = 0, alpha = 1;
  bool done = false;
  Sequence s = tween::NewSequence();
  s.Append(Lin(scale, 5, 0.25f))
      .Append(Lin(scale, 4, 0.25f))
      .Insert(0, Lin(move, 50, 0.25f))
      .Insert(0, Lin(alpha, 1, 0).SetDelay(0.75f))
      .OnComplete([&] { done = true; });
  // The delay counts as part of the step, so the fade ends at 0.75 s, later than the two scale
  // steps, which end at 0.5 s.
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(scale, 4);
  EXPECT_FLOAT_EQ(move, 50);
  EXPECT_FALSE(done);
  h.Frame();
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, RestartLoopsRunTheTimelineAgain) {
  float a = 0;
  int calls = 0, steps = 0;
  Sequence s = tween::NewSequence();
  // The timeline is 0.5 s, or two frames, so three loops take six. The callback sits at the end of
  // the timeline and must run once in each loop.
  s.Append(Lin(a, 1, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3).OnStepComplete([&] { ++steps; });
  const float expected[] = {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f};  // at a loop's end the next one begins
  for (size_t i = 0; i < std::size(expected); ++i) {
    h.Frame();
    EXPECT_FLOAT_EQ(a, expected[i]) << "frame " << i;
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  float a = 0;
  Sequence s = tween::NewSequence();
  s.Append(Lin(a, 1, 1)).SetLoops(2, LoopType::Yoyo);
  // The second loop runs from 1 back to 0, so the sequence finishes at its starting value and not
  // at the end value of the step.
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  for (size_t i = 0; i < std::size(expected); ++i) {
    h.Frame();
    EXPECT_FLOAT_EQ(a, expected[i]) << "frame " << i;
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceIgnoresTheTimeScaleAndItsStepsSettings) {
  float a = 0;
  Sequence s = tween::NewSequence();
  // The step asks for scaled time and the sequence for unscaled; the sequence decides for all that
  // it holds. With the time scale at 0, a would stay at 0 if the step's own setting counted.
  s.Append(Lin(a, 1, 1).SetUpdate(false)).SetUpdate(true);
  h.SetTimeScale(0);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillingWithCompletionFinishesEveryStep) {
  float a = 0, b = 0;
  Sequence s = tween::NewSequence();
  Tween first = Lin(a, 1, 1).OnComplete(Note("a complete"));
  s.Append(first).Append(Lin(b, 2, 1)).AppendCallback(Note("callback")).OnComplete(Note("complete")).OnKill(Note("kill"));
  EXPECT_TRUE(first.IsNested());
  first.Kill();  // a step is driven by its sequence only
  h.Frame();
  // The kill above had no effect, since the step now belongs to the sequence.
  EXPECT_TRUE(first.IsActive());
  // Completion brings a from 0.25 to 1 and also b, which had not begun, to 2. The callbacks follow
  // in timeline order, with the kill note last.
  s.Kill(true);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a complete", "callback", "complete", "kill"}));
  EXPECT_FALSE(first.IsActive());
}

TEST_F(SequenceTest, KillByTargetKillsTheSequenceHoldingIt) {
  GameObject* item = GameObject::Create("item");
  float alpha = 0;
  Sequence first = tween::NewSequence();
  // The target is what Kill(item) and IsTweening(item) search by, and it is set on the step. The
  // link on the sequence ties it to the life of the object.
  first.Append(Lin(alpha, 1, 0.5f).SetTarget(item)).SetLink(item);
  h.Frame();
  EXPECT_TRUE(tween::IsTweening(item));
  // Showing the item again: kill its tweens, then fade from 0 once more.
  EXPECT_EQ(tween::Kill(item), 1);
  EXPECT_FALSE(first.IsActive());
  // The killed fade left alpha at 0.5, where it stood, so the test has to put it back itself.
  alpha = 0;
  Sequence second = tween::NewSequence();
  second.Append(Lin(alpha, 1, 0.5f).SetTarget(item)).SetLink(item);
  h.Frame();
  EXPECT_FLOAT_EQ(alpha, 0.5f) << "only one fade runs";
}

TEST_F(SequenceTest, DestroyedStepTargetKillsTheSequenceSilently) {
  GameObject* button = GameObject::Create("button");
  float y = 0;
  bool clicked = false;
  Sequence s = tween::NewSequence();
  // The step targets the transform and the sequence is linked to the button, so both depend on the
  // object destroyed below.
  s.Append(Lin(y, -0.07f, 1.0f).SetTarget(button->transform())).SetLink(button).OnComplete([&] { clicked = true; });
  h.Frame();
  Destroy(button);
  // Together with the first frame this makes 1.25 s, past the point where the sequence would have
  // completed.
  h.RunFrames(4);
  EXPECT_FALSE(clicked) << "the click action of a destroyed button never runs";
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, StartedTweensAndStartedSequencesAreNotChanged) {
  float a = 0, b = 0;
  Tween running = Lin(a, 1, 1);
  h.Frame();
  Sequence s = tween::NewSequence();
  // A tween that has already run is refused with a warning and goes on by itself. Further down, a
  // sequence that has run refuses new steps in the same way.
  s.Append(running);
  EXPECT_FALSE(running.IsNested());
  EXPECT_TRUE(h.HasLog(LogType::Warning, "has not started"));
  float c = 0;
  Sequence started = tween::NewSequence();
  started.Append(Lin(c, 1, 1));
  h.Frame();
  Tween late = Lin(b, 1, 1);
  started.Append(late);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "has started"));
  // Still 1 s: the refused step has not lengthened the timeline to 2.
  EXPECT_FLOAT_EQ(started.Duration(), 1.0f);
  EXPECT_FALSE(late.IsNested()) << "it runs on its own";
}

TEST_F(SequenceTest, RestartRewindsEveryStep) {
  float a = 0, b = 0;
  Sequence s = tween::NewSequence();
  // Without this the sequence would be gone on completion, as in the tests above, and Restart
  // would have nothing to rewind.
  s.Append(Lin(a, 1, 0.5f)).Append(Lin(b, 1, 0.5f)).SetAutoKill(false);
  h.RunFrames(4);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_FLOAT_EQ(b, 1);
  s.Restart();
  // The values are back at their start as soon as Restart returns, before another frame runs.
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 0);
  h.RunFrames(3);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, NestedSequences) {
  float a = 0, b = 0;
  Sequence inner = tween::NewSequence();
  inner.Append(Lin(a, 1, 0.5f)).AppendInterval(0.25f);
  Sequence outer = tween::NewSequence();
  outer.Append(inner).Append(Lin(b, 1, 0.5f)).OnComplete(Note("outer"));
  // The inner sequence counts with its trailing interval, 0.5 + 0.25, so b starts at 0.75 s and
  // ends at 1.25 s. That is why b is still 0 after three frames.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
  h.RunFrames(3);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(log, std::vector<std::string>{"outer"});
}

TEST_F(SequenceTest, SequenceKilledRightAfterBuildingFreesItsStepsOnce) {
  float a = 0;
  for (int i = 0; i < 3; ++i) {
    Sequence s = tween::NewSequence();
    s.Append(Lin(a, 1, 1)).Append(Lin(a, 0, 1));
    // Killed before any frame has run, while its steps are already nested in it. A step released
    // twice could later hand one slot to two tweens.
    s.Kill();
  }
  h.Frame();
  // Freed slots are reused; each new tween must advance exactly once per frame.
  std::vector<float> values(6, 0.0f);
  // The vector has its full size already and does not grow, so the references held by the tweens
  // stay valid. The returned handles are dropped, yet the tweens run on.
  for (float& v : values) Lin(v, 1, 1);
  h.Frame();
  // One frame of a 1 s tween is 0.25; a tween updated twice in the frame would show 0.5.
  for (float v : values) EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_EQ(tween::TotalActiveTweens(), 6);
}

TEST_F(SequenceTest, EmptySequenceCompletesAtTheNextUpdate) {
  Sequence s = tween::NewSequence();
  // The timeline has no length, but nothing runs while it is being built. The callback and then
  // the completion wait for the next frame.
  s.AppendCallback(Note("callback")).OnComplete(Note("complete"));
  EXPECT_TRUE(log.empty());
  h.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
}

}  // namespace
}  // namespace engine
