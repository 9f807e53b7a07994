#include "platform/common/WorkerPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

bool WorkerPool::Task::claim() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Queued) return false;
    state_ = State::Running;
    return true;
}

void WorkerPool::Task::run() {
    work_();
    work_ = nullptr;  // what the work held goes now, not with the last handle
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Done;
    finished_.notify_all();
}

void WorkerPool::Task::wait() {
    if (claim()) {
        run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Done; });
}

bool WorkerPool::Task::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Done;
}

WorkerPool::WorkerPool(unsigned workers) {
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    // Pieces nobody took still run: whoever holds one may wait for it.
    for (auto& task : queue_)
        if (task->claim()) task->run();
}

unsigned WorkerPool::defaultWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    unsigned hardware = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The cores this process may run on, when it is held to fewer.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) hardware = static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return hardware > 1 ? std::min(hardware - 1, 3u) : 0;
#endif
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(defaultWorkers());
    return pool;
}

std::shared_ptr<WorkerPool::Task> WorkerPool::start(std::function<void()> work) {
    std::shared_ptr<Task> task(new Task(std::move(work)));
    if (threads_.empty()) return task;  // runs in wait()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(task);
    }
    wake_.notify_one();
    return task;
}

void WorkerPool::parallelFor(size_t count, const std::function<void(size_t)>& work) {
    if (count == 0) return;
    if (threads_.empty() || count == 1) {
        for (size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::vector<std::shared_ptr<Task>> tasks;
    tasks.reserve(count);
    for (size_t i = 0; i < count; ++i) tasks.push_back(start([&work, i] { work(i); }));
    // This thread takes every piece no worker has taken yet, and only then
    // waits for those still running.
    for (auto& task : tasks)
        if (task->claim()) task->run();
    for (auto& task : tasks) task->wait();
}

void WorkerPool::run() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        if (task->claim()) task->run();
    }
}

}  // namespace platform
