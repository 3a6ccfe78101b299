/*
 * Runs one job at a time on its own thread, with a flag and two condition variables passing
 * control between caller and loop.
 */
#include "platform/services/worker.h"

namespace ps {

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Worker::RunAndWait(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  job_ = std::move(job);
  hasJob_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return !hasJob_; });
}

void Worker::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasJob_ || stop_; });
    if (hasJob_) {
      auto job = std::move(job_);
      // Unlocked while the job runs; hasJob_ stays true until it returns, which keeps RunAndWait
      // blocked.
      lock.unlock();
      job();
      lock.lock();
      hasJob_ = false;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

}  // namespace ps
