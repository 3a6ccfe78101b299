// The browser build has no threads: a job runs on the game thread, at the same fixed point of
// the frame where the desktop's worker would have run it.
#include <cstdio>
#include <cstdlib>

#include "platform/services/worker.h"

namespace ps {

Worker::Worker() = default;

Worker::~Worker() {
  stop_ = true;
}

void Worker::RunAndWait(std::function<void()> job) {
  // The desktop's worker would deadlock here; say so instead of recursing into the job.
  if (hasJob_ || stop_) {
    std::fprintf(stderr, "penstroke: Worker::RunAndWait called from a job or after shutdown\n");
    std::abort();
  }
  struct Running {
    Worker& w;
    ~Running() {
      w.job_ = nullptr;
      w.hasJob_ = false;
    }
  };
  hasJob_ = true;
  job_ = std::move(job);
  Running running{*this};
  if (job_) job_();
}

void Worker::Loop() {}

}  // namespace ps
