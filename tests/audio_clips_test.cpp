/*
 * Checks the built-in sound clips as raw samples, without playing them. A table gives each clip's
 * name, its allowed length and whether it loops; the first test measures every clip against its
 * row, and the second builds the library again and expects identical samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/clips.h"

namespace {

struct ClipCase {
  const char* name;
  bool loops;  // played as a loop: its end must run into its start without a click
  double minSeconds;
  double maxSeconds;
};

constexpr ClipCase kClips[] = {
    {"countdown_tick", false, 2.0, 3.0},  // one tick for each of 3, 2, 1
    {"firework", false, 3.5, 5.0},       {"win_jingle", false, 0.8, 2.5},  {"knock1", false, 0.05, 0.5},
    {"knock2", false, 0.05, 0.5},        {"draw_scratch", true, 0.5, 2.0}, {"engine_idle", true, 0.5, 2.0},
    {"truck_reverse", true, 0.5, 2.0},   {"prize", false, 0.5, 2.0},       {"click", false, 0.02, 0.2},
    {"music_menu", true, 8.0, 16.0},     {"music_level", true, 8.0, 16.0}, {"music_win", false, 2.0, 8.0},
};

TEST(AudioClips, EveryClipIsThereAudibleAndUnclipped) {
  const ps::ClipLibrary& lib = ps::ClipLibrary::Builtin();
  // Together with the lookups below, this makes a clip added without a row in the table fail the
  // test.
  EXPECT_EQ(lib.Names().size(), std::size(kClips));
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    const ps::Clip* clip = lib.Find(c.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_FALSE(clip->Empty());
    EXPECT_EQ(clip->sampleRate, ps::Clip::kSampleRate);
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);

    const std::vector<int16_t>& s = clip->samples;
    int peak = 0;
    int atRail = 0;
    double sum = 0.0;
    double sumSquares = 0.0;
    // Widening each sample to int lets std::abs handle -32768, which has no positive counterpart
    // in 16 bits.
    for (int v : s) {
      peak = std::max(peak, std::abs(v));
      atRail += std::abs(v) >= 32767;
      sum += v;
      sumSquares += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(s.size());
    EXPECT_EQ(atRail, 0) << "samples at full scale";
    // Peaks must lie between 9831 and 29490, loud enough to hear but with headroom left for
    // mixing.
    EXPECT_GE(peak, 0.3 * 32767);
    EXPECT_LE(peak, 0.9 * 32767);
    EXPECT_GE(std::sqrt(sumSquares / n), 0.01 * 32767) << "nearly silent";
    EXPECT_LE(std::abs(sum / n), 0.01 * 32767) << "DC offset";
    if (c.loops) {
      // The step across the loop point must look like its neighbours, not like a click.
      int near = 0;
      for (size_t j = 1; j <= 8; ++j)
        near = std::max({near, std::abs(s[j] - s[j - 1]), std::abs(s[s.size() - j] - s[s.size() - j - 1])});
      // The jump from last to first sample may be twice the largest of the 16 steps nearest the
      // ends, plus 16 for very quiet ends: a largest step of 100 allows 216.
      EXPECT_LE(std::abs(s.front() - s.back()), 2 * near + 16) << "click at the loop point";
    } else {
      // With a peak of 20000, the last sample may be at most 200 from zero.
      EXPECT_LE(std::abs(s.back()), peak / 100) << "a one-shot must fade out, not stop dead";
    }
  }
}

TEST(AudioClips, SynthesisIsDeterministic) {
  const ps::ClipLibrary again = ps::ClipLibrary::Synthesize();
  const ps::ClipLibrary& lib = ps::ClipLibrary::Builtin();
  for (const std::string& name : lib.Names()) {
    SCOPED_TRACE(name);
    ASSERT_NE(again.Find(name), nullptr);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the sample vectors.
    EXPECT_TRUE(again.Find(name)->samples == lib.Find(name)->samples);
  }
}

}  // namespace
