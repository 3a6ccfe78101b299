#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace ps {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const ClipLibrary& clips)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentBackend>()), clips_(clips) {}

AudioSystem::~AudioSystem() {
  for (Channel& c : channels_) {
    Silence(c);
    c.source->system_ = nullptr;
  }
}

void AudioSystem::Register(AudioSource* source) {
  if (source->system_ == this) return;
  source->system_ = this;
  // A source that played before it was registered starts fresh at the next reconcile.
  channels_.push_back({.source = source, .plays = source->plays_ - 1});
}

void AudioSystem::Unregister(AudioSource* source) {
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.source == source; });
  if (it == channels_.end()) return;
  Silence(*it);
  source->system_ = nullptr;
  channels_.erase(it);
}

void AudioSystem::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::VolumeOf(const AudioSource& s) const {
  return std::clamp(s.volume, 0.0f, 1.0f) * master_;
}

void AudioSystem::Silence(Channel& c) {
  if (c.voice) backend_->Stop(c.voice);
  c.voice = 0;
}

void AudioSystem::AfterFrame() {
  const double dt = frameDuration_;
  for (Channel& c : channels_) {
    AudioSource& s = *c.source;
    // Every switch-off notifies the source; this only guards against a state nothing announced.
    if (s.playing_ && !s.IsActiveAndEnabled()) s.playing_ = false;
    if (!s.playing_) {
      Silence(c);
      c.plays = s.plays_;
      continue;
    }
    if (c.plays != s.plays_) {
      // Played during this frame (or restarted): it begins now, at position 0.
      c.plays = s.plays_;
      Silence(c);
      c.clip = clips_.Find(s.clip);
      if (!c.clip || c.clip->Empty()) {
        if (reportedClips_.insert(s.clip).second)
          s.engine().log().Error("Audio: no clip named '" + s.clip + "' (on " + s.object().Path() + ")");
        s.playing_ = false;
        continue;
      }
      c.volume = VolumeOf(s);
      c.loop = s.loop;
      c.voice = backend_->Play(*c.clip, c.loop, c.volume);
      continue;
    }
    s.position_ += dt;
    const double length = c.clip ? c.clip->Seconds() : 0.0;
    if (s.position_ >= length) {
      if (s.loop && length > 0.0) {
        s.position_ = std::fmod(s.position_, length);
        if (!c.loop) {
          // Switched to looping while it played: the backend's one-shot has ended, so the
          // next round is a looping voice.
          Silence(c);
          c.loop = true;
          c.voice = backend_->Play(*c.clip, true, c.volume);
        }
      } else {
        s.playing_ = false;
        Silence(c);
        continue;
      }
    }
    if (float v = VolumeOf(s); v != c.volume) {
      c.volume = v;
      if (c.voice) backend_->SetVolume(c.voice, v);
    }
  }
}

}  // namespace ps
