// The native contenders of `make bench`, timed by Google Benchmark: lodiseq's
// drivers and initialisations, GSL's and Boost.Random's generators, and
// memset of the same output as the memory-bandwidth floor. Each benchmark
// writes npoints x dimension doubles into a buffer touched beforehand, so
// that page faults are nobody's cost. The Python driver runs this binary
// once per round and turns the times into nanoseconds per coordinate.
#include <benchmark/benchmark.h>
#include <gsl/gsl_qrng.h>

#include <boost/random/sobol.hpp>
#include <cstring>
#include <vector>

#include "binding/routines.h"

namespace {

struct Workload {
  int dimension;
  int npoints;
};

// (a) 32 dimensions, 2^20 points; (b) 1111 dimensions (Halton 1000), 2^16.
constexpr Workload kA{32, 1 << 20};
constexpr Workload kB{1111, 1 << 16};
constexpr Workload kHaltonB{1000, 1 << 16};

std::vector<double>& output(std::size_t n) {
  static std::vector<double> buffer;
  if (buffer.size() < n) buffer.assign(n, 0.0);
  return buffer;
}

void set_counters(benchmark::State& state, const Workload& w) {
  state.counters["coordinates"] = static_cast<double>(w.npoints) * w.dimension;
}

void lodiseq_sobol(benchmark::State& state, Workload w, int transform) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  std::vector<double> x(w.dimension);
  std::vector<int> directions(w.dimension * 30);
  int scale = 0, counter = 0, scrambling = 0, seed = 0, init = 1;
  for (auto _ : state) {
    sobol_f_(points.data(), &w.npoints, &w.dimension, x.data(), &scale, &counter,
             directions.data(), &scrambling, &seed, &init, &transform);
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
    gsl_qrng* q = gsl_qrng_alloc(type, w.dimension);
    for (int i = 0; i < w.npoints; ++i) {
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
    for (std::size_t i = 0; i < n; ++i) points[i] = static_cast<double>(engine()) * to_unit;
    benchmark::ClobberMemory();
  }
  set_counters(state, w);
}

void memset_floor(benchmark::State& state, Workload w) {
  std::vector<double>& points = output(static_cast<std::size_t>(w.npoints) * w.dimension);
  for (auto _ : state) {
    std::memset(points.data(), 0, static_cast<std::size_t>(w.npoints) * w.dimension * sizeof(double));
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

}  // namespace

BENCHMARK_CAPTURE(lodiseq_sobol, a_uniform, kA, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, a_normal, kA, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, b_uniform, kB, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_sobol, b_normal, kB, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_halton, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_halton, b, kHaltonB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, sobol_a, kA, gsl_qrng_sobol)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, halton_a, kA, gsl_qrng_halton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gsl, halton_b, kHaltonB, gsl_qrng_halton)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boost_sobol, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boost_sobol, b, kB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, a, kA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, b, kB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memset_floor, halton_b, kHaltonB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_init_sobol, mode3_1111, 1111, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lodiseq_init_halton, d10000, 10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
