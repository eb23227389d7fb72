// Routines on distinct arrays from several threads at once: the library
// keeps no scratch of its own, so the results equal sequential ones.
#include <thread>
#include <vector>

#include "binding/routines.h"
#include "sobol_fixture.h"

namespace {

using lodiseq_test::SobolSequence;

struct Outcome {
  std::vector<int> directions;
  std::vector<double> state;
  std::vector<double> points;
  std::vector<double> halton;
  int seed;
};

// The task number alone fixes the dimension, seed, scrambling (1 to 3) and transform, so a
// repeated run has identical input. All arrays are local to the call, which leaves the library as
// the only thing two threads could share.
Outcome run(int task) {
  const int dimension = 200 + 97 * task;
  SobolSequence s(dimension, 1000003 * task - 7);
  s.scrambling = 1 + task % 3;
  Outcome out;
  out.points = s.draw(64, 1, task % 2);
  // Taken after the draw, so these are the values the sequence was left with.
  out.directions = s.directions.values();
  out.state = s.state.values();
  out.seed = s.seed;
  std::vector<double> halton(64 * dimension);
  std::vector<int> bases(dimension);
  int npoints = 64, offset = 0, init = 1, transform = task % 2;
  int d = dimension;
  halton_f_(halton.data(), &npoints, &d, bases.data(), &offset, &init, &transform);
  out.halton = halton;
  return out;
}

TEST(Concurrency, ScrambledInitialisationsAndDriversInParallelEqualSequentialRuns) {
  constexpr int kTasks = 8;
  std::vector<Outcome> sequential;
  for (int t = 0; t < kTasks; ++t) sequential.push_back(run(t));
  for (int round = 0; round < 3; ++round) {
    // Sized before any thread starts: each thread then assigns its own element and the vector
    // never reallocates under them.
    std::vector<Outcome> parallel(kTasks);
    std::vector<std::thread> threads;
    // The task number is captured by value, because the loop changes t while earlier threads may
    // still be reading it.
    for (int t = 0; t < kTasks; ++t) threads.emplace_back([&, t] { parallel[t] = run(t); });
    // All threads must have finished before their outcomes are read.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kTasks; ++t) {
      EXPECT_EQ(parallel[t].directions, sequential[t].directions) << t;
      EXPECT_EQ(parallel[t].seed, sequential[t].seed) << t;
      ASSERT_EQ(parallel[t].points.size(), sequential[t].points.size());
      for (std::size_t i = 0; i < parallel[t].points.size(); ++i) {
        ASSERT_TRUE(lodiseq_test::same_double(parallel[t].points[i], sequential[t].points[i]));
      }
      for (std::size_t i = 0; i < parallel[t].halton.size(); ++i) {
        ASSERT_TRUE(lodiseq_test::same_double(parallel[t].halton[i], sequential[t].halton[i]));
      }
    }
  }
}

}  // namespace
