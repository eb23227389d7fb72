// The digital-net engine's fill against its definition: for every
// randomisation, both direction sets, from index 0 and far along, uniform
// and normal, into columns on and off an alignment and past the caches,
// every value is the point's digits (the XOR of the columns at the Gray
// code's bits, and for nested scrambling the keyed flips) made into a
// double by the scalar rule, whatever lanes the build or processor has.
#include <cstdint>
#include <vector>

#include "net/fill.h"
#include "net/interlace.h"
#include "net/output.h"
#include "net/randomisations.h"
#include "normal/normal_quantile.h"
#include "simd/cpu.h"
#include "test_support.h"

namespace {

using lodiseq::DigitalNet;
using lodiseq::DirectionSet;
using lodiseq::NET_COLUMNS;

struct Built {
  std::vector<std::uint64_t> words;
  DigitalNet net;
  Built(int d, int code, std::uint64_t key, DirectionSet set, int order = 1)
      : words(static_cast<std::size_t>(lodiseq::net_words(d, order))) {
    net = lodiseq::build_net(d, code, order, key, set, words.data());
  }
};

// Digit t (from 0, the most significant) of the interlacing of `order`
// words, digit by digit.
std::uint64_t interlaced_by_digits(const std::uint64_t* in, int order) {
  std::uint64_t out = 0;
  for (int t = 0; t < 64; ++t) {
    const std::uint64_t digit = in[t % order] >> (63 - t / order) & 1;
    out |= digit << (63 - t);
  }
  return out;
}

// The definition, one value at a time.
double defined(const DigitalNet& net, int j, std::int64_t i, bool normal) {
  std::uint64_t x;
  if (net.order > 1) {
    std::uint64_t in[lodiseq::MAX_ORDER];
    for (int a = 0; a < net.order; ++a) {
      const int input = j * net.order + a;
      in[a] = lodiseq::nested_scramble(lodiseq::net_digits_at(net, input, i),
                                       net.nested + lodiseq::NESTED_KEYS * input);
    }
    x = interlaced_by_digits(in, net.order) ^ net.shift[j];
  } else {
    x = lodiseq::net_digits_at(net, j, i);
    if (net.nested != nullptr) x = lodiseq::nested_scramble(x, net.nested + lodiseq::NESTED_KEYS * j);
  }
  const double u = net.output == lodiseq::NetOutput::EXACT ? lodiseq::exact_value(x) : lodiseq::odd_value(x);
  return normal ? lodiseq::normal_quantile(u) : u;
}

TEST(DigitalNet, InterlacingSpreadsEveryDigit) {
  std::uint64_t state = 0x243F6A8885A308D3ull;
  for (int i = 0; i < 10000; ++i) {
    std::uint64_t in[3];
    for (auto& w : in) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      w = state;
    }
    for (int order = 2; order <= 3; ++order) {
      ASSERT_EQ(lodiseq::interlace(in, order), interlaced_by_digits(in, order)) << order;
    }
  }
}

TEST(DigitalNet, FillEqualsTheDefinitionInEveryMode) {
  const int d = 13;
  struct Case {
    int code, order;
  };
  std::vector<Case> cases;
  for (int code = 0; code < lodiseq::NET_RANDOMISATIONS; ++code) cases.push_back({code, 1});
  for (int order = 2; order <= lodiseq::MAX_ORDER; ++order) {
    for (int code : {0, 4, 5, 6}) cases.push_back({code, order});
  }
  for (DirectionSet set : {DirectionSet::JOE_KUO_2003, DirectionSet::JOE_KUO_2008}) {
    for (const Case& c : cases) {
      const int code = c.code;
      const Built b(d, code, 0x0123456789ABCDEFull, set, c.order);
      const std::int64_t end = lodiseq::net_points(b.net);
      for (std::int64_t first : {std::int64_t{0}, std::int64_t{123457}, end - 3001}) {
        for (bool normal : {false, true}) {
          // One value before the matrix, so that its columns start off a
          // 16- and a 32-byte boundary.
          const int n = 3001;
          std::vector<double> out(static_cast<std::size_t>(n) * d + 1);
          lodiseq::fill_net(out.data() + 1, n, first, b.net, normal, nullptr);
          int wrong = 0;
          for (int j = 0; j < d && wrong < 3; ++j) {
            for (int r = 0; r < n && wrong < 3; ++r) {
              const double want = defined(b.net, j, first + r, normal);
              if (!lodiseq_test::same_double(out[1 + static_cast<std::size_t>(j) * n + r], want)) {
                ADD_FAILURE() << lodiseq::NET_RANDOMISATION[code].name << " order " << c.order
                              << " from " << first
                              << (normal ? " normal" : "") << ", coordinate " << j << " row " << r
                              << ": " << lodiseq_test::show(out[1 + static_cast<std::size_t>(j) * n + r])
                              << " against " << lodiseq_test::show(want);
                ++wrong;
              }
            }
          }
        }
      }
    }
  }
}

