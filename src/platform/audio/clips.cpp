#include "platform/audio/clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/random.h"

namespace ps {

namespace {

constexpr int kRate = Clip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t Samples(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kRate));
}

double MidiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A float mixing buffer. A looping clip writes modulo its length, so a note that rings past the
// loop's end continues at its start and the loop point has no click.
class Mix {
 public:
  Mix(double seconds, bool wrap) : data_(Samples(seconds), 0.0f), wrap_(wrap) {}
  size_t Size() const { return data_.size(); }
  void Add(size_t i, float v) {
    const size_t n = data_.size();
    if (i >= n) {
      if (!wrap_) return;
      i = i < 2 * n ? i - n : i % n;  // a division per sample was the hot spot
    }
    data_[i] += v;
  }
  float& operator[](size_t i) { return data_[i]; }

  // Scales to the given peak (fraction of full scale) and converts, so no clip can overflow int16
  // and every clip is as loud as its kind should be.
  Clip Finish(float peak) const {
    float maxAbs = 0.0f;
    for (float v : data_) maxAbs = std::max(maxAbs, std::fabs(v));
    const float gain = maxAbs > 0.0f ? peak * 32767.0f / maxAbs : 0.0f;
    Clip clip;
    clip.samples.reserve(data_.size());
    for (float v : data_) {
      float s = std::clamp(v * gain, -32767.0f, 32767.0f);
      clip.samples.push_back(static_cast<int16_t>(std::lround(s)));
    }
    return clip;
  }

 private:
  std::vector<float> data_;
  bool wrap_;
};

enum class Wave { kSine, kTriangle, kPulse };

// A sine table with linear interpolation: std::sin per sample was most of the synthesis time.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float operator()(double phase) const {  // phase in [0, 1)
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  float table_[kSize + 1];
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

float Oscillate(Wave wave, double phase) {  // phase in [0, 1)
  switch (wave) {
    case Wave::kSine:
      return Sine()(phase);
    case Wave::kTriangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::kPulse:
      return phase < 0.25 ? 0.75f : -0.25f;  // a quarter duty, without DC
  }
  return 0.0f;
}

struct Tone {
  double start = 0;   // seconds
  double length = 0;  // seconds held before the release
  double note = 69;   // MIDI note number
  float gain = 1.0f;
  Wave wave = Wave::kSine;
  float attack = 0.01f;
  float decay = 4.0f;    // per second, toward the sustain level
  float sustain = 0.3f;  // fraction of the peak
  float release = 0.08f;
  float glide = 0.0f;  // semitones per second
};

void AddTone(Mix& mix, const Tone& t) {
  const size_t begin = Samples(t.start);
  const size_t held = Samples(t.length);
  const size_t count = Samples(t.length + t.release);
  const size_t attack = std::max<size_t>(1, Samples(t.attack));
  const size_t release = std::max<size_t>(1, count - std::min(count, held));
  // Recurrences instead of pow/exp per sample keep the whole library cheap to build.
  const float decayStep = std::exp(-t.decay / kRate);
  const double glideStep = std::pow(2.0, t.glide / 12.0 / kRate);
  // Pulse waves alias hard at this rate; a one-pole low-pass per tone keeps them soft.
  const float smooth = t.wave == Wave::kPulse ? 0.35f : 1.0f;
  double phase = 0.0;
  double increment = MidiHz(t.note) / kRate;
  float decaying = 1.0f;
  float filtered = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    float env;
    if (i < attack) {
      env = static_cast<float>(i) / static_cast<float>(attack);
    } else {
      env = t.sustain + (1.0f - t.sustain) * decaying;
      decaying *= decayStep;
    }
    if (i > held) env *= 1.0f - static_cast<float>(i - held) / static_cast<float>(release);
    filtered += smooth * (Oscillate(t.wave, phase) - filtered);
    mix.Add(begin + i, t.gain * env * filtered);
    phase += increment;
    if (phase >= 1.0) phase -= 1.0;
    increment *= glideStep;
  }
}

// A short burst of noise through a one-pole low-pass; `brightness` is the filter coefficient.
void AddNoiseBurst(Mix& mix, Random& rng, double start, double seconds, float gain, float decay,
                   float brightness) {
  const size_t begin = Samples(start);
  const size_t count = Samples(seconds);
  const float decayStep = std::exp(-decay / kRate);
  float env = gain;
  float y = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    y += brightness * ((rng.Value() * 2.0f - 1.0f) - y);
    mix.Add(begin + i, env * y);
    env *= decayStep;
  }
}

