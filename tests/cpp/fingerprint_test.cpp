// The fingerprint of a byte stream: the same value whatever pieces the
// stream arrives in and on every processor (stored values, which the
// aarch64 and Windows builds must reproduce), and a different one for any
// change of a byte or of the length.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "random/fingerprint.h"

namespace {

std::pair<std::uint64_t, std::uint64_t> of(const std::string& text, std::size_t piece = 0) {
  lodiseq::Fingerprint f;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (piece == 0) {
    f.add(bytes, text.size());
  } else {
    for (std::size_t i = 0; i < text.size(); i += piece) {
      f.add(bytes + i, std::min(piece, text.size() - i));
    }
  }
  std::uint64_t out[2];
  f.value(out);
  return {out[0], out[1]};
}

// The values, from a transcription of the construction in exact integers
// (eight bytes at a time, little-endian, the last word padded with zeros,
// then the length).
TEST(Fingerprint, StoredValuesOfKnownStreams) {
  struct Case {
    std::string text;
    std::uint64_t first, second;
  };
  const Case cases[] = {
      {"", 0xf669a35a0d54ea1full, 0x7cd2d68022da5b30ull},
      {"a", 0xbc6074f1f2c24e59ull, 0xe5a560f538569414ull},
      {"lodiseq", 0xa59f1b77d2bfb48cull, 0x57da99085e22cf90ull},
      {"the integrand and its arguments", 0x546cc63938d3a1a2ull, 0xc510c539e9db393dull},
  };
  for (const Case& c : cases) {
    const auto value = of(c.text);
    EXPECT_EQ(value.first, c.first) << c.text;
    EXPECT_EQ(value.second, c.second) << c.text;
  }
}

TEST(Fingerprint, PiecesGiveTheWholeStreamsValue) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>(i * 37 + 11));
  for (std::size_t piece : {1, 3, 7, 8, 9, 64, 999}) EXPECT_EQ(of(text, piece), of(text)) << piece;
}

TEST(Fingerprint, EveryByteAndTheLengthCount) {
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  std::string base(40, '\0');
  seen.insert(of(base));
  for (std::size_t i = 0; i < base.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = base;
      changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
      EXPECT_TRUE(seen.insert(of(changed)).second) << i << " " << bit;
    }
  }
  // Zero bytes added at the end change it too.
  for (std::size_t n = 1; n <= 16; ++n) {
    EXPECT_TRUE(seen.insert(of(base + std::string(n, '\0'))).second) << n;
  }
}

}  // namespace
