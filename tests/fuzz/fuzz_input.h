// Turns a fuzzer's bytes into the arguments of one routine call: scalars are
// taken as raw 32- or 64-bit patterns in call order, then every array is
// filled from the bytes that remain, repeated as needed. Bytes past the end
// read as zero, so every input, however short, is a valid call.
#ifndef LODISEQ_TESTS_FUZZ_INPUT_H
#define LODISEQ_TESTS_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lodiseq_fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Any 32-bit pattern.
  int integer() {
    std::uint32_t bits = 0;
    take(&bits, sizeof bits);
    int value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A value from lo to hi, for the arguments that size arrays or loops.
  int bounded(int lo, int hi) {
    const std::uint32_t bits = static_cast<std::uint32_t>(integer());
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(bits % span));
  }

  // Any 64-bit pattern, NaNs and infinities included.
  double real() {
    std::uint64_t bits = 0;
    take(&bits, sizeof bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // Fills n elements from the remaining bytes, cycling through them.
  template <typename T>
  void fill(T* array, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    unsigned char* out = reinterpret_cast<unsigned char*>(array);
    const std::size_t left = size_ - position_;
    for (std::size_t i = 0; i < bytes; ++i) out[i] = left ? data_[position_ + i % left] : 0;
  }

 private:
  void take(void* out, std::size_t n) {
    const std::size_t available = size_ - position_ < n ? size_ - position_ : n;
    std::memcpy(out, data_ + position_, available);
    position_ += available;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// An array of exactly n elements on the heap, so that the address sanitizer
// catches any access past either end; n may be 0.
template <typename T>
struct Exact {
  explicit Exact(std::size_t n) : size(n), data(new T[n]) {}
  ~Exact() { delete[] data; }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  T& operator[](std::size_t i) { return data[i]; }
  std::size_t size;
  T* data;
};

// A property the routine must keep; a violation is a finding.
inline void require(bool condition) {
  if (!condition) std::abort();
}

inline std::size_t at_least_zero(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace lodiseq_fuzz

#endif
