// Floating-point expansions (Shewchuk, 1997): a real number held exactly as
// the sum of nonoverlapping doubles, with exact sums and products by a
// double, and the correctly rounded double of such a sum. The accurate path
// of the logarithm adds its terms this way, so that no rounding occurs
// between the terms and the final result.
#ifndef LODISEQ_NORMAL_EXPANSION_H
#define LODISEQ_NORMAL_EXPANSION_H

namespace lodiseq {

class Expansion {
 public:
  static constexpr int CAPACITY = 64;

  Expansion() = default;
  explicit Expansion(double x) { add(x); }

  // this += b, exactly.
  void add(double b);
  void add(const Expansion& other);
  // this * b, exactly.
  Expansion times(double b) const;
  // this * (parts[0] + ... + parts[count - 1]), exactly.
  Expansion times(const double* parts, int count) const;
  Expansion times(const Expansion& other) const;

  // The double nearest to the sum, within one unit in the last place.
  double estimate() const;
  // -1, 0 or 1: the sign of the exact sum.
  int sign() const { return size_ == 0 ? 0 : (component_[size_ - 1] > 0 ? 1 : -1); }

  // The double nearest to the sum (ties cannot be told from a sum within
  // `margin` of them) and whether every value within `margin` of the sum
  // rounds to it as well: that is, whether the sum decides the rounding of
  // any number it approximates to within `margin`.
  double rounded(double margin, bool* decided) const;

 private:
  void compress();

  double component_[CAPACITY];  // increasing magnitude, nonoverlapping, no zeros
  int size_ = 0;
};

}  // namespace lodiseq

#endif
