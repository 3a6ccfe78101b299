#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/engine.h"

namespace ps {

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  playing_ = true;
  position_ = 0.0;
  ++plays_;
}

void AudioSource::Stop() {
  playing_ = false;
}

void AudioSource::Awake() {
  // Scene data has filled the fields by now; switches made while it was being built were
  // ignored below, and the state it wakes up in counts as being switched on.
  awake_ = true;
  if (auto* system = engine().GetSystem<AudioSystem>()) system->Register(this);
  on_ = IsActiveAndEnabled();
  if (on_ && playOnEnable) Play();
}

void AudioSource::OnEnabledChanged() {
  if (!awake_) return;
  const bool now = IsActiveAndEnabled();
  if (now == on_) return;
  on_ = now;
  if (!now)
    Stop();
  else if (playOnEnable)
    Play();
}

void AudioSource::OnDestroy() {
  playing_ = false;
  if (system_) system_->Unregister(this);
}

void AudioSource::DescribeFields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("loop", loop);
  v.Field("playOnEnable", playOnEnable);
  v.Field("volume", volume);
}

void AudioSource::DescribeOperations(OperationList& ops) {
  ops.Add("Play", [this] { Play(); });
  ops.Add("Stop", [this] { Stop(); });
}

}  // namespace ps
