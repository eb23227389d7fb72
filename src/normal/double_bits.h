// A double's bit pattern and back, without aliasing a pointer.
#ifndef LODISEQ_NORMAL_DOUBLE_BITS_H
#define LODISEQ_NORMAL_DOUBLE_BITS_H

#include <cstdint>
#include <cstring>

namespace lodiseq {

inline std::uint64_t bits_of(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline double from_bits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

}  // namespace lodiseq

#endif
