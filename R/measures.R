#' Domains of integration: a box, a normal law, Brownian paths
#'
#' The `measure` of [qmc_integrate()]: what its points are, and so what the
#' integral is.
#'
#' `box_measure()` is the box with corners `lower` and `upper`: `f` gets
#' points uniform in it (the unit cube's points through [qmc_scale()]), and
#' the result is the integral over the box, its volume times the mean of `f`,
#' as SciPy's `qmc_quad()` returns it.
#'
#' `normal_measure()` is the normal law with mean `mean` and covariance
#' `sigma` (positive semi-definite; a singular one is allowed): `f` gets
#' points \eqn{\mu + A z} for standard normal quasi-random \eqn{z}, and the
#' result is \eqn{E f(X)}. With `decomposition = "pca"` (the default),
#' \eqn{A} is made of the eigenvectors of `sigma` scaled by the roots of its
#' eigenvalues, largest first, so that the most even coordinates of the
#' points carry the most variance; `"cholesky"` takes the Cholesky factor,
#' as [qmc_mvnorm()] does (and its eigen-decomposition when `sigma` is
#' singular).
#'
#' `brownian_measure()` is a standard Brownian motion observed at the
#' increasing `times`: `f` gets one path per row, made by [brownian_matrix()]
#' with the `construction` (as [qmc_brownian()] makes them), and the result
#' is \eqn{E f(W)}. The construction does not change the law, but it changes
#' the variance of the estimate a great deal: on an arithmetic Asian call on
#' 64 dates (the one of `vignette("integration")`), 30 replicates of \eqn{2^{14}}
#' scrambled Sobol points have a variance below plain Monte Carlo's with as
#' many points by a median factor of about 41,000 with PCA paths (22,600 to
#' 86,800 over seeds 1 to 10), 2,100 with the Brownian bridge (1,600 to
#' 3,200) and 46 with the forward construction (31 to 57).
#'
#' A measure holds what its constructor computed (a volume, a factor) and a
#' seal over it: a measure edited by hand is refused where it is used, with
#' what to do (make it anew). PCA factors take at most 1024 coordinates
#' (see [brownian_matrix()]).
#'
#' @param lower,upper The corners of the box: finite, one number per
#'   coordinate (a single number serves every coordinate only with the
#'   `dimension` of [qmc_integrate()]), `lower < upper`.
#' @param mean The mean vector.
#' @param sigma The covariance matrix: symmetric, positive semi-definite.
#' @param decomposition `"pca"` or `"cholesky"`.
#' @param times Increasing positive times.
#' @param construction `"pca"`, `"bridge"` or `"forward"`.
#' @param x A measure.
#' @param ... Ignored.
#' @return A measure: an object of class `lodiseq_measure`.
#' @examples
#' box_measure(c(0, 1), c(2, 3))
#' qmc_integrate(function(x) x[, 1] * x[, 2], n = 1024, measure = box_measure(c(0, 1), c(2, 3)),
#'               seed = 1)                                  # 8
#' normal_measure(c(0, 1), matrix(c(1, 0.5, 0.5, 2), 2))
#' brownian_measure((1:16) / 16, "bridge")
#' @name measures
NULL

#' @rdname measures
#' @export
box_measure <- function(lower, upper) {
  lower <- check_finite_vector(lower, "lower")
  upper <- check_finite_vector(upper, "upper")
  if (length(lower) != length(upper)) {
    abort("`lower` and `upper` must have the same length; they have ", length(lower), " and ",
          length(upper), ".")
  }
  if (any(!(lower < upper))) {
    k <- which(!(lower < upper))[1]
    abort("`lower` must be below `upper` in every coordinate; in coordinate ", k, " it is ",
          format(lower[k], digits = 17), ", and `upper` ", format(upper[k], digits = 17), ".")
  }
  # The volume in logarithms, so that a box too large or too small for a
  # double says so rather than giving 0 or Inf.
  volume <- exp(sum(log(upper - lower)))
  if (!is.finite(volume) || volume == 0) {
    halves <- exp(sum(log(upper / 2 - lower / 2)))
    volume <- halves * 2^length(lower)
  }
  if (!is.finite(volume) || volume == 0) {
    abort("The box's volume (the product of upper - lower) cannot be represented as a double.")
  }
  seal(structure(list(dimension = length(lower), lower = lower, upper = upper, volume = volume,
                      normal = FALSE),
                 class = c("lodiseq_box_measure", "lodiseq_measure")))
}

