// The audio system: after every frame it makes the backend sound what the AudioSources say,
// and moves their playback on by the frame's duration in game time, so a headless run reports
// the same playing state every time whatever the backend.
//   engine.AddSystem<AudioSystem>(OpenSdlAudio(engine.log()));          // window
//   engine.AddSystem<AudioSystem>(std::make_unique<SilentBackend>());   // tests, headless
// Add it before the first scene is built: sources register with it when they wake up.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/clips.h"
#include "platform/engine.h"

namespace ps {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  // `clips` must outlive the system; the built-in library lives for the whole process.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend,
                       const ClipLibrary& clips = ClipLibrary::Builtin());
  ~AudioSystem() override;

  void PhysicsPhase(float frameDuration) override { frameDuration_ = frameDuration; }
  void AfterFrame() override;

  // Scales every voice, 0..1 (the window's volume; the game itself silences by deactivating).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

  const ClipLibrary& clips() const { return clips_; }
  AudioBackend& backend() { return *backend_; }

  // Called by AudioSource.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

 private:
  struct Channel {
    AudioSource* source;
    uint64_t plays = 0;          // the source's play count this channel sounds
    const Clip* clip = nullptr;  // looked up when it started
    AudioBackend::Voice voice = 0;
    float volume = 0.0f;
    bool loop = false;  // as the voice was started
  };
  void Silence(Channel& c);
  float VolumeOf(const AudioSource& s) const;

  std::unique_ptr<AudioBackend> backend_;
  const ClipLibrary& clips_;
  std::vector<Channel> channels_;  // in registration order
  std::set<std::string> reportedClips_;
  float frameDuration_ = 0.0f;
  float master_ = 1.0f;
};

}  // namespace ps
