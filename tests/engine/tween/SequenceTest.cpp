/*
 * Steps sequences of tweens through simulated frames of 1/60 s and checks where their nested
 * tweens and callbacks fall on the timeline. A test builds a sequence from moves, intervals and
 * callbacks, advances the fixture's engine, then reads a transform, a counter or an event list.
 * Expected frames are seconds times 60, so several checks sit one frame before an end and then on
 * it. Loops, kills, deleted targets, unscaled time and nesting are covered the same way.
 */
#include "TweenTestSupport.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackTiming) {
    Transform& t = NewTransform();
    long long callbackFrame = -1;
    int completes = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))   // 0    .. 0.5
                       .Join(Tweens::ScaleX(t, 2, 0.25f).SetEase(Ease::Linear))   // 0    .. 0.25
                       .AppendInterval(0.25f)                                     // 0.5  .. 0.75
                       .AppendCallback([&] { callbackFrame = FrameCount(); })     // 0.75
                       .Append(Tweens::MoveX(t, 3, 0.5f).SetEase(Ease::Linear))   // 0.75 .. 1.25
                       .OnComplete([&] { ++completes; });
    // The joined scale starts with the first move and ends before it, so it adds nothing: 0.5 +
    // 0.25 + 0.5 = 1.25 s, or 75 frames.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    EXPECT_EQ(m_tweens.ActiveCount(), 1) << "nested tweens belong to the sequence";

    Frames(15);
    EXPECT_EQ(t.localScale().x, 2);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(t.position().x, 1);
    Frames(14);
    EXPECT_EQ(callbackFrame, -1);
    EXPECT_EQ(t.position().x, 1) << "the interval holds";
    Frames(1);
    EXPECT_EQ(callbackFrame, 45);
    // Frame 60 is 0.25 s into the second move, half of it, so x is midway from 1 to 3.
    Frames(15);
    EXPECT_NEAR(t.position().x, 2, 1e-4f) << "the second move starts where the first ended";
    Frames(14);
    EXPECT_FALSE(seq.IsComplete());
    Frames(1);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(t.position().x, 3);
    Frames(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, InsertPrependAndNestedCallbacksRunInTimeOrder) {
    std::vector<std::string> events;
    // The label is captured by value because the callback runs long after note has returned, while
    // events is shared by reference.
    auto note = [&](std::string what) { return [&events, what] { events.push_back(what); }; };
    // The two prepends push what is already there by 0.1 s and then 0.05 s, so the calls land at
    // 0.05, 0.25, 0.3, 0.35 and 0.35 s. The two at 0.35 s keep the order in which they were added.
    Tweens::NewSequence()
        .Append(Tweens::DelayedCall(0.2f, note("call 0.2")))
        .InsertCallback(0.1f, note("at 0.1"))
        .Insert(0.05f, Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete(note("float ends 0.15")))
        .AppendCallback(note("end 0.2"))
        .PrependInterval(0.1f)
        .Prepend(Tweens::DelayedCall(0.05f, note("first")))
        .OnComplete(note("complete"));
    // All of it moved by 0.15 s: the prepended call, then the interval.
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "at 0.1", "float ends 0.15", "call 0.2", "end 0.2",
                                                "complete"}));
}

