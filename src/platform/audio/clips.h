// Sound clips: mono 16-bit PCM, synthesized in code so the game ships no sound files.
// The built-in library is synthesized once per process, on first use, and never changes after.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ps {

struct Clip {
  static constexpr int kSampleRate = 22050;

  int sampleRate = kSampleRate;
  std::vector<int16_t> samples;  // mono

  // Length in seconds; a clip's playback ends after exactly this much game time.
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
  bool Empty() const { return samples.empty(); }
};

class ClipLibrary {
 public:
  // The game's own clips: countdown_tick, firework, win_jingle, knock1, knock2, draw_scratch,
  // engine_idle, truck_reverse, prize, click, music_menu, music_level, music_win.
  static ClipLibrary Synthesize();
  // The built-in clips, synthesized on first call and shared for the life of the process.
  static const ClipLibrary& Builtin();

  // Adds or replaces a clip (tests, tools).
  void Add(std::string name, Clip clip) { clips_[std::move(name)] = std::move(clip); }
  // Null for an unknown name. The pointer stays valid while the library lives and no clip of
  // that name is replaced.
  const Clip* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace ps
