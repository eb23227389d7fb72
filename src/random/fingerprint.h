// A 128-bit fingerprint of a stream of bytes, the same on every platform:
// what tells one integrand, its arguments or a sealed object from another.
// Each lane absorbs the stream eight bytes at a time through SplitMix64's
// output function, a bijection, so two streams of the same length meet only
// by chance; the length closes the stream. Not a defence against someone
// who forges a collision on purpose, only against accidents and edits.
#ifndef LODISEQ_RANDOM_FINGERPRINT_H
#define LODISEQ_RANDOM_FINGERPRINT_H

#include <cstddef>
#include <cstdint>

namespace lodiseq {

class Fingerprint {
 public:
  void add(const unsigned char* bytes, std::size_t count);
  // The two halves after the bytes so far; adding may go on afterwards.
  void value(std::uint64_t out[2]) const;

 private:
  void absorb(std::uint64_t word);

  std::uint64_t lanes_[2] = {0x6C6F646973657121ull, 0x66696E6765727072ull};
  std::uint64_t pending_ = 0;  // bytes not yet absorbed, little-endian
  int pending_count_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace lodiseq

#endif
