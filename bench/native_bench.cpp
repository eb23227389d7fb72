// The native contenders of `make bench`, timed by Google Benchmark: the
// compatibility library's drivers and initialisations, the digital-net fill
// of the R functions, GSL's and Boost.Random's generators, and memset of
// the same output as the memory-bandwidth floor. Each benchmark writes
// npoints x dimension doubles into a buffer touched beforehand, so that
// page faults are nobody's cost. The Python driver runs this binary once
// per round and turns the times into nanoseconds per coordinate.
#include <benchmark/benchmark.h>
#include <gsl/gsl_qrng.h>

#include <boost/random/sobol.hpp>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "binding/routines.h"
#include "net/fill.h"
#include "net/randomisations.h"
#include "normal/inverse_normal_stages.h"
#include "normal/log.h"

namespace {

// Passed by value into each benchmark that uses it, because the exported routines take their sizes
// through non-const int pointers, which the constexpr workloads below could not supply.
struct Workload {
  int dimension;
  int npoints;
};

// (a) 32 dimensions, 2^20 points; (b) 1111 dimensions (Halton 1000), 2^16.
constexpr Workload kA{32, 1 << 20};
constexpr Workload kB{1111, 1 << 16};
constexpr Workload kHaltonB{1000, 1 << 16};
// The R functions' largest common draw: 2^20 points in 100 dimensions.
constexpr Workload kS100{100, 1 << 20};

// One buffer shared by the benchmarks that write points. It grows but does not shrink, so it may
// be longer than the current workload, and sizes must come from the workload rather than from
// points.size(). Growing writes zeros through the whole buffer, which touches its pages, and can
// move the storage, so each benchmark fetches it before its timed loop.
std::vector<double>& output(std::size_t n) {
  static std::vector<double> buffer;
  if (buffer.size() < n) buffer.assign(n, 0.0);
  return buffer;
}

// Records the coordinates of one iteration as a plain count, not a rate: 33,554,432 for kA.
// Dividing the time per iteration by it gives the cost per coordinate.
void set_counters(benchmark::State& state, const Workload& w) {
  state.counters["coordinates"] = static_cast<double>(w.npoints) * w.dimension;
}

void lodiseq_sobol(benchmark::State& state, Workload w, int transform) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  std::vector<double> x(w.dimension);
  std::vector<int> directions(w.dimension * 30);
  // init stays 1, so each iteration initialises again and writes the same points from the start;
  // the time covers initialisation plus generation.
  int scale = 0, counter = 0, scrambling = 0, seed = 0, init = 1;
  for (auto _ : state) {
    sobol_f_(points.data(), &w.npoints, &w.dimension, x.data(), &scale, &counter,
             directions.data(), &scrambling, &seed, &init, &transform);
    // Makes the compiler assume that memory is read here, so the stores of an iteration cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

// The R functions' Sobol fill alone: the sequence is built once, before
// the clock starts, as a draw from a cached build finds it.
void net_fill(benchmark::State& state, Workload w, int code, bool normal) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  std::vector<std::uint64_t> words(static_cast<std::size_t>(lodiseq::net_words(w.dimension, 1)));
  const lodiseq::DigitalNet net = lodiseq::build_net(w.dimension, code, 1, 0x9E3779B97F4A7C15ull,
                                                     lodiseq::DirectionSet::JOE_KUO_2003, words.data());
  for (auto _ : state) {
    lodiseq::fill_net(points.data(), w.npoints, 0, net, normal, nullptr);
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void lodiseq_halton(benchmark::State& state, Workload w) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  std::vector<int> bases(w.dimension);
  int offset = 0, init = 1, transform = 0;
  for (auto _ : state) {
    halton_f_(points.data(), &w.npoints, &w.dimension, bases.data(), &offset, &init, &transform);
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void gsl(benchmark::State& state, Workload w, const gsl_qrng_type* type) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  for (auto _ : state) {
    // Allocated inside the timed loop so that setup is counted, as it is for the lodiseq drivers,
    // and each iteration restarts the sequence.
    gsl_qrng* q = gsl_qrng_alloc(type, w.dimension);
    for (int i = 0; i < w.npoints; ++i) {
      // Each call writes one whole point, so point i starts at i * dimension. The index is widened
      // before the multiplication.
      gsl_qrng_get(q, points.data() + static_cast<std::size_t>(i) * w.dimension);
    }
    gsl_qrng_free(q);
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void boost_sobol(benchmark::State& state, Workload w) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  const std::size_t n = static_cast<std::size_t>(w.npoints) * w.dimension;
  for (auto _ : state) {
    boost::random::sobol engine(w.dimension);
    const double to_unit = 1.0 / 18446744073709551616.0;  // 2^-64
    // The engine returns one coordinate per call and moves on to the next point after `dimension`
    // calls, so a flat loop over n values yields npoints whole points.
    for (std::size_t i = 0; i < n; ++i) points[i] = static_cast<double>(engine()) * to_unit;
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void memset_floor(benchmark::State& state, Workload w) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  for (auto _ : state) {
    std::memset(points.data(), 0, static_cast<std::size_t>(w.npoints) * w.dimension * sizeof(double));
    // Lets the buffer's address escape, so that the clobber below covers it and the memset is
    // kept.
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

// The same buffer filled with a byte other than zero: the floor for
// writing data. Some processors write lines of zeros in about half the
// time of any other bytes, which no fill of points can reach.
void memset_data_floor(benchmark::State& state, Workload w) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  for (auto _ : state) {
    std::memset(points.data(), 0x3F, static_cast<std::size_t>(w.npoints) * w.dimension * sizeof(double));
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void lodiseq_init_sobol(benchmark::State& state, int dimension, int mode) {
  std::vector<double> x(dimension);
  std::vector<int> directions(dimension * 30);
  int scale = 0, counter = 0;
  for (auto _ : state) {
    // Reset in each iteration because the routine receives the seed by address and may change it;
    // each round then starts from the same value.
    int seed = 4711;
    initsobol_(&dimension, x.data(), &scale, &counter, directions.data(), &mode, &seed);
    benchmark::ClobberMemory();
  }
}

void lodiseq_init_halton(benchmark::State& state, int dimension) {
  std::vector<double> x(dimension);
  std::vector<int> bases(dimension);
  int offset = 0;
  for (auto _ : state) {
    inithalton_(&dimension, x.data(), bases.data(), &offset);
    benchmark::ClobberMemory();
  }
}

// The batched logarithm and normal transform on 2^16 values, each round
// on a fresh copy: the library's own logarithm against the C library's, in
// the same stages.
constexpr int kBatch = 1 << 16;

// Builds each input set on first use and keeps it. The fixed generator seed gives competing
// contenders identical values: [1e-6, 0.5) for tails, [0, 1) otherwise.
const std::vector<double>& batch_inputs(bool tails) {
  static std::vector<double> uniform, tail;
  std::vector<double>& v = tails ? tail : uniform;
  if (v.empty()) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> u(tails ? 1e-6 : 0.0, tails ? 0.5 : 1.0);
    for (int i = 0; i < kBatch; ++i) v.push_back(u(random));
  }
  return v;
}

// Takes an array and a length and works in place, so it can serve both as the work of batch() and
// as the logarithm handed to transform().
void c_library_logs(double* values, int m) {
  for (int i = 0; i < m; ++i) values[i] = std::log(values[i]);
}

template <class Work>
void batch(benchmark::State& state, bool tails, Work work) {
  std::vector<double> values(kBatch);
  for (auto _ : state) {
    // The work overwrites its input, so it needs a fresh copy: a second logarithm of 0.5 would be
    // taken of -0.69 and give NaN. The copy is timed, equally for each contender.
    std::memcpy(values.data(), batch_inputs(tails).data(), kBatch * sizeof(double));
    work(values.data(), kBatch);
    benchmark::ClobberMemory();
  }
  state.counters["coordinates"] = kBatch;
}

void log_batch_lodiseq(benchmark::State& state) { batch(state, true, lodiseq::natural_logs_in_place); }
void log_batch_c_library(benchmark::State& state) { batch(state, true, c_library_logs); }
void normal_batch_lodiseq(benchmark::State& state) {
  batch(state, false, lodiseq::inverse_normal_in_place);
}
void normal_batch_c_library_log(benchmark::State& state) {
  // The lambda supplies the logarithm argument, since batch() calls its work with just an array
  // and a length.
  batch(state, false, [](double* v, int m) {
    lodiseq::inverse_normal_stages::transform(v, m, c_library_logs);
  });
}

}  // namespace

BENCHMARK(log_batch_lodiseq)->Unit(benchmark::kMicrosecond);
BENCHMARK(log_batch_c_library)->Unit(benchmark::kMicrosecond);
BENCHMARK(normal_batch_lodiseq)->Unit(benchmark::kMicrosecond);
BENCHMARK(normal_batch_c_library_log)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lodiseq_sobol, a_uniform, kA, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, a_normal, kA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, b_uniform, kB, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, b_normal, kB, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, a_none, kA, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_none, kS100, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_owen, kS100, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_faure_tezuka, kS100, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_owen_faure_tezuka, kS100, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_digital_shift, kS100, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_lms, kS100, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_nested_uniform, kS100, 6, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(net_fill, s100_normal, kS100, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_halton, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_halton, b, kHaltonB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, sobol_a, kA, gsl_qrng_sobol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, halton_a, kA, gsl_qrng_halton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, halton_b, kHaltonB, gsl_qrng_halton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boost_sobol, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boost_sobol, b, kB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, b, kB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, s100, kS100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, halton_b, kHaltonB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_data_floor, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_data_floor, s100, kS100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_init_sobol, mode3_1111, 1111, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_init_halton, d10000, 10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
