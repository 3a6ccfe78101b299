// The sound output seam: plays clips on voices. The AudioSystem decides what sounds and when;
// a backend only makes it audible. SilentBackend (tests, headless runs) plays nothing but keeps
// the list of voices that would sound; OpenSdlAudio opens SDL_mixer and never fails the game.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/clips.h"

namespace ps {

class Log;

class AudioBackend {
 public:
  using Voice = uint64_t;  // 0 = none (no free channel, or nothing playing)

  virtual ~AudioBackend() = default;
  // Starts `clip` from its beginning; volume 0..1. The clip must outlive the voice.
  virtual Voice Play(const Clip& clip, bool loop, float volume) = 0;
  // Stopping a voice that has already ended (or a stale one) does nothing.
  virtual void Stop(Voice voice) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual const char* Name() const = 0;
};

class SilentBackend : public AudioBackend {
 public:
  struct Playing {
    const Clip* clip;
    bool loop;
    float volume;
  };

  Voice Play(const Clip& clip, bool loop, float volume) override;
  void Stop(Voice voice) override { voices_.erase(voice); }
  void SetVolume(Voice voice, float volume) override;
  const char* Name() const override { return "silent"; }

  // The voices that would be sounding, by voice id (ids grow with every Play).
  const std::map<Voice, Playing>& Voices() const { return voices_; }
  int PlayCount() const { return static_cast<int>(next_ - 1); }

 private:
  std::map<Voice, Playing> voices_;
  Voice next_ = 1;
};

// Opens the sound device through SDL_mixer. Where there is no device (SDL picks ALSA and fails,
// or the named driver is missing) it retries with SDL's dummy driver, and where that fails too
// it returns a SilentBackend. Each fallback writes one line to `log`.
std::unique_ptr<AudioBackend> OpenSdlAudio(Log& log);

}  // namespace ps