// Blends the part after the loop's end into its start, for loops built from noise.
Clip FinishCrossfadedLoop(Mix& mix, double loopSeconds, double fadeSeconds, float peak) {
  const size_t loop = Samples(loopSeconds);
  const size_t fade = Samples(fadeSeconds);
  for (size_t i = 0; i < fade && loop + i < mix.Size(); ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    mix[i] = mix[i] * w + mix[loop + i] * (1.0f - w);
  }
  Clip clip = mix.Finish(peak);
  clip.samples.resize(loop);
  return clip;
}

// ---------------------------------------------------------------- effects

Clip CountdownTick() {
  // One sound for the whole countdown: a tick on each of "3", "2", "1", the last one higher.
  Mix mix(2.3, false);
  for (int i = 0; i < 3; ++i) {
    const double note = i < 2 ? 88 : 93;
    AddTone(mix, {.start = i * 1.0,
                  .length = 0.05,
                  .note = note,
                  .gain = 1.0f,
                  .attack = 0.002f,
                  .decay = 30.0f,
                  .sustain = 0.0f,
                  .release = 0.15f});
    AddTone(mix, {.start = i * 1.0,
                  .length = 0.03,
                  .note = note - 12,
                  .gain = 0.5f,
                  .wave = Wave::kTriangle,
                  .attack = 0.002f,
                  .decay = 25.0f,
                  .sustain = 0.0f,
                  .release = 0.1f});
  }
  return mix.Finish(0.7f);
}

Clip Firework() {
  Random rng(0xF12E);
  Mix mix(4.2, false);
  const double launches[] = {0.0, 1.1, 1.9};
  for (double at : launches) {
    // Whoosh: noise that brightens as the rocket climbs.
    const size_t begin = Samples(at);
    const size_t climb = Samples(0.55);
    float y = 0.0f;
    for (size_t i = 0; i < climb; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(climb);
      y += (0.02f + 0.25f * u) * ((rng.Value() * 2.0f - 1.0f) - y);
      mix.Add(begin + i, 0.5f * u * u * y);
    }
    const double bang = at + 0.55;
    AddTone(mix, {.start = bang,
                  .length = 0.02,
                  .note = 33,
                  .gain = 0.9f,
                  .attack = 0.002f,
                  .decay = 6.0f,
                  .sustain = 0.0f,
                  .release = 0.5f,
                  .glide = -12.0f});
    AddNoiseBurst(mix, rng, bang, 0.6, 0.8f, 7.0f, 0.5f);
    // Crackle: sparse sparks, thinning out as they fall.
    const int sparks = 60;
    for (int s = 0; s < sparks; ++s) {
      const double when = bang + 0.1 + 1.6 * std::pow(rng.Value(), 1.7f);
      AddNoiseBurst(mix, rng, when, 0.012, 0.5f * (0.4f + rng.Value()), 300.0f, 0.9f);
    }
  }
  return mix.Finish(0.8f);
}

Clip WinJingle() {
  Mix mix(1.7, false);
  const double notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    const bool last = i == 4;
    const double start = i * 0.09;
    const double hold = last ? 0.7 : 0.12;
    AddTone(mix, {.start = start,
                  .length = hold,
                  .note = notes[i],
                  .gain = 0.6f,
                  .wave = Wave::kTriangle,
                  .attack = 0.004f,
                  .decay = 3.0f,
                  .sustain = 0.4f,
                  .release = 0.5f});
    AddTone(mix, {.start = start,
                  .length = hold,
                  .note = notes[i] + 12,
                  .gain = 0.25f,
                  .attack = 0.004f,
                  .decay = 6.0f,
                  .sustain = 0.2f,
                  .release = 0.4f});
  }
  for (double n : {60.0, 64.0, 67.0})
    AddTone(mix, {.start = 0.36,
                  .length = 0.7,
                  .note = n,
                  .gain = 0.25f,
                  .wave = Wave::kPulse,
                  .attack = 0.01f,
                  .decay = 2.0f,
                  .sustain = 0.5f,
                  .release = 0.5f});
  return mix.Finish(0.8f);
}

Clip Knock(double body, double overtone, uint64_t seed) {
  // A hollow wooden knock: two quickly damped modes and a click of noise.
  Random rng(seed);
  Mix mix(0.22, false);
  AddTone(mix, {.length = 0.01,
                .note = body,
                .gain = 1.0f,
                .attack = 0.001f,
                .decay = 28.0f,
                .sustain = 0.0f,
                .release = 0.2f,
                .glide = -6.0f});
  AddTone(mix, {.length = 0.01,
                .note = overtone,
                .gain = 0.45f,
                .attack = 0.001f,
                .decay = 55.0f,
                .sustain = 0.0f,
                .release = 0.12f});
  AddNoiseBurst(mix, rng, 0.0, 0.02, 0.5f, 250.0f, 0.6f);
  return mix.Finish(0.8f);
}