#' @rdname measures
#' @export
normal_measure <- function(mean, sigma, decomposition = "pca") {
  mean <- check_finite_vector(mean, "mean")
  check_covariance(sigma, length(mean))
  decomposition <- check_choice(decomposition, "decomposition", c("pca", "cholesky"))
  factor <- if (decomposition == "pca") principal_factor(sigma) else covariance_factor(sigma)
  seal(structure(list(dimension = length(mean), mean = mean, sigma = sigma,
                      decomposition = decomposition, factor = factor, normal = TRUE),
                 class = c("lodiseq_normal_measure", "lodiseq_measure")))
}

#' @rdname measures
#' @export
brownian_measure <- function(times, construction = "pca") {
  construction <- check_choice(construction, "construction", c("pca", "bridge", "forward"))
  factor <- brownian_matrix(times, construction)
  seal(structure(list(dimension = length(times), times = as.double(times),
                      construction = construction, factor = factor, normal = TRUE),
                 class = c("lodiseq_brownian_measure", "lodiseq_measure")))
}

# The points f gets from the generator's points x (uniform for a box,
# standard normal otherwise); the integral is the mean times the weight.
measure_points <- function(measure, x) UseMethod("measure_points")
#' @export
measure_points.lodiseq_box_measure <- function(measure, x) {
  .Call(C_scale, x, measure$lower, measure$upper, FALSE)
}
#' @export
measure_points.lodiseq_normal_measure <- function(measure, x) {
  normal_points(x, measure$mean, measure$factor)
}
#' @export
measure_points.lodiseq_brownian_measure <- function(measure, x) path_points(x, measure$factor)

measure_weight <- function(measure) {
  if (inherits(measure, "lodiseq_box_measure")) measure$volume else 1
}

# Whether the measure's points come from standard normal ones: by its kind,
# which its seal holds, not by a field that could be edited alone.
measure_is_normal <- function(measure) !inherits(measure, "lodiseq_box_measure")

# What the measure is, in a few words, for the settings and print().
measure_text <- function(measure) {
  if (is.null(measure)) return(NULL)
  d <- measure$dimension
  switch(class(measure)[1],
    lodiseq_box_measure = sprintf("box in %s, volume %s", count_of(d, "dimension"),
                                  format(measure$volume, digits = 6)),
    lodiseq_normal_measure = sprintf("normal law in %s (%s)", count_of(d, "dimension"),
                                     measure$decomposition),
    lodiseq_brownian_measure = sprintf("Brownian motion at %d times up to %s (%s)", d,
                                       format(max(measure$times), digits = 6), measure$construction))
}

#' @rdname measures
#' @export
print.lodiseq_measure <- function(x, ...) {
  check_measure(x, "x", "a measure")
  cat("<lodiseq measure: ", measure_text(x), ">\n", sep = "")
  invisible(x)
}

# A measure as its constructor made it: of a known kind, and sealed, so
# that a hand-edited one (a volume, a factor or a flag changed) is refused
# rather than integrated over.
check_measure <- function(measure, name = "measure", allowed = "NULL or a measure") {
  kinds <- c(lodiseq_box_measure = "box_measure()", lodiseq_normal_measure = "normal_measure()",
             lodiseq_brownian_measure = "brownian_measure()")
  kind <- if (is.list(measure)) intersect(class(measure), names(kinds))
  if (length(kind) != 1L || class(measure)[1] != kind) {
    argument_error(name, measure, paste(allowed, "made by box_measure(), normal_measure() or",
                                        "brownian_measure()"))
  }
  if (!is_sealed(measure)) {
    abort("`", name, "` is not the measure ", kinds[[kind]], " made: it was changed after it ",
          "was made (or made by another version of lodiseq). Make it anew with ", kinds[[kind]], ".")
  }
  measure
}
