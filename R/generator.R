#' Quasi-random generators: Sobol and Halton sequences
#'
#' A generator holds the state of one low-discrepancy sequence. Draws
#' continue where the last one stopped, so a long sequence can be produced
#' in pieces that are, bit for bit, the rows of one long draw.
#'
#' `sobol_generator()` starts a Sobol sequence in up to 1111 dimensions with
#' the direction numbers of Joe and Kuo (2003), or up to 21201 with their
#' later set (2008; see 'Direction numbers'), points in Gray-code order,
#' \eqn{2^{53}} of them with 64 digits per coordinate. Its `scrambling`
#' randomises it (see [randomisations]): `"nested-uniform"`, Owen's nested
#' uniform scrambling, the one with guarantees; `"lms"`, a random linear
#' matrix scramble over all 64 digits with a digital shift;
#' `"digital-shift"`; and the 30-digit scrambles of version 3.0.0, `"owen"`,
#' `"faure-tezuka"` and `"owen-faure-tezuka"`, bit for bit as they were.
#' The codes 0 to 6 name them in the order `"none"`, `"owen"`,
#' `"faure-tezuka"`, `"owen-faure-tezuka"`, `"digital-shift"`, `"lms"`,
#' `"nested-uniform"`. A scrambled sequence is reproducible from its
#' dimension, scrambling, seed and direction numbers.
#'
#' `halton_generator()` starts a Halton sequence: coordinate `j` of point
#' with index `i` is the radical inverse of `i` in the `j`-th prime `b`. Its
#' scrambling `"digit-permutation"` (code 1) passes every base-`b` digit of
#' the radical inverse through its own random linear permutation
#' \eqn{d \mapsto (a d + c) \bmod b}{d -> (a d + c) mod b}, \eqn{a \ne 0}{a != 0},
#' drawn from the seed for each coordinate and digit position, and carries
#' the digits beyond the index's own on as random digits down to
#' \eqn{2^{-53}}: each point is then uniform on the unit cube, so
#' replicate means are unbiased, while every block of \eqn{b^m} consecutive
#' indices from a multiple of \eqn{b^m} still puts one point in each
#' interval of length \eqn{b^{-m}} of that coordinate. In base 2 this is a
#' random digital shift.
#'
#' Both start at index 0, as SciPy's and MATLAB's generators do: for an
#' unscrambled sequence the first point is the origin.
#'
#' @param dimension The number of coordinates: 1 to 1111 for Sobol, 1 to
#'   105097565 for Halton (its prime bases must fit 32-bit integers).
#' @param scrambling For Sobol, one of `"none"`, `"nested-uniform"`, `"lms"`,
#'   `"digital-shift"`, `"owen"`, `"faure-tezuka"` or `"owen-faure-tezuka"`,
#'   or its code (see above); for Halton, `"none"` or `"digit-permutation"`,
#'   or the code 0 or 1.
#' @param seed The seed of the scrambling: any whole number, or `NULL` for
#'   one drawn from R's random number generator, so that [set.seed()] makes
#'   scrambled sequences reproducible; the generator keeps and shows the seed
#'   it was given or drew. An unscrambled sequence takes no seed. See
#'   'Seeds'.
#' @param order For Sobol, 1 (Sobol's nets), 2 or 3: a higher-order net that
#'   interlaces `order` x `dimension` Sobol coordinates (see 'Higher-order
#'   nets'), with `scrambling` `"none"`, `"nested-uniform"`, `"lms"` or
#'   `"digital-shift"`.
#' @param directions The direction numbers of a Sobol sequence:
#'   `"joe-kuo-2003"` (the default, up to 1111 dimensions) or
#'   `"joe-kuo-2008"` (up to 21201 dimensions). See 'Direction numbers'.
#' @param generator A generator made by `sobol_generator()`,
#'   `halton_generator()`, [lattice_generator()] or `qmc_clone()`.
#' @param n The number of points.
#' @param normal `TRUE` maps every coordinate `u` to the standard normal
#'   quantile `qnorm(u)`, to full double precision. See 'Normal points'.
#' @param x A generator.
#' @param ... Ignored.
#'
#' @return `sobol_generator()`, `halton_generator()` and `qmc_clone()` return
#'   a generator.
#'   `qmc_draw()` returns an `n` x `dimension` numeric matrix, one point per
#'   row. `qmc_skip()` and `qmc_reset()` return the generator, invisibly.
#'   `qmc_position()` returns the position of the next point in the
#'   generator's stream, counted from 1: 1 for a new or reset generator,
#'   increased by every point drawn or skipped. The point at position `p` is
#'   the sequence's point with index `p - 1`.
#'
#' @section Higher-order nets:
#' With `order` \eqn{\alpha} of 2 or 3, `sobol_generator()` interlaces
#' \eqn{\alpha d} Sobol coordinates into \eqn{d} (Dick's higher-order
#' digital nets): digit \eqn{t} of coordinate \eqn{j} (\eqn{t = 0} the most
#' significant) is digit \eqn{\lfloor t / \alpha \rfloor} of input
#' coordinate \eqn{j \alpha + (t \bmod \alpha)}, built as interlaced
#' generating matrices to the 64 digits a coordinate holds. For an
#' integrand with \eqn{\alpha} smooth derivatives the error of such a net
#' falls as \eqn{n^{-\alpha} (\log n)^{\alpha d}}, and scrambled, its RMSE
#' as \eqn{n^{-\alpha - 1/2 + \epsilon}}: `"nested-uniform"` or `"lms"`
#' scrambles the input coordinates before they are interlaced, and a
#' 64-digit digital shift follows (`"digital-shift"` alone is the shift).
#' The gain is for smooth integrands in few dimensions (one to three-factor
#' models, low-dimensional posteriors, smooth inner integrals) and shrinks
#' as the dimension grows: on a smooth product, nested scrambling's RMSE at
#' \eqn{2^{14}} points in 2 dimensions is about 340 (order 2) and 2800
#' (order 3) times below order 1's, at \eqn{2^{16}} in 5 dimensions about
#' 10 and 20 times (`bench/higher_order_rates.R`, `vignette("rqmc")`). The
#' digits set the limits: \eqn{2^m} points need \eqn{\alpha m} digits, so a
#' net of order 2 holds \eqn{2^{32}} points and one of order 3 \eqn{2^{21}},
#' and a coordinate takes \eqn{\alpha} of the direction set's, so that
#' order 3 reaches 7067 dimensions with the 2008 numbers and 370 with the
#' 2003 ones. Prefer the 2008 numbers, whose pairs of coordinates (which
#' interlacing joins) are better distributed; the 2003 ones reach the
#' higher rates less often. The 30-digit scrambles have too few digits and
#' are refused with an order above 1.
#'
#' @section Getting nets:
#' The first \eqn{2^m} points of a Sobol sequence, and any \eqn{2^m}
#' consecutive points that start at a multiple of \eqn{2^m}, form a
#' \eqn{(t, m, s)}-net: every elementary interval of volume \eqn{2^{t-m}}
#' holds exactly \eqn{2^t} of them, and every coordinate takes one value in
#' each of the \eqn{2^m} intervals of length \eqn{2^{-m}}. Every scrambling
#' keeps this. With a scramble of every digit (`"nested-uniform"`, `"lms"`,
#' `"owen"`) it is what makes scrambled Sobol estimates converge faster than
#' \eqn{n^{-1/2}}, as fast as about \eqn{n^{-3/2}} for smooth integrands:
#' draw \eqn{2^m} points at a time, from a new or reset generator or after
#' drawing or skipping a multiple of \eqn{2^m}. A scrambled draw that is not
#' such a block gives a warning of class `lodiseq_unbalanced_draw`, which
#' `suppressWarnings()` silences. `"faure-tezuka"` alone is a weaker
#' randomisation: for \eqn{2^m} points it permutes the points of the
#' unscrambled net and adds a digital shift, so independent replicates
#' differ only by a shift of one net and estimate the error of a shifted
#' net (about \eqn{1/n}); [qmc_integrate()] warns of it.
#'
#' @section Seeds:
#' A seed is any whole number. Its 64 bits (those of the double that holds
#' it) identify it: the generator keeps them, as four integers of 16 bits
#' (`key`), so that every serialization format, text ones included, restores
#' the scramble exactly. The scramble's own key is SplitMix64's output
#' function (Steele, Lea and Flood, 2014) twice on those bits, and the key
#' of replicate \eqn{r} of that seed, made by [qmc_scrambles()] or
#' [qmc_integrate()], mixes in \eqn{r} golden-ratio increments: for one seed
#' the replicates' keys are all distinct. From a key, each coordinate draws
#' its random bits from a stream of its own (a SplitMix64 stream started
#' from the key and the coordinate's number), and the Faure-Tezuka matrix
#' from one more. So nearby seeds give unrelated scrambles, no two
#' replicates share a scrambling bit, no seed turns the scrambling off, and
#' the first \eqn{k} coordinates of a scrambled sequence are those of the
#' \eqn{k}-dimensional one with the same seed, whatever the dimension (a
#' variable added to a model leaves the others' points as they were).
#' (The library's routines keep their own 31-bit generator and its bits.)
#'
#' @section Normal points:
#' With `normal = TRUE` each coordinate `u` of the uniform point is mapped to
#' its standard normal quantile by Wichura's algorithm AS 241, with a
#' correctly rounded logarithm of the package's own, so that the values are
#' the same bits on every platform: within 5 units in the last place of the
#' exact quantile (0.8 on average), as [stats::qnorm()] is, the same
#' algorithm; measured on \eqn{2^{22}} scrambled points, within 2.6 units of
#' `qnorm()` itself. A normal draw is, value for value, the transform of the
#' uniform draw of the same points. The map is exactly antisymmetric
#' (`q(1 - u) = -q(u)`) and monotone, and gives the true quantiles at the
#' ends: `-Inf` at 0, as `qnorm(0)`. Scrambled points are never 0. An
#' unscrambled sequence has the origin at index 0, so a normal draw that
#' holds it has `-Inf` in its first row, and says so with a warning of class
#' `lodiseq_infinite_normal`: scramble, or skip the first point
#' (`qmc_skip(g, 1)`).
#'
#' @section Direction numbers:
#' A Sobol sequence is defined by a primitive polynomial and initial
#' direction numbers for each coordinate. `"joe-kuo-2003"` is the set of
#' Joe and Kuo (2003) in 1111 dimensions, which the package's compatibility
#' library uses too, so existing results stay as they are. `"joe-kuo-2008"`
#' is their later set, `new-joe-kuo-6.21201`, in 21201 dimensions, whose
#' initial numbers were chosen for better two-dimensional projections (the
#' uniformity of every pair of coordinates, which matters most for
#' integrands dominated by low-order interactions); it is the set of SciPy's
#' `scipy.stats.qmc.Sobol`, and with no scrambling its points from index 0
#' are exactly SciPy's `Sobol(d, scramble = False, bits = 30).random(n)`.
#' Choose `"joe-kuo-2008"` for more than 1111 dimensions, to compare with
#' SciPy, or for new work; keep `"joe-kuo-2003"` to reproduce earlier
#' results. The two sets share the first two coordinates but differ from the
#' third on (and in most polynomials' order), so their points, scrambled or
#' not, and every estimate made from them, differ; both give nets, and
#' estimates of the same accuracy in the large.
#'
#' @details
#' A generator is an environment: drawing, skipping and resetting change it
#' in place, and assigning it to another name does not copy it: both names
#' refer to the same sequence. `qmc_clone()` makes an independent copy at the
#' same position. A generator holds only integers and its seed, so
#' [saveRDS()] and [readRDS()] carry it exactly, in every serialization
#' format, to another session, where it continues identically.
#'
#' Every change to a generator is all or nothing: a draw or skip that fails
#' or is interrupted leaves the generator exactly as it was. A restored
#' generator whose fields no call would make (a scramble numbered beyond
#' 1000000, a key that is not its seed's) is refused.
#'
#' A Sobol sequence has \eqn{2^{53}} points (indices 0 to
#' 9007199254740991, the largest a double holds exactly), or \eqn{2^{30}}
#' with the 30-digit scrambles of version 3.0.0; a Halton sequence
#' \eqn{2^{31}} (indices 0 to 2147483647). `qmc_draw()` and `qmc_skip()`
#' refuse to go further, and every argument is checked before the generator
#' is touched, so a refused call changes nothing. A generator saved by
#' version 3.0.0 loads, in every serialization format, and continues
#' identically.
#'
#' `qmc_skip()` moves a generator by any number of points in constant time:
#' the point at index \eqn{k} of a Sobol sequence is its start combined with
#' the direction integers at the bits of the Gray code \eqn{k} XOR
#' \eqn{\lfloor k/2 \rfloor}, so independent workers can each produce one
#' block of a long sequence; see [sobol_points()].
#'
#' @references
#' Antonov, I. A. and Saleev, V. M. (1979) An economic method of computing
#' LP-tau sequences. *USSR Computational Mathematics and Mathematical
#' Physics* 19(1), 252--256.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing
#' Sobol's quasirandom sequence generator. *ACM Transactions on
#' Mathematical Software* 29(1), 49--57.
#'
#' Joe, S. and Kuo, F. Y. (2008) Constructing Sobol sequences with better
#' two-dimensional projections. *SIAM Journal on Scientific Computing*
#' 30(5), 2635--2654.
#'
#' Faure, H. and Tezuka, S. (2002) Another random scrambling of digital
#' (t,s)-sequences. In *Monte Carlo and Quasi-Monte Carlo Methods 2000*,
#' Springer, 242--256.
#'
#' Halton, J. H. (1960) On the efficiency of certain quasi-random sequences of
#' points in evaluating multi-dimensional integrals. *Numerische
#' Mathematik* 2, 84--90.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. *ACM Transactions on Mathematical
#' Software* 29(1), 49--57.
#'
#' Owen, A. B. (1995) Randomly permuted (t,m,s)-nets and (t,s)-sequences. In
#' *Monte Carlo and Quasi-Monte Carlo Methods in Scientific Computing*,
#' Springer, 299--317.
#'
#' Steele, G. L., Lea, D. and Flood, C. H. (2014) Fast splittable
#' pseudorandom number generators. *ACM SIGPLAN Notices* 49(10), 453--472.
#'
#' Wichura, M. J. (1988) Algorithm AS 241: The percentage points of the
#' normal distribution. *Applied Statistics* 37(3), 477--484.
#'
#' @examples
#' g <- sobol_generator(3)
#' qmc_draw(g, 4)          # indices 0 to 3: the origin first
#' qmc_draw(g, 4)          # continues with indices 4 to 7
#' qmc_position(g)         # 9: the ninth point comes next
#'
#' qmc_reset(g)
#' qmc_skip(g, 4)          # the same state as drawing 4 points
#' qmc_draw(g, 4)
#'
#' fork <- qmc_clone(g)    # an independent copy at the same position
#' identical(qmc_draw(fork, 2), qmc_draw(g, 2))
#'
#' set.seed(1)
#' s <- sobol_generator(2, scrambling = "owen")
#' s                       # shows the seed drawn from R's generator
#' qmc_draw(s, 4, normal = TRUE)
#'
#' h <- halton_generator(2)
#' qmc_draw(h, 6)
#' @name generators
NULL

#' @rdname generators
#' @export
sobol_generator <- function(dimension, scrambling = "none", seed = NULL,
                            directions = "joe-kuo-2003", order = 1) {
  .Call(C_sobol_generator, dimension, scrambling, seed, directions, order)
}

#' @rdname generators
#' @export
halton_generator <- function(dimension, scrambling = "none", seed = NULL) {
  .Call(C_halton_generator, dimension, scrambling, seed)
}

#' @rdname generators
#' @export
qmc_clone <- function(generator) .Call(C_clone, generator)

#' @rdname generators
#' @export
qmc_position <- function(generator) .Call(C_position, generator)

#' @rdname generators
#' @export
qmc_reset <- function(generator) invisible(.Call(C_reset, generator))