Clip DrawScratch() {
  // Pencil on paper: soft band-limited noise that swells with each little stroke (4 a second).
  Random rng(0x5C7A);
  const double loop = 1.0;
  const double fade = 0.1;
  Mix mix(loop + fade, false);
  float low = 0.0f;
  float lower = 0.0f;
  for (size_t i = 0; i < mix.Size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const float noise = rng.Value() * 2.0f - 1.0f;
    low += 0.3f * (noise - low);
    lower += 0.05f * (noise - lower);
    const float swell = 0.55f + 0.45f * static_cast<float>(std::sin(kTwoPi * 4.0 * time));
    mix[i] = (low - lower) * swell * swell;
  }
  return FinishCrossfadedLoop(mix, loop, fade, 0.35f);
}

Clip EngineIdle() {
  // Whole-hertz partials and modulations over a one-second loop meet themselves at the seam.
  Mix mix(1.0, true);
  const struct {
    int hz;
    float gain;
  } partials[] = {{41, 1.0f}, {82, 0.6f}, {123, 0.35f}, {164, 0.2f}, {246, 0.1f}};
  // Whole cycles per second: the phase of partial f at sample i is exactly (f * i mod rate) / rate.
  auto phase = [](int hz, size_t i) {
    return static_cast<double>((static_cast<size_t>(hz) * i) % kRate) / kRate;
  };
  for (size_t i = 0; i < mix.Size(); ++i) {
    float v = 0.0f;
    for (const auto& p : partials) v += p.gain * Sine()(phase(p.hz, i));
    const float firing = 0.65f + 0.35f * Sine()(phase(12, i));
    const float wobble = 0.9f + 0.1f * Sine()(phase(3, i));
    mix[i] = v * firing * wobble;
  }
  return mix.Finish(0.5f);
}

Clip TruckReverse() {
  // Beep-beep: one 0.45 s beep per 0.9 s loop; the silence makes the seam inaudible.
  Mix mix(0.9, true);
  AddTone(mix, {.length = 0.4,
                .note = 83,
                .gain = 1.0f,
                .attack = 0.01f,
                .decay = 0.0f,
                .sustain = 1.0f,
                .release = 0.04f});
  AddTone(mix, {.length = 0.4,
                .note = 95,
                .gain = 0.15f,
                .attack = 0.01f,
                .decay = 0.0f,
                .sustain = 1.0f,
                .release = 0.04f});
  return mix.Finish(0.45f);
}

Clip Prize() {
  Random rng(0x9812);
  Mix mix(1.4, false);
  const double notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i)
    AddTone(mix, {.start = i * 0.06,
                  .length = 0.05,
                  .note = notes[i],
                  .gain = 0.6f,
                  .attack = 0.002f,
                  .decay = 5.0f,
                  .sustain = 0.0f,
                  .release = 0.6f});
  for (int i = 0; i < 14; ++i)  // twinkles
    AddTone(mix, {.start = 0.25 + 0.8 * rng.Value(),
                  .length = 0.02,
                  .note = 96 + 12 * rng.Value(),
                  .gain = 0.25f,
                  .attack = 0.002f,
                  .decay = 12.0f,
                  .sustain = 0.0f,
                  .release = 0.25f});
  return mix.Finish(0.7f);
}

Clip Click() {
  Random rng(0xC11C);
  Mix mix(0.06, false);
  AddTone(mix, {.length = 0.005,
                .note = 86,
                .gain = 1.0f,
                .attack = 0.001f,
                .decay = 80.0f,
                .sustain = 0.0f,
                .release = 0.05f});
  AddNoiseBurst(mix, rng, 0.0, 0.008, 0.4f, 600.0f, 0.8f);
  return mix.Finish(0.6f);
}

// ---------------------------------------------------------------- music

struct Step {
  double note;  // MIDI; 0 is a rest
  double beats;
};

// Lays a melody out from `startBeat`; returns the beat after its last note.
double AddMelody(Mix& mix, const std::vector<Step>& steps, double beatSeconds, float gain, Wave wave) {
  double beat = 0.0;
  for (const Step& s : steps) {
    if (s.note > 0)
      AddTone(mix, {.start = beat * beatSeconds,
                    .length = s.beats * beatSeconds * 0.85,
                    .note = s.note,
                    .gain = gain,
                    .wave = wave,
                    .attack = 0.01f,
                    .decay = 2.5f,
                    .sustain = 0.45f,
                    .release = 0.12f});
    beat += s.beats;
  }
  return beat;
}

