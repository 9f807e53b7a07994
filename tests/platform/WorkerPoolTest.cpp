/*
 * Checks a worker pool with zero, one and three workers, so the same expectations cover pieces run
 * by workers and pieces run by the waiting thread. Pieces are handed over either in bulk, where
 * the call itself waits, or singly, where a task handle is waited on later.
 */
#include "platform/common/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class WorkerPoolTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(WorkerPoolTest, ParallelForRunsEveryPieceOnceBeforeReturning) {
    platform::WorkerPool pool(GetParam());
    for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{200}}) {
        // Atomic counters, since pieces may run on several threads; a count of zero must simply
        // return.
        std::vector<std::atomic<int>> runs(count);
        pool.parallelFor(count, [&](size_t i) { runs[i].fetch_add(1); });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i << " of " << count;
    }
}

TEST_P(WorkerPoolTest, WaitingForAPieceGivesItsResultWhoeverRanIt) {
    platform::WorkerPool pool(GetParam());
    std::vector<int> results(50, 0);
    std::vector<std::shared_ptr<platform::WorkerPool::Task>> tasks;
    for (int i = 0; i < 50; ++i) tasks.push_back(pool.start([&results, i] { results[i] = i * i; }));
    // Waiting runs backwards, so a result cannot depend on tasks being waited for in starting
    // order.
    for (int i = 49; i >= 0; --i) {
        tasks[i]->wait();
        EXPECT_TRUE(tasks[i]->done());
        EXPECT_EQ(results[i], i * i);
    }
}

// With workers every piece runs, waited for or not (at the latest when the
// pool goes); without, a piece runs only when it is waited for.
TEST_P(WorkerPoolTest, PiecesNobodyWaitsForRunOnlyWhereThereAreWorkers) {
    std::atomic<int> ran{0};
    // Declared outside the block so that the last task's handle outlives the pool.
    std::shared_ptr<platform::WorkerPool::Task> kept;
    {
        platform::WorkerPool pool(GetParam());
        for (int i = 0; i < 20; ++i) kept = pool.start([&ran] { ran.fetch_add(1); });
    }
    kept->wait();  // done already, or runs here
    // Without workers only the kept task, the last of 20, has run.
    EXPECT_EQ(ran.load(), GetParam() > 0 ? 20 : 1);
    EXPECT_TRUE(kept->done());
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkerPoolTest, ::testing::Values(0u, 1u, 3u),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

}  // namespace
