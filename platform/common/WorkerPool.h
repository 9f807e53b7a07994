#pragma once
// A few threads that share out independent pieces of one frame's work (the
// tiles of a picture being scaled, pictures being decoded). The thread that
// waits for a piece runs it itself when no worker has taken it yet, so
// waiting never idles and a pool without workers runs everything in place,
// in order. What a piece computes must not depend on which thread runs it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
  public:
    // A piece of work handed to the pool.
    class Task {
      public:
        // Returns once the work is done: runs it on this thread if no worker has started it.
        void wait();
        bool done() const;

      private:
        friend class WorkerPool;
        enum class State { Queued, Running, Done };
        explicit Task(std::function<void()> work) : work_(std::move(work)) {}
        // Takes the work if it is still queued; false if another thread has it.
        bool claim();
        void run();

        std::function<void()> work_;
        mutable std::mutex mutex_;
        std::condition_variable finished_;
        State state_ = State::Queued;
    };

    // `workers` threads (none: every piece runs on the thread that waits for it).
    explicit WorkerPool(unsigned workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One less than the cores this process may use, at most 3; none where a
    // program has only one thread (a browser page without shared memory).
    static unsigned defaultWorkers();
    // The process's shared pool of defaultWorkers() threads, made on first use.
    static WorkerPool& shared();

    unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
    // Queues `work`; wait() on the result before using what it makes. With
    // workers it runs at the latest when the pool goes; without, only when
    // waited for.
    std::shared_ptr<Task> start(std::function<void()> work);
    // Runs work(i) for every i in [0, count) and returns when all are done.
    void parallelFor(size_t count, const std::function<void(size_t)>& work);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Task>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