// One chord per bar of four beats: a bass note on beats 1 and 3, broken chord in eighths.
void AddChords(Mix& mix, const std::vector<std::vector<double>>& bars, double beatSeconds, float bassGain,
               float arpGain) {
  for (size_t bar = 0; bar < bars.size(); ++bar) {
    const auto& chord = bars[bar];
    const double barStart = static_cast<double>(bar) * 4.0 * beatSeconds;
    for (int half = 0; half < 2; ++half)
      AddTone(mix, {.start = barStart + half * 2.0 * beatSeconds,
                    .length = 1.8 * beatSeconds,
                    .note = chord[0] - 12,
                    .gain = bassGain,
                    .wave = Wave::kTriangle,
                    .attack = 0.01f,
                    .decay = 1.5f,
                    .sustain = 0.5f,
                    .release = 0.1f});
    const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e)
      AddTone(mix, {.start = barStart + e * 0.5 * beatSeconds,
                    .length = 0.3 * beatSeconds,
                    .note = chord[static_cast<size_t>(pattern[e])],
                    .gain = arpGain,
                    .wave = Wave::kPulse,
                    .attack = 0.005f,
                    .decay = 6.0f,
                    .sustain = 0.2f,
                    .release = 0.08f});
  }
}

Clip MusicMenu() {
  // C major, 100 bpm, C - Am - F - G: four calm bars.
  const double beat = 0.6;
  Mix mix(16 * beat, true);
  AddChords(mix, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, beat, 0.3f, 0.12f);
  AddMelody(mix,
            {{64, 1},
             {67, 1},
             {72, 1},
             {67, 1},
             {69, 1},
             {67, 1},
             {64, 1},
             {60, 1},
             {65, 1},
             {69, 1},
             {72, 1},
             {69, 1},
             {67, 2},
             {62, 1},
             {59, 1}},
            beat, 0.35f, Wave::kTriangle);
  return mix.Finish(0.5f);
}

Clip MusicLevel() {
  // G major, 120 bpm, G - D - Em - C - Am - D, with a soft off-beat hat.
  const double beat = 0.5;
  Random rng(0x1E7E);
  Mix mix(24 * beat, true);
  AddChords(mix, {{67, 71, 74}, {62, 66, 69}, {64, 67, 71}, {60, 64, 67}, {57, 60, 64}, {62, 66, 69}}, beat,
            0.3f, 0.1f);
  AddMelody(mix, {{67, 1},   {71, 0.5}, {74, 0.5}, {79, 1}, {74, 1},  //
                  {78, 1},   {74, 0.5}, {69, 0.5}, {66, 1}, {69, 1},  //
                  {71, 1.5}, {67, 0.5}, {64, 1},   {67, 1},           //
                  {72, 1},   {71, 0.5}, {69, 0.5}, {67, 2},           //
                  {69, 1},   {72, 0.5}, {76, 0.5}, {74, 1}, {72, 1},  //
                  {71, 1},   {69, 1},   {66, 1},   {62, 1}},
            beat, 0.33f, Wave::kTriangle);
  for (int b = 0; b < 24; ++b) AddNoiseBurst(mix, rng, (b + 0.5) * beat, 0.04, 0.05f, 90.0f, 0.9f);
  return mix.Finish(0.5f);
}

Clip MusicWin() {
  // A short fanfare in C that ends on a ringing chord.
  const double beat = 0.5;
  Mix mix(5.0, false);
  AddMelody(mix, {{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 1.5}, {81, 0.5}, {84, 0.5}, {88, 3}}, beat, 0.35f,
            Wave::kTriangle);
  AddChords(mix, {{60, 64, 67}, {65, 69, 72}}, beat, 0.3f, 0.1f);
  for (double n : {60.0, 64.0, 67.0, 72.0})
    AddTone(mix, {.start = 4 * beat,
                  .length = 2.5 * beat,
                  .note = n,
                  .gain = 0.15f,
                  .attack = 0.02f,
                  .decay = 1.0f,
                  .sustain = 0.6f,
                  .release = 1.2f});
  return mix.Finish(0.55f);
}

}  // namespace

ClipLibrary ClipLibrary::Synthesize() {
  ClipLibrary lib;
  lib.Add("countdown_tick", CountdownTick());
  lib.Add("firework", Firework());
  lib.Add("win_jingle", WinJingle());
  lib.Add("knock1", Knock(57, 76, 0xB0C1));
  lib.Add("knock2", Knock(52, 71.5, 0xB0C2));
  lib.Add("draw_scratch", DrawScratch());
  lib.Add("engine_idle", EngineIdle());
  lib.Add("truck_reverse", TruckReverse());
  lib.Add("prize", Prize());
  lib.Add("click", Click());
  lib.Add("music_menu", MusicMenu());
  lib.Add("music_level", MusicLevel());
  lib.Add("music_win", MusicWin());
  return lib;
}

const ClipLibrary& ClipLibrary::Builtin() {
  static const ClipLibrary builtin = Synthesize();
  return builtin;
}

const Clip* ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

}  // namespace ps
