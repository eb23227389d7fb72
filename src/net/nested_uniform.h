// Owen's nested uniform scrambling of base-2 digits, by keyed hashing of
// digit prefixes with no tree stored: digit t of a point is flipped by a
// random bit that depends on the keys and on digits 1 .. t - 1 alone. With
// the digits in reversed order (digit 1 at bit 0), each step below changes
// bit b only as a function of bits 0 .. b - 1: adding a key, multiplying by
// an odd key, and x ^= x * c for an even constant c (whose product's bit b
// depends only on the bits below b). The first step adds a uniform key and
// every later one is a bijection, so each point's digits are uniform; each
// keyed step has a key of its own (a key reused, or one key's odd form
// after the key itself, biased the second digit to 0.63). Two keyed rounds
// between four mixes: candidates with one round passed the tests' checks
// (the errors' tails and spread over replicates, distinct low digits, the
// mean over seeds, the convergence rate) with less margin.
#ifndef LODISEQ_NET_NESTED_UNIFORM_H
#define LODISEQ_NET_NESTED_UNIFORM_H

#include <cstdint>

namespace lodiseq {

// The mixing constants, even: odd 64-bit words of no pattern, times two.
constexpr std::uint64_t NESTED_MIX[4] = {0x6C50B47CDB9E1C7Aull, 0xB82F1E52C2D4E9D6ull,
                                         0xC7AFE638A5A2B81Cull, 0x8D22F6E6F0F1C9A4ull};

// Digits in reversed order, digit 1 at bit 0.
inline std::uint64_t reverse_digits(std::uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
  x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
  x = ((x >> 8) & 0x00FF00FF00FF00FFull) | ((x & 0x00FF00FF00FF00FFull) << 8);
  x = ((x >> 16) & 0x0000FFFF0000FFFFull) | ((x & 0x0000FFFF0000FFFFull) << 16);
  return x >> 32 | x << 32;
}

// Keys per coordinate.
constexpr int NESTED_KEYS = 4;

// The scramble of reversed digits y under a coordinate's keys.
inline std::uint64_t nested_scramble_reversed(std::uint64_t y, const std::uint64_t key[NESTED_KEYS]) {
  y += key[0];
  y ^= y * NESTED_MIX[0];
  y *= key[1] | 1;
  y ^= y * NESTED_MIX[1];
  y += key[2];
  y ^= y * NESTED_MIX[2];
  y *= key[3] | 1;
  y ^= y * NESTED_MIX[3];
  return y;
}

// A point's digits (digit 1 at bit 63) from its unscrambled digits held
// reversed.
inline std::uint64_t nested_scramble(std::uint64_t reversed, const std::uint64_t key[NESTED_KEYS]) {
  return reverse_digits(nested_scramble_reversed(reversed, key));
}

}  // namespace lodiseq

#endif
