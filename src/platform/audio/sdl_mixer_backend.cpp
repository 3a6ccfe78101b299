#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/log.h"

namespace ps {

namespace {

constexpr int kChannels = 32;

// SDL_mixer converts a WAV to the device's format on load; raw chunks would have to match it.
std::vector<uint8_t> WavBytes(const Clip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  put("RIFF");
  le(36 + dataBytes, 4);
  put("WAVE");
  put("fmt ");
  le(16, 4);
  le(1, 2);  // PCM
  le(1, 2);  // mono
  le(rate, 4);
  le(rate * 2, 4);
  le(2, 2);
  le(16, 2);
  put("data");
  le(dataBytes, 4);
  for (int16_t s : clip.samples) le(static_cast<uint16_t>(s), 2);
  return out;
}

class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend() { Mix_AllocateChannels(kChannels); }
  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Voice Play(const Clip& clip, bool loop, float volume) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // Volume first, so the first mixed block is already at the right level.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this one stays silent
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    // A channel is reused once its sound ends, so a voice names the channel and which use of it.
    ++generation_[channel];
    return (generation_[channel] << 8) | static_cast<Voice>(channel);
  }

  void Stop(Voice voice) override {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
  }

  void SetVolume(Voice voice, float volume) override {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
  }

  const char* Name() const override { return "sdl_mixer"; }

 private:
  static int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
  }

  int ChannelOf(Voice voice) const {
    const int channel = static_cast<int>(voice & 0xff);
    if (voice == 0 || channel >= kChannels || generation_[channel] != (voice >> 8)) return -1;
    return channel;
  }

  Mix_Chunk* ChunkFor(const Clip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.Empty()) {
      std::vector<uint8_t> wav = WavBytes(clip);
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    chunks_[&clip] = chunk;  // a clip that fails to load stays silent rather than retrying every play
    return chunk;
  }

  std::map<const Clip*, Mix_Chunk*> chunks_;
  Voice generation_[kChannels] = {};
};

bool TryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(Log& log) {
  std::string error;
  if (TryOpen(error)) return std::make_unique<SdlMixerBackend>();
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  if (!driver || std::strcmp(driver, "dummy") != 0) {
    // SDL reads the variable when the audio subsystem starts, so the retry sees it.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dummyError;
    if (TryOpen(dummyError)) {
      log.Info("Audio: no sound device (" + error + "); running with the dummy audio driver");
      return std::make_unique<SdlMixerBackend>();
    }
    error = dummyError;
  }
  log.Info("Audio: cannot open any audio driver (" + error + "); the game runs silently");
  return std::make_unique<SilentBackend>();
}

}  // namespace ps
