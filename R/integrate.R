#' Randomised quasi-Monte Carlo integration with error bars
#'
#' Estimates \eqn{\int_{[0,1]^d} f(u) \, du} (or, with `normal = TRUE`,
#' \eqn{E f(Z)} for a standard normal vector \eqn{Z}) from `replicates`
#' independent scrambles of `n` quasi-random points each: the mean of the
#' replicate means, its standard error from their spread, and a confidence
#' interval from Student's t. Scrambled Sobol points are nets when `n` is a
#' power of two (checked), which makes the error shrink much faster than
#' \eqn{n^{-1/2}} for smooth integrands; randomised Halton points (random
#' digit permutations) take any `n`.
#'
#' The replicates can run on a back-end the user already has: a cluster made
#' by [parallel::makeCluster()] (PSOCK or fork, on this machine or several;
#' lodiseq must be installed on the workers) or, with `backend = "future"`,
#' the current [future::plan()] through \pkg{future.apply}. Each replicate
#' depends only on its seed, so the result is the same, bit for bit, on
#' every back-end.
#'
#' @param f A function of a matrix of points (one per row) and `...`,
#'   returning one finite number per row.
#' @param dimension The number of coordinates.
#' @param n Points per replicate: a power of two for Sobol points.
#' @param replicates The number of independent scrambles, at least 2.
#' @param sequence `"sobol"` or `"halton"`.
#' @param scrambling The scrambling: for Sobol `"owen"` (the default),
#'   `"owen-faure-tezuka"` or `"faure-tezuka"` (a weak randomisation: its
#'   replicates are digital shifts of one net, which converge as \eqn{1/n};
#'   a warning of class `lodiseq_weak_randomisation` says so); for Halton
#'   `"digit-permutation"`.
#' @param seed The seed the replicates' scrambles are drawn from (see
#'   [qmc_scrambles()]); `NULL` draws one from R's generator.
#' @param normal `TRUE` hands `f` normal points instead of uniform ones.
#' @param level The confidence level of the interval.
#' @param backend `NULL` (one replicate after the other), a cluster, or
#'   `"future"`.
#' @param directions For Sobol points, their direction numbers (see
#'   [sobol_generator()]).
#' @param ... Passed to `f`.
#' @param x,object An estimate made by `qmc_integrate()`.
#' @param digits Significant digits shown.
#' @return An object of class `lodiseq_integral`: a list with `estimate`,
#'   `std_error`, `conf_int`, `level`, the `replicate_values` and the
#'   `settings` (everything needed to repeat it).
#' @examples
#' # A product of exponentials in 5 dimensions, with integral 1.
#' f <- function(x) apply(exp(x / rep(1:5, each = nrow(x))), 1, prod) /
#'   prod((exp(1 / (1:5)) - 1) * (1:5))
#' qmc_integrate(f, dimension = 5, n = 4096, replicates = 16, seed = 1)
#'
#' # E[max(Z1, Z2)] for independent standard normals: 1 / sqrt(pi).
#' r <- qmc_integrate(function(z) pmax(z[, 1], z[, 2]), 2, 1024, normal = TRUE, seed = 2)
#' summary(r)
#' @export
qmc_integrate <- function(f, dimension, n, replicates = 30, sequence = "sobol",
                          scrambling = NULL, seed = NULL, normal = FALSE, level = 0.95,
                          backend = NULL, directions = "joe-kuo-2003", ...) {
  f <- check_function(f, "f")
  sequence <- check_choice(sequence, "sequence", c("sobol", "halton"))
  facts <- limits()
  n <- check_whole_r(n, "n", 1, if (sequence == "sobol") facts$sobol_points else facts$halton_points - 1,
                     "points per replicate")
  if (sequence == "sobol" && !.Call(C_net_block, n, 0)) {
    argument_error("n", n, "a power of two for Sobol points, whose nets have 2^m points")
  }
  replicates <- check_whole_r(replicates, "replicates", 2, 1e6)
  level <- check_probability_level(level)
  backend <- check_backend(backend)
  if (!is.logical(normal) || length(normal) != 1L || is.na(normal)) {
    argument_error("normal", normal, "TRUE or FALSE")
  }
  if (is.null(scrambling)) scrambling <- if (sequence == "sobol") "owen" else "digit-permutation"
  base <- if (sequence == "sobol") {
    sobol_generator(dimension, scrambling, seed, directions)
  } else {
    if (!missing(directions)) {
      abort("`directions` chooses the direction numbers of Sobol points; Halton points have none.")
    }
    halton_generator(dimension, scrambling, seed)
  }
  info <- .Call(C_info, base, "generator")
  if (info$scrambling == "none") {
    argument_error("scrambling", scrambling, "a scrambling: replicates need random points")
  }
  if (info$scrambling == "faure-tezuka") warn_weak_randomisation()
  # Each replicate's generator is made from the seed when and where the
  # replicate runs: the replicates cost memory one at a time.
  base <- .Call(C_scramble, base, 0)
  values <- run_replicates(base, replicates, n, normal, f, backend, ...)
  summary <- .Call(C_summary, values)
  margin <- stats::qt(1 - (1 - level) / 2, replicates - 1) * summary[2]
  structure(list(
    estimate = summary[1], std_error = summary[2],
    conf_int = c(summary[1] - margin, summary[1] + margin), level = level,
    replicate_values = values,
    settings = list(dimension = info$dimension, n = n, replicates = replicates,
                    sequence = sequence, scrambling = info$scrambling, seed = info$seed,
                    directions = info$directions, normal = normal)),
    class = "lodiseq_integral")
}

