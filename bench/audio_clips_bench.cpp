#include <benchmark/benchmark.h>

#include "platform/audio/clips.h"

// The whole built-in library is synthesized at start-up, so its cost is start-up time.
static void BM_SynthesizeClipLibrary(benchmark::State& state) {
  for (auto _ : state) {
    ps::ClipLibrary lib = ps::ClipLibrary::Synthesize();
    benchmark::DoNotOptimize(lib);
  }
}
BENCHMARK(BM_SynthesizeClipLibrary)->Unit(benchmark::kMillisecond);
