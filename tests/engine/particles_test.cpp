// Particle system timing (duration, lifetime, delay, stop, children, stop actions) and lines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/media/particles.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  // Each frame lasts 0.25 s, so four make a second. The fraction is exact in binary, so adding it
  // up does not drift.
  test::Harness h{0.25};
  // A system that does not start by itself.
  ParticleSystem* NewSystem(float duration, bool loop, float lifetime, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create("fx", parent);
    auto* ps = g->AddComponent<ParticleSystem>();
    // A new component on an active object plays at once. Stopping and clearing it lets the
    // settings below be in place before the test's own Play.
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main().duration = duration;
    ps->main().loop = loop;
    ps->main().startLifetime = lifetime;
    return ps;
  }
};

// With duration 1 and lifetime 0.5, emission ends at frame 4, but the particles emitted last live
// until 1.5 s, which is frame 6. Until then isPlaying stays true although isEmitting is already
// false.
TEST_F(ParticlesTest, NonLoopingSystemStopsAfterItsDurationAndLastParticles) {
  ParticleSystem* ps = NewSystem(1, false, 0.5f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  h.RunFrames(2);
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  h.RunFrames(2);
  EXPECT_FALSE(ps->isEmitting()) << "the duration is over";
  EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
  EXPECT_TRUE(ps->HasLiveParticles());
  h.Frame();
  EXPECT_TRUE(ps->isPlaying());
  h.Frame();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->HasLiveParticles());
}

TEST_F(ParticlesTest, LoopingSystemPlaysOnAndTimeWraps) {
  ParticleSystem* ps = NewSystem(1, true, 5);
  ps->Play();
  h.RunFrames(11);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  // 11 frames are 2.75 s; less two full loops of 1 s, 0.75 is left.
  EXPECT_FLOAT_EQ(ps->time(), 0.75f);
}

TEST_F(ParticlesTest, ScaledTimeDelayAndSimulationSpeed) {
  ParticleSystem* scaled = NewSystem(1, false, 0);
  ParticleSystem* unscaled = NewSystem(1, false, 0);
  unscaled->main().useUnscaledTime = true;
  ParticleSystem* delayed = NewSystem(1, false, 0);
  delayed->main().startDelay = 1;
  delayed->main().simulationSpeed = 2;
  scaled->Play();
  unscaled->Play();
  delayed->Play();
  // With scaled time standing still, four frames pass 1 s for the unscaled system only, which
  // finishes. The other two stay at their start.
  h.SetTimeScale(0);
  h.RunFrames(4);
  EXPECT_FLOAT_EQ(scaled->time(), 0.0f);
  EXPECT_TRUE(unscaled->isStopped());
  h.SetTimeScale(1);
  // The 1 s delay runs at speed 2, so it is over after two frames with time still at 0. The 1 s
  // duration then takes two more frames, 0.5 s each.
  h.Frame();
  EXPECT_FALSE(delayed->isEmitting()) << "half of its 1 s delay at double speed";
  EXPECT_TRUE(delayed->isPlaying());
  h.Frame();
  EXPECT_TRUE(delayed->isEmitting());
  EXPECT_FLOAT_EQ(delayed->time(), 0.0f);
  h.Frame();
  EXPECT_FLOAT_EQ(delayed->time(), 0.5f);
  h.Frame();
  EXPECT_TRUE(delayed->isStopped());
}

TEST_F(ParticlesTest, StopBehaviours) {
  ParticleSystem* soft = NewSystem(5, true, 1);
  ParticleSystem* hard = NewSystem(5, true, 1);
  soft->Play();
  hard->Play();
  h.Frame();
  soft->Stop();
  hard->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  // Unlike a system whose duration runs out, one stopped by a call no longer counts as playing
  // while its particles live on. They last 1 s, so four frames see them gone.
  EXPECT_FALSE(soft->isPlaying());
  EXPECT_TRUE(soft->HasLiveParticles());
  EXPECT_FALSE(hard->HasLiveParticles());
  h.RunFrames(4);
  EXPECT_FALSE(soft->HasLiveParticles());
  soft->Play();
  soft->Pause();
  h.RunFrames(2);
  EXPECT_TRUE(soft->isPaused());
  // The system had run 0.25 s before its Stop. Play after that starts again from 0, and Pause
  // holds it there.
  EXPECT_FLOAT_EQ(soft->time(), 0.0f);
  soft->Play();
  h.Frame();
  EXPECT_FLOAT_EQ(soft->time(), 0.25f);
}