run_replicates <- function(base, replicates, n, normal, f, backend, ...) {
  r <- seq_len(replicates)
  values <- if (is.null(backend)) {
    lapply(r, replicate_value, base, n, normal, f, ...)
  } else if (inherits(backend, "cluster")) {
    check_workers(backend)
    parallel::clusterMap(backend, replicate_value, r,
                         MoreArgs = list(base = base, n = n, normal = normal, f = f, ...),
                         SIMPLIFY = FALSE)
  } else {
    if (!requireNamespace("future.apply", quietly = TRUE)) {
      abort("`backend = \"future\"` needs the package future.apply.")
    }
    future.apply::future_mapply(replicate_value, r,
                                MoreArgs = list(base = base, n = n, normal = normal, f = f, ...),
                                SIMPLIFY = FALSE, future.seed = NULL)
  }
  unlist(values)
}

# One replicate's estimate: the mean of f over the n points of replicate r
# of `base`, drawn in blocks of at most about 2^20 values (powers of two,
# so that every block of a Sobol net is one itself).
replicate_value <- function(r, base, n, normal, f, ...) {
  generator <- .Call(C_scramble, base, r)
  d <- generator_dimension(generator)
  block <- 2^max(0, min(floor(log2(n)), floor(log2(max(1, 2^20 / d)))))
  values <- numeric(n)
  done <- 0
  while (done < n) {
    rows <- min(block, n - done)
    x <- qmc_draw(generator, rows, normal = normal)
    y <- tryCatch(f(x, ...), error = function(e) {
      abort("`f` stopped with an error in replicate ", r, ": ", conditionMessage(e))
    })
    if (!is.numeric(y) || length(y) != rows) {
      abort("`f` must return one number per row of its points; in replicate ", r, " it returned ",
            describe(y), " for ", rows, " rows.")
    }
    bad <- which(!is.finite(y))
    if (length(bad) > 0) {
      abort("`f` returned a non-finite value (", format(y[bad[1]]), ") in replicate ", r,
            ", at row ", done + bad[1], " of its points.")
    }
    values[done + seq_len(rows)] <- y
    done <- done + rows
  }
  .Call(C_summary, as.double(values))[1]
}

#' @rdname qmc_integrate
#' @export
format.lodiseq_integral <- function(x, digits = 6, ...) {
  check_integral(x, "x")
  digits <- check_whole_r(digits, "digits", 1, 22)
  s <- x$settings
  kind <- if (s$sequence == "sobol") "Sobol" else "Halton"
  scheme <- paste(c(s$scrambling, s$directions), collapse = ", ")
  c(sprintf("Randomised QMC estimate: %s (standard error %s)",
            format(x$estimate, digits = digits), format(x$std_error, digits = 3)),
    sprintf("  %g%% confidence interval: [%s, %s]", 100 * x$level,
            format(x$conf_int[1], digits = digits), format(x$conf_int[2], digits = digits)),
    sprintf("  %d replicates of %s %s points (%s) in %d dimensions%s, seed %s",
            as.integer(s$replicates), format(s$n, scientific = FALSE), kind, scheme,
            as.integer(s$dimension), if (s$normal) ", normal" else "",
            format(s$seed, scientific = FALSE)))
}

