// A thread that stands in for an outside SDK's own threads. The game thread hands it a job and
// waits until the job has run, so what the job does is really done on another thread yet lands
// at a fixed point of the frame: runs stay reproducible and the game thread never reads
// half-written state (the hand-over orders every write before the game thread resumes).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ps {

class Worker {
 public:
  Worker();
  ~Worker();  // finishes the running job, then joins
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `job` on the worker thread and returns when it has finished. Game thread only; a job
  // must not call RunAndWait itself.
  void RunAndWait(std::function<void()> job);
  std::thread::id ThreadId() const { return thread_.get_id(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::function<void()> job_;
  bool hasJob_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ps
