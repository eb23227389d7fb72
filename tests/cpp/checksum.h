// Checksums of results to the last bit, stored once in the tests and
// checked by every build, and the probabilities the normal transforms are
// checked on.
#ifndef LODISEQ_TESTS_CHECKSUM_H
#define LODISEQ_TESTS_CHECKSUM_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lodiseq_test {

// FNV-1a over the bit patterns.
struct Checksum {
  std::uint64_t value = 14695981039346656037ull;
  void add(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    for (int i = 0; i < 8; ++i) {
      value ^= (b >> (8 * i)) & 0xFFu;
      value *= 1099511628211ull;
    }
  }
};

// Probabilities: uniform over (0, 1) by their bits, both tails down to
// 2^-40 in every binade, and values at and around the clamp bounds.
inline std::vector<double> probabilities() {
  std::vector<double> p;
  std::uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 600000; ++i) p.push_back(static_cast<double>(next() >> 11) * 0x1p-53);
  for (int i = 0; i < 400000; ++i) {
    const int e = 1 + static_cast<int>(next() % 40);
    const double tail = (1.0 + static_cast<double>(next() >> 12) * 0x1p-52) * std::ldexp(1.0, -e - 1);
    p.push_back(i % 2 ? tail : 1.0 - tail);
  }
  for (double bound : {1e-6, 0.999999, 0.5}) {
    double x = bound;
    for (int k = 0; k < 100; ++k) x = std::nextafter(x, 0.0);
    for (int k = 0; k < 200; ++k) {
      p.push_back(x);
      x = std::nextafter(x, 1.0);
    }
  }
  return p;
}

}  // namespace lodiseq_test

#endif
