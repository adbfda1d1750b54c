// The main-thread dispatcher and the worker pool, driven by real frames.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "engine_services/services_test_util.h"

namespace {

using services_test::LogRecorder;

// Checks how work crosses between threads: actions posted from anywhere wait in the dispatcher
// until `runtime.Step()` runs them on the calling thread, and pool work runs on workers that post
// their results back. Each dispatcher test creates a `Runtime` first and hands it to the
// dispatcher, which then becomes the target of the static `Post`. The tests without a dispatcher
// or pool depend on earlier ones having cleared `Current()`.
TEST(MainThreadDispatcher, PostsFromManyThreadsRunOnTheMainThreadInPostOrder) {
  engine::Runtime runtime;
  engine::MainThreadDispatcher dispatcher(runtime);
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kThreads = 6;
  constexpr int kPosts = 200;
  struct Ran {
    int thread;
    int seq;
    bool onMain;
  };
  // Needs no lock: the posting threads only queue the actions, and `push_back` happens later
  // inside `Step`.
  std::vector<Ran> ran;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        engine::MainThreadDispatcher::Post(
            [&, t, i] { ran.push_back({t, i, std::this_thread::get_id() == mainThread}); });
      }
    });
  }
  // Joining first makes the pending count final: 6 threads × 200 posts = 1200.
  for (auto& p : posters) p.join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(dispatcher.pending(), static_cast<std::size_t>(kThreads * kPosts));

  runtime.Step();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPosts));
  // Holds the next expected `seq` per thread. Only the order within one thread is checked, since
  // how the threads interleave varies from run to run.
  std::vector<int> next(kThreads, 0);
  for (const Ran& r : ran) {
    EXPECT_TRUE(r.onMain);
    EXPECT_EQ(r.seq, next[static_cast<std::size_t>(r.thread)]++) << "thread " << r.thread;
  }
  EXPECT_EQ(dispatcher.pending(), 0u);
}

TEST(MainThreadDispatcher, AnActionThatPostsAgainRunsNextFrame) {
  engine::Runtime runtime;
  engine::MainThreadDispatcher dispatcher(runtime);
  std::vector<int> frames;
  engine::MainThreadDispatcher::Post([&] {
    frames.push_back(runtime.frameCount);
    engine::MainThreadDispatcher::Post([&] { frames.push_back(runtime.frameCount); });
  });
  runtime.Step();
  ASSERT_EQ(frames.size(), 1u);
  // The inner post stays queued instead of extending the running frame, so an action that keeps
  // reposting itself can't stall `Step`.
  EXPECT_EQ(dispatcher.pending(), 1u);
  runtime.Step();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(MainThreadDispatcher, AThrowingActionIsLoggedAndTheRestRun) {
  engine::Runtime runtime;
  engine::MainThreadDispatcher dispatcher(runtime);
  LogRecorder log;
  bool after = false;
  dispatcher.Enqueue([] { throw std::runtime_error("reply handler failed"); });
  dispatcher.Enqueue([&] { after = true; });
  runtime.Step();
  EXPECT_TRUE(after);
  auto exceptions = log.Texts(engine::LogLevel::Exception);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("reply handler failed"), std::string::npos);
}

TEST(MainThreadDispatcher, PostWithoutADispatcherIsDroppedWithAWarning) {
  ASSERT_EQ(engine::MainThreadDispatcher::Current(), nullptr);
  LogRecorder log;
  bool ran = false;
  engine::MainThreadDispatcher::Post([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST(WorkerPool, RunsWorkOffTheMainThreadAndFinishesItWhenDestroyed) {
  engine::Runtime runtime;
  engine::MainThreadDispatcher dispatcher(runtime);
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because three workers increment it; `results` can be a plain int because only actions
  // run by `Step` touch it.
  std::atomic<int> offMain{0};
  int results = 0;
  LogRecorder log;
  {
    // Leaving this scope destroys the pool, which finishes all queued work first, so the counts
    // below are final.
    engine::WorkerPool pool(3);
    EXPECT_EQ(engine::WorkerPool::Current(), &pool);
    for (int i = 0; i < 100; ++i) {
      engine::WorkerPool::Run([&, i] {
        if (std::this_thread::get_id() != mainThread) ++offMain;
        // Thrown after the count but before the post, hence 100 runs, one logged exception and 99
        // results.
        if (i == 50) throw std::runtime_error("work failed");
        engine::MainThreadDispatcher::Post([&] { ++results; });
      });
    }
  }
  EXPECT_EQ(engine::WorkerPool::Current(), nullptr);
  EXPECT_EQ(offMain.load(), 100);
  EXPECT_EQ(log.Texts(engine::LogLevel::Exception).size(), 1u);
  EXPECT_EQ(results, 0);
  runtime.Step();
  EXPECT_EQ(results, 99);
}

TEST(WorkerPool, RunWithoutAPoolUsesADetachedThread) {
  ASSERT_EQ(engine::WorkerPool::Current(), nullptr);
  std::promise<std::thread::id> where;
  auto future = where.get_future();
  engine::WorkerPool::Run([&] { where.set_value(std::this_thread::get_id()); });
  // A detached thread can't be joined, so the promise signals completion; the time limit turns
  // work that never runs into a failure instead of a hang.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
}

}  // namespace