TEST_F(ParticlesTest, ChildrenPlayAndStopWithTheParent) {
  ParticleSystem* parent = NewSystem(1, false, 0);
  ParticleSystem* child = NewSystem(2, false, 0, parent->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  parent->Stop();
  EXPECT_TRUE(child->isStopped());
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticlesTest, PlayOnAwakeRestartsOnEachActivation) {
  GameObject* g = GameObject::Create("hit");
  g->SetActive(false);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main().duration = 1;
  ps->main().loop = false;
  ps->main().startLifetime = 0;
  g->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  h.RunFrames(2);
  g->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->HasLiveParticles());
  g->SetActive(true);
  // The 0.5 s played before the deactivation is forgotten, so the system needs four more frames,
  // not two.
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
  h.RunFrames(4);
  EXPECT_TRUE(ps->isStopped()) << "a full duration after its reactivation";
}

TEST_F(ParticlesTest, StopActions) {
  ParticleSystem* disable = NewSystem(0.5f, false, 0);
  disable->main().stopAction = ParticleSystemStopAction::Disable;
  ParticleSystem* destroy = NewSystem(0.5f, false, 0);
  destroy->main().stopAction = ParticleSystemStopAction::Destroy;
  ParticleSystem* callback = NewSystem(0.5f, false, 0);
  callback->main().stopAction = ParticleSystemStopAction::Callback;
  int stopped = 0;
  callback->stopped().Add([&] { ++stopped; });
  // Taken before the object goes: the Ref turns false once it is destroyed, while the plain
  // pointer must not be used after that.
  Ref<GameObject> destroyed = destroy->gameObject();
  disable->Play();
  destroy->Play();
  callback->Play();
  h.RunFrames(2);
  EXPECT_FALSE(disable->gameObject()->activeSelf());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticlesTest, SystemStartedDuringAFrameCountsFromThere) {
  struct Starter : Component {
    ParticleSystem* ps = nullptr;
    void Update() override {
      if (ps && !ps->isPlaying()) ps->Play();
      // Cleared so that a later Update does not start the system again once it has stopped.
      ps = nullptr;
    }
  };
  ParticleSystem* ps = NewSystem(1, false, 0);
  GameObject::Create("starter")->AddComponent<Starter>()->ps = ps;
  h.Frame();
  EXPECT_TRUE(ps->isPlaying());
  // The frame in which Play was called adds no time: three more make 0.75 s and the fourth
  // completes the 1 s duration.
  h.RunFrames(3);
  EXPECT_TRUE(ps->isPlaying()) << "0.75 s since it started";
  h.Frame();
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticlesTest, LineRendererPositions) {
  GameObject* g = GameObject::Create("route");
  g->transform()->SetPosition({10, 0, 0});
  auto* line = g->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(1), Vector3(3, 4, 0));
  EXPECT_FLOAT_EQ(line->WorldLength(), 7.0f);
  EXPECT_EQ(line->GetWorldPosition(1), Vector3(3, 4, 0)) << "world space by default";
  line->SetUseWorldSpace(false);
  EXPECT_EQ(line->GetWorldPosition(1), Vector3(13, 4, 0));
  line->SetLoop(true);
  // The open line is 5 + 2 = 7 long. Looping adds the way from (3, 4, 2) back to the first point,
  // √29 or about 5.39.
  EXPECT_NEAR(line->WorldLength(), 7.0f + std::sqrt(9.0f + 16.0f + 4.0f), 1e-5);
  line->SetPositionCount(2);
  line->SetPosition(1, {1, 0, 0});
  EXPECT_EQ(line->GetPositions().back(), Vector3(1, 0, 0));
  // Only indices 0 and 1 are left, so this read gives zero and logs an error.
  EXPECT_EQ(line->GetPosition(5), Vector3::zero());
  EXPECT_TRUE(h.HasLog(LogType::Error, "out of bounds"));
}

}  // namespace
}  // namespace engine