TEST(DigitalNet, FillsPastTheCachesEqualTheDefinition) {
  // 2^17 x 40 values, more than the 32 MB that makes a fill stream.
  const int d = 40, n = 1 << 17;
  std::vector<double> out(static_cast<std::size_t>(n) * d + 1);
  for (int code : {0, 5, 6}) {
    const Built b(d, code, 77, DirectionSet::JOE_KUO_2008);
    for (int offset : {0, 1}) {
      lodiseq::fill_net(out.data() + offset, n, 999, b.net, false, nullptr);
      for (int j = 0; j < d; j += 13) {
        for (int r = 0; r < n; r += 97) {
          ASSERT_TRUE(lodiseq_test::same_double(out[offset + static_cast<std::size_t>(j) * n + r],
                                                defined(b.net, j, 999 + r, false)))
              << lodiseq::NET_RANDOMISATION[code].name << " offset " << offset << " j " << j << " r " << r;
        }
      }
    }
  }
}

// Each form of the walk against the scalar rule, on columns with every
// pattern of bits, from indices at every position in a group of four (and
// far along), into every offset from an alignment, at every length a walk
// may have.
TEST(DigitalNet, EveryWalkFormGivesTheScalarBits) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<std::uint64_t> column(NET_COLUMNS);
  for (auto& c : column) c = next();
  column[0] = ~0ull;  // each step of the first column flips every digit
  const std::uint64_t keys[lodiseq::NESTED_KEYS] = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull,
                                                    0x0F1E2D3C4B5A6978ull, 0x8796A5B4C3D2E1F0ull};
  std::vector<void (*)(const lodiseq::NetWalk&)> forms = {lodiseq::write_net_walk_portable};
  if (lodiseq::cpu_has_avx2()) forms.push_back(lodiseq::write_net_walk_avx2);
  const int longest = lodiseq::NET_WALK_ROWS;
  std::vector<unsigned char> step(longest);
  std::vector<std::uint64_t> digits(longest);
  alignas(64) static double out[lodiseq::NET_WALK_ROWS + 16];
  for (std::int64_t base : {std::int64_t{0}, (std::int64_t{1} << 40) - 6}) {
    for (int shift = 0; shift < 8; ++shift) {
      const std::int64_t index = base + shift;
      for (int r = 0; r + 1 < longest; ++r) {
        step[r] = static_cast<unsigned char>(lodiseq::gray_step_column(index + r));
      }
      // From index 0, the digits 0 and then all ones.
      digits[0] = index == 0 ? 0 : next();
      for (int r = 1; r < longest; ++r) digits[r] = digits[r - 1] ^ column[step[r - 1]];
      for (auto form : forms) {
        for (lodiseq::NetOutput output : {lodiseq::NetOutput::EXACT, lodiseq::NetOutput::ODD}) {
          for (bool nested : {false, true}) {
            for (bool streaming : {false, true}) {
              for (int offset = 0; offset < 8; ++offset) {
                for (int m : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 64 - offset, longest - offset}) {
                  form({out + offset, column.data(), digits[0], index, m, step.data(), output,
                        nested ? keys : nullptr, streaming});
                  for (int r = 0; r < m; ++r) {
                    std::uint64_t x = digits[r];
                    if (nested) x = lodiseq::nested_scramble(x, keys);
                    const double want = output == lodiseq::NetOutput::EXACT ? lodiseq::exact_value(x)
                                                                           : lodiseq::odd_value(x);
                    ASSERT_TRUE(lodiseq_test::same_double(out[offset + r], want))
                        << "index " << index << " offset " << offset << " m " << m << " r " << r
                        << " nested " << nested << " streaming " << streaming;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

TEST(DigitalNet, EveryInterlacedFormGivesTheScalarBits) {
  std::vector<std::uint64_t> in[3];
  std::uint64_t state = 0x13198A2E03707344ull;
  for (auto& v : in) {
    v.resize(64);
    for (auto& x : v) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      x = state;
    }
  }
  const std::uint64_t key_words[3][lodiseq::NESTED_KEYS] = {
      {1, 2, 3, 4}, {0x0123456789ABCDEFull, 5, ~0ull, 7}, {9, 0xFEDCBA9876543210ull, 11, 12}};
  const std::uint64_t* inputs[3] = {in[0].data(), in[1].data(), in[2].data()};
  const std::uint64_t* keys[3] = {key_words[0], key_words[1], key_words[2]};
  std::vector<void (*)(const lodiseq::InterlacedBlock&)> forms = {lodiseq::write_interlaced_block_portable};
  if (lodiseq::cpu_has_avx2()) forms.push_back(lodiseq::write_interlaced_block_avx2);
  alignas(64) double out[80];
  for (auto form : forms) {
    for (int order = 2; order <= 3; ++order) {
      for (bool streaming : {false, true}) {
        for (int offset = 0; offset < 5; ++offset) {
          for (int m : {1, 3, 4, 7, 64 - offset}) {
            form({out + offset, inputs, keys, order, 0x5555AAAA5555AAAAull, m, streaming});
            for (int r = 0; r < m; ++r) {
              std::uint64_t w[3];
              for (int a = 0; a < order; ++a) w[a] = lodiseq::nested_scramble(in[a][r], keys[a]);
              const double want = lodiseq::odd_value(interlaced_by_digits(w, order) ^ 0x5555AAAA5555AAAAull);
              ASSERT_TRUE(lodiseq_test::same_double(out[offset + r], want))
                  << "order " << order << " offset " << offset << " m " << m << " r " << r;
            }
          }
        }
      }
    }
  }
}

}  // namespace
