/*
 * Stands in for a sound device: it records each played clip, loop flag and volume under a fresh
 * voice number.
 */
#include "platform/audio/audio_backend.h"

namespace ps {

AudioBackend::Voice SilentBackend::Play(const Clip& clip, bool loop, float volume) {
  Voice voice = next_++;
  voices_[voice] = {&clip, loop, volume};
  return voice;
}

void SilentBackend::SetVolume(Voice voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

}  // namespace ps
