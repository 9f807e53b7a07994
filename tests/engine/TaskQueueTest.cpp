// The main-thread task queue: tasks posted from any thread run on the main
// thread at the start of the next step, in posting order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// What a case can do before and between steps. Tasks write into one journal;
// the main thread's id tells where a task ran.
struct Poster {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::thread::id mainThread = std::this_thread::get_id();

    // A task that notes its name and whether it ran on the main thread.
    std::function<void()> note(std::string name) const {
        auto j = journal;
        auto main = mainThread;
        return
            [j, main, name] { j->push_back(std::this_thread::get_id() == main ? name : name + "@worker"); };
    }
    void post(const std::string& name) const { Director::getInstance().postTask(note(name)); }
    // Posts from a thread of its own and joins it before returning.
    void postFromThread(const std::vector<std::string>& names) const {
        std::thread t([this, names] {
            for (const auto& n : names) post(n);
        });
        t.join();
    }
};

struct TaskCase {
    const char* name;
    std::function<void(const Poster&)> before;   // before the first step
    std::function<void(const Poster&)> between;  // after the first step (may be empty)
    Journal afterFirst, afterSecond;             // the journal after each of two steps
};

class TaskQueue : public testsupport::EngineFixture, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(TaskQueue, RunsPostedTasksOnTheMainThreadAtTheNextStep) {
    const TaskCase& c = GetParam();
    Poster p;
    c.before(p);
    EXPECT_TRUE(p.journal->empty()) << "a task ran before any step";
    step();
    EXPECT_EQ(*p.journal, c.afterFirst);
    if (c.between) c.between(p);
    step();
    EXPECT_EQ(*p.journal, c.afterSecond);
    EXPECT_EQ(director().getPendingTaskCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Posting, TaskQueue,
    ::testing::Values(TaskCase{"fromTheMainThreadInOrder",
                               [](const Poster& p) {
                                   p.post("a");
                                   p.post("b");
                                   p.post("c");
                               },
                               nullptr, Journal{"a", "b", "c"}, Journal{"a", "b", "c"}},
                      TaskCase{"fromAnotherThreadRunOnTheMainThread",
                               [](const Poster& p) {
                                   p.postFromThread({"w1", "w2"});
                               },
                               nullptr, Journal{"w1", "w2"}, Journal{"w1", "w2"}},
                      TaskCase{"mainAndWorkerInterleaveInPostingOrder",
                               [](const Poster& p) {
                                   p.post("m1");
                                   p.postFromThread({"w1"});
                                   p.post("m2");
                               },
                               nullptr, Journal{"m1", "w1", "m2"}, Journal{"m1", "w1", "m2"}},
                      TaskCase{"postedByATaskWaitsForTheFollowingStep",
                               [](const Poster& p) {
                                   auto inner = p.note("inner");
                                   auto outer = p.note("outer");
                                   Director::getInstance().postTask([inner, outer] {
                                       outer();
                                       Director::getInstance().postTask(inner);
                                   });
                               },
                               nullptr, Journal{"outer"}, Journal{"outer", "inner"}},
                      TaskCase{"postedBetweenStepsRunsOnlyOnce", [](const Poster& p) { p.post("first"); },
                               [](const Poster& p) { p.postFromThread({"second"}); }, Journal{"first"},
                               Journal{"first", "second"}},
                      TaskCase{"anEmptyTaskIsIgnored",
                               [](const Poster& p) {
                                   Director::getInstance().postTask(nullptr);
                                   p.post("real");
                               },
                               nullptr, Journal{"real"}, Journal{"real"}}),
    [](const auto& info) { return std::string(info.param.name); });

class TaskQueueTiming : public testsupport::EngineFixture {};

TEST_F(TaskQueueTiming, ManyThreadsPostingAtOnceLoseNothingAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8, kEach = 200;
    auto seen = std::make_shared<std::vector<std::vector<int>>>(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([seen, t] {
            for (int i = 0; i < kEach; ++i)
                Director::getInstance().postTask([seen, t, i] { (*seen)[t].push_back(i); });
        });
    // Steps while the threads still post: a task never runs twice or gets lost.
    for (int i = 0; i < 5; ++i) step();
    for (auto& th : threads) th.join();
    step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ((*seen)[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) EXPECT_EQ((*seen)[t][i], i);
    }
}

TEST_F(TaskQueueTiming, ATaskRunsBeforeTheStepsSceneChangesSoItsOwnChangeAppliesAtOnce) {
    auto first = Scene::create(), second = Scene::create();
    director().runWithScene(first);
    Scene* runningInTask = reinterpret_cast<Scene*>(1);
    director().postTask([&] {
        runningInTask = director().getRunningScene();
        director().replaceScene(second);
    });
    step();
    EXPECT_EQ(runningInTask, nullptr);  // the run asked for before the step had not applied yet
    EXPECT_EQ(director().getRunningScene(), second.get());
}

TEST_F(TaskQueueTiming, TasksWaitWhileTheLoopIsStoppedAndResetDropsThem) {
    int runs = 0;
    director().stopAnimation();
    director().postTask([&] { ++runs; });
    step(3);
    EXPECT_EQ(runs, 0);
    director().startAnimation();
    step();
    EXPECT_EQ(runs, 1);

    director().postTask([&] { ++runs; });
    EXPECT_EQ(director().getPendingTaskCount(), 1u);
    Director::reset();
    EXPECT_EQ(director().getPendingTaskCount(), 0u);
    step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