#' @rdname qmc_integrate
#' @export
print.lodiseq_integral <- function(x, ...) {
  check_integral(x, "x")
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

#' @rdname qmc_integrate
#' @export
summary.lodiseq_integral <- function(object, ...) {
  check_integral(object, "object")
  structure(list(estimate = object$estimate, std_error = object$std_error,
                 conf_int = object$conf_int, level = object$level,
                 relative_error = object$std_error / abs(object$estimate),
                 replicates = stats::quantile(object$replicate_values, c(0, 0.25, 0.5, 0.75, 1)),
                 settings = object$settings),
            class = "summary.lodiseq_integral")
}

#' @export
print.summary.lodiseq_integral <- function(x, ...) {
  check_integral(x, "x", summary = TRUE)
  s <- x$settings
  cat("Randomised quasi-Monte Carlo integration\n")
  cat(sprintf("  estimate:        %s\n", format(x$estimate, digits = 10)))
  cat(sprintf("  standard error:  %s (relative %s)\n", format(x$std_error, digits = 4),
              format(x$relative_error, digits = 3)))
  cat(sprintf("  %g%% interval:    [%s, %s]\n", 100 * x$level, format(x$conf_int[1], digits = 10),
              format(x$conf_int[2], digits = 10)))
  cat("  replicate values (min, quartiles, max):\n   ",
      format(x$replicates, digits = 8), "\n")
  cat(sprintf("  %d replicates of %s points, %s (%s), %d dimensions, normal = %s, seed %s\n",
              as.integer(s$replicates), format(s$n, scientific = FALSE), s$sequence,
              paste(c(s$scrambling, s$directions), collapse = ", "),
              as.integer(s$dimension), s$normal, format(s$seed, scientific = FALSE)))
  invisible(x)
}

# A result of qmc_integrate() (or its summary) as the methods need it: a
# hand-edited or damaged one is refused with the part that is wrong.
check_integral <- function(x, name, summary = FALSE) {
  number <- function(v) is.numeric(v) && length(v) == 1L
  settings <- if (is.list(x)) x$settings
  wrong <- if (!is.list(x)) "it is not a list"
    else if (!number(x$estimate) || !number(x$std_error)) "its estimate and std_error must be numbers"
    else if (!is.numeric(x$conf_int) || length(x$conf_int) != 2L) "its conf_int must be two numbers"
    else if (!number(x$level)) "its level must be a number"
    else if (!summary && !is.numeric(x$replicate_values)) "its replicate_values must be numbers"
    else if (summary && (!is.numeric(x$replicates) || !number(x$relative_error)))
      "its replicates and relative_error must be numbers"
    else if (!is.list(settings) || !all(c("dimension", "n", "replicates", "sequence", "scrambling",
                                          "seed", "normal") %in% names(settings)))
      "its settings must be the list qmc_integrate() made"
    else if (!number(settings$dimension) || !number(settings$n) || !number(settings$replicates) ||
             !number(settings$seed) || !(identical(settings$normal, TRUE) || identical(settings$normal, FALSE)) ||
             !is.character(settings$sequence) || length(settings$sequence) != 1L ||
             !is.character(settings$scrambling) || length(settings$scrambling) != 1L ||
             !(is.null(settings$directions) || (is.character(settings$directions) && length(settings$directions) == 1L)))
      "one of its settings is not of the kind qmc_integrate() records"
  if (!is.null(wrong)) {
    abort("`", name, "` is not a result of qmc_integrate() as it made it: ", wrong, ".")
  }
  invisible(x)
}

# Faure-Tezuka's matrix alone permutes the points of a net of 2^m points
# and adds a digital shift: its replicates are shifts of one net.
warn_weak_randomisation <- function() {
  classed_warning("lodiseq_weak_randomisation", paste0(
    "Scrambling \"faure-tezuka\" alone is a weak randomisation: for n a power of two its ",
    "replicates are the points of one net, each with a digital shift, so the estimates converge ",
    "only about as fast as 1/n and the intervals hold no more than that. Use \"owen\" or ",
    "\"owen-faure-tezuka\" for estimates with error bars."))
}
