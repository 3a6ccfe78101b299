/*
 * Tests when an AudioSource starts, stops, loops and restarts, with a silent backend in place of a
 * real device. The fixture builds a small scene per case, steps the engine by fixed frames, and
 * compares what the source reports with the voices and play count the backend holds. A sound
 * stands at position 0 after the frame it starts in, so n frames after Play leave it at (n - 1) x
 * kDt.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/engine.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Only the length matters here, as the tests read positions and voices and never the samples.
ps::Clip Tone(double seconds) {
  ps::Clip clip;
  clip.samples.assign(static_cast<size_t>(seconds * clip.sampleRate), int16_t{1000});
  return clip;
}

// A scene with one holder object and a source under it, both built through the engine.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The defaults describe a plain, switched-on one-shot, so each test names just the settings it
  // changes.
  struct SourceDef {
    const char* clip = "half";
    bool loop = false;
    bool playOnEnable = false;
    bool enabled = true;
    bool holderActive = true;
  };

  AudioSourceTest() {
    clips_.Add("half", Tone(0.5));
    auto backend = std::make_unique<ps::SilentBackend>();
    // The pointer is taken before the move; the engine's audio system then owns the backend, and
    // the tests only look at it.
    backend_ = backend.get();
    audio_ = engine_.AddSystem<ps::AudioSystem>(std::move(backend), clips_);
  }

  // Each call loads a new scene in place of the last, so a source from an earlier call must not be
  // used afterwards.
  ps::AudioSource* Build(const SourceDef& def) {
    ps::AudioSource* source = nullptr;
    engine_.LoadCustomSceneNow(1, "audio", [&](ps::Engine& e) {
      holder_ = e.CreateObject("Sounds");
      ps::Object* obj = e.CreateObject("Source", holder_);
      source = obj->AddComponent<ps::AudioSource>();
      source->clip = def.clip;
      source->loop = def.loop;
      source->playOnEnable = def.playOnEnable;
      // Enabling comes after the other settings, and the holder is switched last, so playOnEnable
      // is already in place when either takes effect.
      source->SetEnabled(def.enabled);
      holder_->SetActive(def.holderActive);
    });
    return source;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kDt);
  }
  size_t Sounding() const { return backend_->Voices().size(); }

  ps::ClipLibrary clips_;  // outlives the engine, which holds the system that reads it
  ps::Engine engine_;
  ps::SilentBackend* backend_ = nullptr;
  ps::AudioSystem* audio_ = nullptr;
  ps::Object* holder_ = nullptr;
};

TEST_F(AudioSourceTest, PlayOnEnableStartsWhenSwitchedOnAndNotAgainWhileOn) {
  ps::AudioSource* s = Build({.loop = true, .playOnEnable = true, .enabled = false});
  Frames(3);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Sounding(), 0u);

  s->SetEnabled(true);
  EXPECT_TRUE(s->IsPlaying());
  // Switching on every frame while already on, as a countdown does, must not restart it.
  for (int i = 0; i < 30; ++i) {
    s->SetEnabled(true);
    holder_->SetActive(true);
    Frames(1);
  }
  EXPECT_EQ(backend_->PlayCount(), 1);
  EXPECT_EQ(Sounding(), 1u);
  // Thirty frames give 29 steps, about 0.483 s, just short of the 0.5 s clip, so the loop has not
  // yet wrapped and a restart would show.
  EXPECT_NEAR(s->Position(), 29 * kDt, 1e-4);
}

TEST_F(AudioSourceTest, PlayOnEnableStartsWhenTheSceneOpensSwitchedOn) {
  ps::AudioSource* s = Build({.loop = true, .playOnEnable = true});
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_EQ(Sounding(), 1u);

  ps::AudioSource* plain = Build({.loop = true});
  Frames(1);
  EXPECT_FALSE(plain->IsPlaying());
  EXPECT_EQ(Sounding(), 0u);  // the previous scene's source went with its scene
}

TEST_F(AudioSourceTest, SwitchedOffSourceStopsAndStaysSilent) {
  ps::AudioSource* s = Build({.loop = true});
  s->Play();
  Frames(5);
  ASSERT_EQ(Sounding(), 1u);

  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  // Play on a disabled source is ignored, not saved up for later: the source is still silent after
  // being enabled again.
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  Frames(1);
  EXPECT_EQ(Sounding(), 0u);

  // Without playOnEnable, switching back on does not start it by itself.
  s->SetEnabled(true);
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatedHolderSilencesAndReactivationFollowsPlayOnEnable) {
  for (bool playOnEnable : {true, false}) {
    SCOPED_TRACE(playOnEnable);
    ps::AudioSource* s = Build({.loop = true, .playOnEnable = playOnEnable});
    s->Play();
    Frames(20);
    ASSERT_TRUE(s->IsPlaying());

    holder_->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();  // silent while inactive
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Sounding(), 0u);

    holder_->SetActive(true);
    Frames(1);
    // Only playOnEnable brings the sound back; neither the loop cut off earlier nor the Play made
    // while inactive resumes.
    EXPECT_EQ(s->IsPlaying(), playOnEnable);
    EXPECT_EQ(Sounding(), playOnEnable ? 1u : 0u);
    if (playOnEnable) {
      // Twenty frames had been played before the switch-off, so exactly zero proves a fresh start
      // and not a resumed one.
      EXPECT_EQ(s->Position(), 0.0);
    }
  }
}

TEST_F(AudioSourceTest, InactiveAtLoadWithPlayOnEnableStartsOnFirstActivation) {
  ps::AudioSource* s = Build({.playOnEnable = true, .holderActive = false});
  Frames(2);
  EXPECT_FALSE(s->IsPlaying());
  holder_->SetActive(true);
  // Playing is reported straight after activation, while the backend's count is read after a frame
  // has run.
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_EQ(backend_->PlayCount(), 1);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  ps::AudioSource* s = Build({.loop = true});
  s->Play();
  Frames(20);
  EXPECT_NEAR(s->Position(), 19 * kDt, 1e-4);

  s->Play();
  Frames(1);
  EXPECT_EQ(s->Position(), 0.0);
  EXPECT_EQ(backend_->PlayCount(), 2);
  EXPECT_EQ(Sounding(), 1u);  // the old voice was replaced, not doubled
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndALoopGoesOn) {
  struct Case {
    bool loop;
    bool playingAfterEnd;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.loop);
    ps::AudioSource* s = Build({.loop = c.loop});
    s->Play();
    Frames(29);  // 0.467 s of the 0.5 s clip after the frame it started in
    EXPECT_TRUE(s->IsPlaying());
    // That makes 32 frames, or 31 steps of 1/60 s: about 0.517 s, just past the end of the clip.
    Frames(3);
    EXPECT_EQ(s->IsPlaying(), c.playingAfterEnd);
    EXPECT_EQ(Sounding(), c.playingAfterEnd ? 1u : 0u);
    if (c.loop) {
      // The loop carries the overshoot into its next round, about 0.017 s, instead of starting
      // again at zero.
      EXPECT_NEAR(s->Position(), 31 * kDt - 0.5, 1e-4);
    }
  }
}

TEST_F(AudioSourceTest, LoopSwitchedOnWhilePlayingKeepsItGoing) {
  ps::AudioSource* s = Build({});
  s->Play();
  Frames(10);
  s->loop = true;
  // Seventy frames in all reach 1.15 s, more than two clip lengths, so the sound survives only if
  // the changed flag is read while playing.
  Frames(60);
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_EQ(Sounding(), 1u);
  EXPECT_TRUE(backend_->Voices().begin()->second.loop);
  s->loop = false;
  // The loop stood at about 0.15 s; another 0.5 s takes it past the end, where it must now stop.
  Frames(30);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Sounding(), 0u);
}

TEST_F(AudioSourceTest, LongFrameEndsAOneShotAndPausedTimeHoldsIt) {
  ps::AudioSource* s = Build({});
  s->Play();
  Frames(1);
  engine_.SetTimeScale(0.0f);
  // Two seconds of frames at time scale 0, four times the clip's length, must not move the sound
  // on.
  Frames(120);
  EXPECT_TRUE(s->IsPlaying());
  engine_.SetTimeScale(1.0f);
  // One step far longer than the clip must end it cleanly.
  engine_.Frame(5.0f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectOrItsParentStopsTheSound) {
  for (bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent);
    ps::AudioSource* s = Build({.loop = true});
    s->Play();
    Frames(2);
    ASSERT_EQ(Sounding(), 1u);
    // Destroying the parent must silence the source below it just as destroying its own object
    // does.
    engine_.Destroy(destroyParent ? holder_ : &s->object());
    Frames(1);
    EXPECT_EQ(Sounding(), 0u);
  }
}

TEST_F(AudioSourceTest, UnknownClipIsReportedOnceAndStaysSilent) {
  ps::AudioSource* s = Build({.clip = "nope"});
  s->Play();
  Frames(1);
  s->Play();
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Sounding(), 0u);
  // Two attempts leave a single log line, and the path in it names the parent and the object, so
  // the faulty source can be found.
  EXPECT_EQ(engine_.log().Count("Audio: no clip named 'nope' (on Sounds/Source)"), 1);
}

TEST_F(AudioSourceTest, VolumeAndMasterVolumeReachTheVoice) {
  ps::AudioSource* s = Build({.loop = true});
  s->volume = 0.5f;
  s->Play();
  Frames(1);
  ASSERT_EQ(Sounding(), 1u);
  EXPECT_FLOAT_EQ(backend_->Voices().begin()->second.volume, 0.5f);
  audio_->SetMasterVolume(0.5f);
  s->volume = 2.0f;  // clamped to full
  Frames(1);
  // Volume 2.0 is cut to 1.0 and then halved by the master volume; without the clamp the voice
  // would be at 1.0.
  EXPECT_FLOAT_EQ(backend_->Voices().begin()->second.volume, 0.5f);
  s->volume = 0.2f;
  Frames(1);
  // 0.2 x 0.5 = 0.1, picked up by a running voice without another Play.
  EXPECT_FLOAT_EQ(backend_->Voices().begin()->second.volume, 0.1f);
}

// The operations are found by name, so renaming either one breaks whatever is bound to it.
TEST_F(AudioSourceTest, PlayAndStopAreBoundOperations) {
  ps::AudioSource* s = Build({.loop = true});
  ps::OperationList ops;
  s->DescribeOperations(ops);
  ASSERT_NE(ops.Find("Play"), nullptr);
  ASSERT_NE(ops.Find("Stop"), nullptr);
  (*ops.Find("Play"))();
  EXPECT_TRUE(s->IsPlaying());
  (*ops.Find("Stop"))();
  EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
