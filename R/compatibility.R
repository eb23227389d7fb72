#' The compatibility library: lodiseq's native routines, called by name
#'
#' The package holds two native libraries built from one core. The R
#' functions call their own layer; `lodiseq` is the compatibility library,
#' for R code that calls its routines by name through [.Fortran()] or
#' [.C()]. Its routines and their results have not changed since its first
#' version, `"1.0.0"` ([lodiseq_version()]): code written for it gets the
#' same points, bit for bit, on every platform.
#'
#' Every numerical routine takes every argument by address, as 32-bit
#' integers and doubles that the caller owns, and trusts them: the R
#' functions of the package check their arguments, these routines do not.
#' The Sobol driver is registered as `"sobol_f"` and the version routine as
#' `"version_lodiseq"`; every other routine is reached by its exported name.
#'
#' @section The routines:
#' \describe{
#'   \item{`sobol_f`}{The Sobol driver: `npoints` points of `dimension`
#'   coordinates into `points` (column by column), from a state it sets up
#'   (`init = 1`) or continues (`init = 0`, with the `state`, `scale`,
#'   `counter` and `directions` it returned), scrambled by `scrambling`
#'   (0 none, 1 Owen-type, 2 Faure-Tezuka, 3 both) from `seed`, mapped to
#'   normal quantiles when `transform` is 1. It starts at index 1, as the
#'   library's first version did: the origin is left out.}
#'   \item{`initsobol_`, `nextsobol_`}{The driver's two steps: set up the
#'   state and direction numbers, and advance to the next point by the
#'   Gray-code step.}
#'   \item{`halton_f_`, `inithalton_`, `nexthalton_`}{The same for Halton
#'   points, one prime base per coordinate, from an `offset`.}
#'   \item{`sgenscrml_`, `sgenscrmu_`}{The scrambling matrices: random
#'   lower-triangular matrices and shifts per coordinate, and the
#'   upper-triangular matrix of the Faure-Tezuka scramble.}
#'   \item{`unis_`}{The library's uniform generator, Park and Miller's
#'   minimal standard one (multiplier 16807, modulus \eqn{2^{31} - 1}),
#'   advancing `seed` in place.}
#'   \item{`sqnorm_`, `hqnorm_`}{The normal quantile of the library's first
#'   version: the rational approximation of Odeh and Evans (1974), accurate
#'   to about \eqn{3.7 \times 10^{-8}}{3.7e-8} and clamped to
#'   \eqn{\pm 4.7534}{+-4.7534}. The R functions use Wichura's AS 241
#'   instead, to full double precision.}
#'   \item{`version_lodiseq`}{The library's version, `"1.0.0"`.}
#'   \item{`R_init_lodiseq`}{The registration R calls when it loads the
#'   library.}
#' }
#'
#' @seealso [lodiseq_version()]; [sobol_generator()] and [sobol_points()],
#'   the R functions for the same points (which start at index 0).
#' @name compatibility
#' @examples
#' # Eight 3-dimensional Sobol points from the driver, and the same points
#' # from the R functions, which start at the origin, index 0.
#' r <- .Fortran("sobol_f", points = double(8 * 3), npoints = 8L,
#'               dimension = 3L, state = double(3), scale = 0L,
#'               counter = 0L, directions = integer(3 * 30),
#'               scrambling = 0L, seed = 0L, init = 1L, transform = 0L,
#'               PACKAGE = "lodiseq")
#' identical(matrix(r$points, 8), sobol_points(9, 3)[-1, ])
NULL
