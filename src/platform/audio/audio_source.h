// A sound source: plays one clip of the clip library. Play starts it from the beginning (even
// while it plays), Stop silences it. A source is silent while it is switched off or its object
// (or an ancestor) is inactive; with playOnEnable it starts from the beginning each time it
// becomes active and enabled, including when it first wakes up that way. Switching on a source
// that is already on changes nothing.
//
// Whether it plays is game state, kept in game time: the AudioSystem advances every playing
// source by the frame's duration after each frame, and a clip that does not loop ends once its
// length has passed. Without an AudioSystem in the engine nothing advances or sounds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace ps {

class AudioSystem;

class AudioSource : public Component {
  PS_COMPONENT(AudioSource)

 public:
  std::string clip;           // name in the clip library; read when it starts playing
  bool loop = false;          // may change while it plays
  bool playOnEnable = false;  // start from the beginning whenever it is switched on
  float volume = 1.0f;        // 0..1

  // Starts the clip from the beginning. Does nothing while the source is switched off or
  // its object is inactive (it is silent then).
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds of game time since the last Play (wrapped for a loop).
  double Position() const { return position_; }

  void Awake() override;
  void OnEnabledChanged() override;
  void OnDestroy() override;
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
  bool awake_ = false;
  bool on_ = false;  // active-and-enabled as last seen
  bool playing_ = false;
  uint64_t plays_ = 0;  // grows with every Play, so the system can tell a restart
  double position_ = 0.0;
};

}  // namespace ps
