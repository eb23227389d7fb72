#' Randomisations: scrambles and shifts, and which to choose
#'
#' A randomisation turns a low-discrepancy point set into a random one that
#' is just as even: each point becomes uniform on the unit cube, so the mean
#' of \eqn{f} over the points is an unbiased estimate of its integral, and
#' independent randomisations (replicates) give an honest error bar, or one
#' randomised net gives a guaranteed one ([net_rule()]). The randomisation
#' is the `scrambling` of [sobol_generator()], [sobol_points()],
#' [halton_generator()] and [qmc_integrate()], the `shift` of
#' [lattice_generator()]; [qmc_scrambles()] makes independent replicates of
#' one generator.
#'
#' For estimates with error bars, take `"nested-uniform"` Sobol points (the
#' default of [qmc_integrate()]): of the randomisations here it is the one
#' whose guarantees hold for every square-integrable integrand, and whose
#' replicates' spread is the true one. `"lms"` is as fast on smooth
#' integrands and a little cheaper, but its errors are heavy-tailed. For a
#' smooth periodic integrand (or a smooth one through `periodise = "tent"`)
#' a randomly shifted lattice converges faster still; randomised Halton
#' points serve where the number of points is not a power of two.
#'
#' @section Sobol points:
#' Every randomisation keeps every net (see 'Getting nets' in
#' [sobol_generator()]) and makes each
#' point uniform, so replicate means are unbiased. They differ in how
#' independent the points' digits become, which decides how honest the
#' error bars of replicates are:
#' \describe{
#'   \item{`"nested-uniform"`}{Owen's nested uniform scrambling (NUS): every
#'   digit of every point flipped by a random bit that depends on the seed,
#'   the coordinate and all the digits before it, to 53 digits, by keyed
#'   hashes of the digits in reverse order (no tree of random bits is kept).
#'   Its variance is never more than a fixed factor above plain Monte
#'   Carlo's, for any square-integrable integrand, and is
#'   \eqn{O(n^{-3} (\log n)^{d-1})} for smooth ones; replicate errors are
#'   near normal, so their standard error is the true one (measured on
#'   \eqn{\int x_1}{int x1} at \eqn{n = 1024}: the median of 16 replicates'
#'   standard error within 1% of the true, a kurtosis of 3.1). Choose it
#'   for estimates with error bars: it is the default of [qmc_integrate()].}
#'   \item{`"lms"`}{A random lower-triangular matrix over all 64 digits
#'   (Matousek's linear scramble, as SciPy's `scramble = TRUE` makes it) and
#'   a digital shift. It converges as fast on smooth integrands and costs a
#'   little less, but its digits are linear in the earlier ones: errors are
#'   heavy-tailed, and for some integrands most replicates agree to the last
#'   digits while a few do not, so that the spread of a few replicates
#'   understates the error badly (on \eqn{\int x_1}{int x1}, a kurtosis of
#'   about 500).}
#'   \item{`"owen"`, `"owen-faure-tezuka"`}{Version 3.0.0's scrambles of the
#'   30 digits of the net (a random lower-triangular matrix and a shift per
#'   coordinate, then Faure and Tezuka's upper-triangular matrix), with 23
#'   random low digits that are the same for every point: the sequence has
#'   \eqn{2^{30}} points. Linear, with the tails of `"lms"` (on
#'   \eqn{\int x_1}{int x1} at 1024 points, the median standard error of 16
#'   replicates is \eqn{4 \times 10^{-5}}{4e-5} of the true one). Keep them to
#'   reproduce results made with them.}
#'   \item{`"digital-shift"`, `"faure-tezuka"`}{Weak: for \eqn{2^m} points
#'   their replicates are one net with digital shifts, whose errors fall only
#'   about as \eqn{1/n}; [qmc_integrate()] warns of them.}
#' }
#' The 64 digits of a point become a double of 53: unscrambled, the first 53
#' exactly (every point of a sequence of up to \eqn{2^{53}} points has no
#' more), as SciPy's `Sobol(d, scramble = FALSE, bits = 64)` gives them;
#' randomised, the first 52 and a last one of 1, so that a coordinate is
#' uniform on the odd multiples of \eqn{2^{-53}} in (0, 1), never 0 or 1,
#' its mean exactly 1/2.
#'
#' @section Uniform to the last bit:
#' A Sobol coordinate scrambled by `"nested-uniform"`, `"lms"` or
#' `"digital-shift"` has 52 random digits and a last one of 1 (see
#' above), every digit varying from point to point. One scrambled
#' by `"owen"`, `"faure-tezuka"` or `"owen-faure-tezuka"` has the 30 digits
#' of the net and below them 23 random digits, the last of them 1: each
#' point is uniform on the odd
#' multiples of \eqn{2^{-53}} in (0, 1), its mean over scrambles exactly 1/2,
#' so replicate means are unbiased and their spread never collapses to 0
#' (as it did for integrands linear in a coordinate), and no coordinate is
#' ever exactly 0 or 1. The first 30 digits keep every net. Those 23 low
#' digits are one random constant per coordinate, drawn from the seed: the
#' same for every point of the sequence, and the same in the three
#' scrambling modes for one seed. So each point is uniform, but the low
#' digits do not vary from point to point: in each coordinate, every point
#' is a multiple of \eqn{2^{-30}} plus the same constant. Randomised
#' Halton points likewise carry random digits down to \eqn{2^{-53}}, at
#' least one beyond the index's own, the last never 0.
#'
#' @section Halton points:
#' `"digit-permutation"` passes every base-\eqn{b} digit of the radical
#' inverse through its own random linear permutation, drawn from the seed
#' for each coordinate and digit position, and carries random digits down
#' to \eqn{2^{-53}} (see [halton_generator()]).
#'
#' @section Lattice points:
#' `shift = "random"` adds to every coordinate its own uniform shift, modulo
#' 1; `periodise = "tent"` then folds each coordinate, for integrands that
#' are smooth but not periodic (see [lattice_generator()]).
#'
#' @seealso [generators], [lattices], [qmc_scrambles()], [rules]
#' @name randomisations
#' @examples
#' # The same net, four ways: each randomised point set keeps the net's
#' # one point per interval of length 1/8 in every coordinate.
#' for (s in c("none", "nested-uniform", "lms", "digital-shift")) {
#'   x <- sobol_points(8, 2, scrambling = s, seed = if (s != "none") 1)
#'   cat(sprintf("%-15s %s\n", s, paste(sort(floor(8 * x[, 1])), collapse = " ")))
#' }
NULL