TEST_F(SequenceTest, ALongFrameStillPlaysEverythingInOrder) {
    std::vector<int> order;
    Tweens::NewSequence()
        .AppendCallback([&] { order.push_back(0); })
        .Append(Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] { order.push_back(1); }))
        .AppendCallback([&] { order.push_back(2); })
        .Append(Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] { order.push_back(3); }));
    // One step longer than the whole 0.2 s sequence: the ends and callbacks it passes must still
    // fire in timeline order, not grouped by kind.
    m_engine.Step(0.3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndFireCallbacksEveryLoop) {
    Transform& t = NewTransform();
    int calls = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(t, 1, 0.25f).SetEase(Ease::Linear))
                       .Append(Tweens::MoveY(t, 1, 0.25f).SetEase(Ease::Linear))
                       .AppendCallback([&] { ++calls; })
                       .SetLoops(2, LoopType::Restart);
    // One loop is 0.5 s, so frame 30 shows its end pose; the rewind comes with the next step.
    Frames(30);
    EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
    EXPECT_EQ(calls, 1);
    Frames(6);  // 0.1 s into the second loop: y is back at its start, x under way again
    EXPECT_NEAR(t.position().x, 0.4f, 1e-4f);
    EXPECT_EQ(t.position().y, 0);
    Frames(24);
    EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, YoyoPlaysBackToTheStart) {
    Transform& t = NewTransform();
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(t, 1, 0.25f).SetEase(Ease::Linear))
                       .Append(Tweens::MoveY(t, 1, 0.25f).SetEase(Ease::Linear))
                       .SetLoops(2, LoopType::Yoyo);
    Frames(45);  // a quarter of the way back: y is returning, x waits
    // The backward pass starts at frame 30 and plays y first, so the 0.25 s of y are used up here.
    EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
    EXPECT_EQ(t.position().x, 1);
    // Frame 54: x has been returning for 0.15 s of its 0.25 s, so 1 - 0.6 = 0.4 is left.
    Frames(9);
    EXPECT_NEAR(t.position().x, 0.4f, 1e-4f);
    Frames(6);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(t.position(), (Vector3{0, 0, 0}));
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildren) {
    Transform& t = NewTransform();
    bool childKilled = false;
    Tween child = Tweens::MoveX(t, 1, 1).OnKill([&] { childKilled = true; });
    Sequence seq = Tweens::NewSequence().Append(child);
    Frames(10);
    child.Kill();  // a nested tween is controlled through its sequence only
    EXPECT_TRUE(child.IsActive());
    // Killing the parent passes down to the child and fires its OnKill, which the child's own Kill
    // did not.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(childKilled);
    float x = t.position().x;
    Frames(30);
    EXPECT_EQ(t.position().x, x);
}

TEST_F(SequenceTest, CompletingTheSequenceRunsEverythingToTheEnd) {
    Transform& t = NewTransform();
    std::vector<std::string> events;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(t, 1, 1).OnComplete([&] { events.push_back("x"); }))
                       .AppendCallback([&] { events.push_back("callback"); })
                       .Append(Tweens::MoveY(t, 2, 1))
                       .OnComplete([&] { events.push_back("complete"); });
    Frames(10);
    // Just 1/6 s of 2 s has played. The rest is run through in order, so the y move that had not
    // begun still ends on 2, and the nested callbacks fire before the sequence's own.
    seq.Kill(true);
    EXPECT_EQ(t.position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"x", "callback", "complete"}));
}

TEST_F(SequenceTest, ASequenceDiesSilentlyWhenATargetOfItIsDeleted) {
    Transform& a = NewTransform({}, "a");
    Transform& b = NewTransform({}, "b");
    bool called = false;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveX(a, 1, 0.5f))
                       .Append(Tweens::MoveX(b, 1, 0.5f))
                       .AppendCallback([&] { called = true; })
                       .OnComplete([&] { called = true; });
    Frames(10);
    GameObject::Destroy(&b.gameObject());
    // The object goes at the end of the first frame and the loss is noticed in the next one. The
    // leg for b has not begun yet, but losing its target stops the leg for a too.
    Frames(2);
    EXPECT_FALSE(seq.IsActive());
    float x = a.position().x;
    Frames(60);
    EXPECT_EQ(a.position().x, x);
    EXPECT_FALSE(called);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileTimeIsStopped) {
    Transform& t = NewTransform();
    Time::SetTimeScale(0);
    bool done = false;
    // SetUpdate on the sequence governs its nested tweens as well: the scale has no setting of its
    // own, yet runs at time scale 0.
    Tweens::NewSequence()
        .AppendInterval(0.2f)
        .Append(Tweens::Scale(t, 2, 0.2f))
        .AppendCallback([&] { done = true; })
        .SetUpdate(true);
    Frames(24);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
}

TEST_F(SequenceTest, SequencesNestAndDelaysOfNestedTweensCount) {
    Transform& t = NewTransform();
    Sequence inner = Tweens::NewSequence().Append(Tweens::MoveX(t, 1, 0.25f)).Append(Tweens::MoveX(t, 2, 0.25f));
    Sequence outer = Tweens::NewSequence().Append(Tweens::MoveY(t, 1, 0.25f).SetDelay(0.25f)).Append(inner);
    // 0.25 s of delay, 0.25 s of move and the inner 0.5 s add up to 1 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 1);
    Frames(15);
    EXPECT_EQ(t.position().y, 0) << "still in the nested delay";
    Frames(15);
    EXPECT_EQ(t.position().y, 1);
    Frames(30);
    EXPECT_EQ(t.position(), (Vector3{2, 1, 0}));
    EXPECT_TRUE(outer.IsComplete());
}

}  // namespace
}  // namespace engine
