#include "normal/expansion.h"

#include <cstdint>

#include "normal/double_bits.h"
#include "numerics/exact_arithmetic.h"

namespace lodiseq {

namespace {

// The neighbours of a finite nonzero double, by its bit pattern.
double next_away(double x) { return from_bits(bits_of(x) + 1); }
double next_toward_zero(double x) { return from_bits(bits_of(x) - 1); }

// The sign of (sum - point - half + margin), exactly.
int compare(const Expansion& sum, double point, double half, double margin = 0.0) {
  Expansion d = sum;
  d.add(-point);
  d.add(-half);
  d.add(margin);
  return d.sign();
}

}  // namespace

void Expansion::add(double b) {
  // Grow-Expansion with zero elimination.
  double q = b;
  int n = 0;
  for (int i = 0; i < size_; ++i) {
    double h;
    exact::two_sum(q, component_[i], q, h);
    if (h != 0.0) component_[n++] = h;
  }
  if (q != 0.0 || n == 0) component_[n++] = q;
  if (n == 1 && component_[0] == 0.0) n = 0;
  size_ = n;
  if (size_ > CAPACITY / 2) compress();
}

void Expansion::add(const Expansion& other) {
  for (int i = 0; i < other.size_; ++i) add(other.component_[i]);
}

Expansion Expansion::times(double b) const {
  // Scale-Expansion with zero elimination.
  Expansion out;
  if (size_ == 0 || b == 0.0) return out;
  double q, h;
  exact::two_product(component_[0], b, q, h);
  int n = 0;
  if (h != 0.0) out.component_[n++] = h;
  for (int i = 1; i < size_; ++i) {
    double product, error, sum;
    exact::two_product(component_[i], b, product, error);
    exact::two_sum(q, error, sum, h);
    if (h != 0.0) out.component_[n++] = h;
    exact::fast_two_sum(product, sum, q, h);
    if (h != 0.0) out.component_[n++] = h;
  }
  if (q != 0.0 || n == 0) out.component_[n++] = q;
  if (n == 1 && out.component_[0] == 0.0) n = 0;
  out.size_ = n;
  out.compress();
  return out;
}

Expansion Expansion::times(const double* parts, int count) const {
  Expansion out;
  for (int i = 0; i < count; ++i) out.add(times(parts[i]));
  return out;
}

Expansion Expansion::times(const Expansion& other) const {
  return times(other.component_, other.size_);
}

void Expansion::compress() {
  // Shewchuk's Compress: the same sum in fewer, nonadjacent components.
  if (size_ < 2) return;
  double g[CAPACITY];
  int bottom = size_ - 1;
  double q = component_[bottom];
  for (int i = size_ - 2; i >= 0; --i) {
    double sum, small;
    exact::fast_two_sum(q, component_[i], sum, small);
    if (small != 0.0) {
      g[bottom--] = sum;
      q = small;
    } else {
      q = sum;
    }
  }
  g[bottom] = q;
  int top = 0;
  for (int i = bottom + 1; i < size_; ++i) {
    double sum, small;
    exact::fast_two_sum(g[i], q, sum, small);
    if (small != 0.0) component_[top++] = small;
    q = sum;
  }
  component_[top++] = q;
  size_ = (top == 1 && q == 0.0) ? 0 : top;
}

double Expansion::estimate() const {
  double sum = 0.0;
  for (int i = 0; i < size_; ++i) sum += component_[i];
  return sum;
}

double Expansion::rounded(double margin, bool* decided) const {
  double y = estimate();
  if (y == 0.0 || size_ == 0) {
    *decided = size_ == 0;
    return y;
  }
  // Half the gaps to the neighbours of y. They are powers of two (or 0 at
  // the end of the exponent range, not reached here), so y +- half is the
  // exact midpoint, compared with the sum exactly.
  for (;;) {
    const double away = next_away(y);
    const double toward = next_toward_zero(y);
    const double half_away = (away - y) * 0.5;
    const double half_toward = (toward - y) * 0.5;
    const double s = y > 0 ? 1.0 : -1.0;
    // Beyond the midpoint away from zero: the nearest double is further out.
    if (compare(*this, y, half_away) * s > 0) {
      y = away;
      continue;
    }
    if (compare(*this, y, half_toward) * s < 0) {
      y = toward;
      continue;
    }
    // Every value within margin of the sum is on y's side of both midpoints.
    *decided = compare(*this, y, half_away, s * margin) * s < 0 &&
               compare(*this, y, half_toward, -s * margin) * s > 0;
    return y;
  }
}

}  // namespace lodiseq
