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
  for (std::size_t i = 0; i < count; ++i) {
    // Bytes in little-endian order whatever the processor's.
    pending_ |= static_cast<std::uint64_t>(bytes[i]) << (8 * pending_count_);
    if (++pending_count_ == 8) {
      absorb(pending_);
      pending_ = 0;
      pending_count_ = 0;
    }
  }
  length_ += count;
}

void Fingerprint::value(std::uint64_t out[2]) const {
  Fingerprint closed = *this;
  closed.absorb(closed.pending_);
  closed.absorb(length_);
  out[0] = split_mix(closed.lanes_[0] ^ closed.lanes_[1]);
  out[1] = split_mix(closed.lanes_[1] + out[0]);
}

}  // namespace lodiseq
