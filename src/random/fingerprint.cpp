#include "random/fingerprint.h"

#include "random/split_mix.h"

namespace lodiseq {

namespace {

constexpr std::uint64_t rotate(std::uint64_t x, int k) { return x << k | x >> (64 - k); }

}  // namespace

void Fingerprint::absorb(std::uint64_t word) {
  // The lanes see the word in two unrelated forms, so a collision must beat
  // both at once.
  lanes_[0] = split_mix(lanes_[0] ^ word);
  lanes_[1] = split_mix(lanes_[1] + rotate(word, 29) * 0xD6E8FEB86659FD93ull);
}

void Fingerprint::add(const unsigned char* bytes, std::size_t count) {
  length_ += count;
  std::size_t i = 0;
  const auto one_byte = [&] {
    // Bytes in little-endian order whatever the processor's.
    pending_ |= static_cast<std::uint64_t>(bytes[i++]) << (8 * pending_count_);
    if (++pending_count_ == 8) {
      absorb(pending_);
      pending_ = 0;
      pending_count_ = 0;
    }
  };
  while (i < count && pending_count_ != 0) one_byte();
  // Whole words at once, assembled in the same order (one load on a
  // little-endian processor).
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k) word |= static_cast<std::uint64_t>(bytes[i + k]) << (8 * k);
    absorb(word);
  }
  while (i < count) one_byte();
}

void Fingerprint::value(std::uint64_t out[2]) const {
  Fingerprint closed = *this;
  closed.absorb(closed.pending_);
  closed.absorb(length_);
  out[0] = split_mix(closed.lanes_[0] ^ closed.lanes_[1]);
  out[1] = split_mix(closed.lanes_[1] + out[0]);
}

}  // namespace lodiseq
