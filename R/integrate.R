#' Randomised quasi-Monte Carlo integration with error bars
#'
#' Estimates \eqn{\int_{[0,1]^d} f(u) \, du} (or, with `normal = TRUE`,
#' \eqn{E f(Z)} for a standard normal vector \eqn{Z}, or over a box, a
#' normal law or Brownian paths given as a `measure`) from `replicates`
#' independent scrambles of `n` quasi-random points each: the mean of the
#' replicate means, its standard error from their spread, and a confidence
#' interval from Student's t, for each output of `f`. Scrambled Sobol points
#' are nets when `n` is a power of two (checked), which makes the error
#' shrink much faster than \eqn{n^{-1/2}} for smooth integrands; randomised
#' Halton points (random digit permutations) take any `n`; lattice rules
#' with random shifts (`sequence = "lattice"`, `n` a power of two up to
#' \eqn{2^{20}}), with the tent transform for non-periodic integrands
#' (`periodise = "tent"`), converge fastest on smooth ones (see [lattices]
#' for which family to choose).
#'
#' @section The integrand and its arguments:
#' `f` gets a matrix of points, one per row, and the arguments in `...`,
#' which reach it unchanged whatever their names: every other argument of
#' `qmc_integrate()` comes after `...` and is matched only by its full name
#' (`replicates = 20` in full: a shorter `rep = 20` goes to `f`). The one exception
#' is R's own: an argument name that is a prefix of `dimension` (`d =`,
#' `dim =`) is matched to `dimension`, as arguments before `...` are; give
#' such an argument of `f` its full name in `f`, or pass it in a closure.
#' `f` returns one number per row (or a logical, such as an indicator), or a
#' matrix with one column per output: the outputs, with their column names,
#' are estimated from the same points, each with its own error bar, and
#' [vcov()] gives their covariance.
#'
#' @section Domains:
#' `measure = box_measure(lower, upper)` integrates over a box (the result is
#' the integral, the box's volume times the mean), `normal_measure(mean,
#' sigma)` estimates \eqn{E f(X)} for \eqn{X \sim N(\mu, \Sigma)}, and
#' `brownian_measure(times)` \eqn{E f(W)} for Brownian paths on `times`, one
#' path per row; see [measures]. The dimension follows from the measure.
#'
#' @section To a tolerance:
#' With `abs_tol` or `rel_tol`, the replicates start at `n` points and grow
#' (Sobol and lattice points: doubling, each replicate extended with the
#' next block of its own sequence, so every stage is a net or a whole
#' lattice and no point is wasted; Halton: by the
#' factor `growth`, 2 unless given) until every output's interval half-width
#' is at most `max(abs_tol, rel_tol * abs(estimate))`, or `n_max` points per
#' replicate are reached, where a warning of class
#' `lodiseq_tolerance_not_met` says so and the estimate at `n_max` is
#' returned. The sums of each replicate go on from stage to stage, so the
#' estimate after a stage of \eqn{N} points is, bit for bit, that of a run
#' with `n = N`. The result records the points used and every stage.
#'
#' @section Convergence:
#' Every result carries `convergence`, a data frame of the estimates,
#' standard errors and intervals of each output at every power of two up to
#' `n` (or at every stage of a tolerance run), from the same replicates at
#' no extra cost of `f`; [plot()] draws it.
#'
#' @section Back-ends:
#' The replicates can run on a back-end the user already has: a cluster made
#' by [parallel::makeCluster()] (PSOCK or fork, on this machine or several;
#' the same version of lodiseq must be installed on the workers) or, with
#' `backend = "future"`, the current [future::plan()] through
#' \pkg{future.apply}, on any of future's back-ends (for a Slurm cluster,
#' [plan_slurm()] and the section "Beyond one machine" of
#' `vignette("rqmc")`; for any scheduler, [qmc_replicate()]). The free variables of `f` (found as future finds
#' them, with the \pkg{globals} package) and the packages it uses go with
#' it. Each replicate depends only on its seed and number, so the result is
#' the same, bit for bit, on every back-end. With \pkg{progressr} installed,
#' each replicate of each stage is a step of a progress bar, shown when the
#' user enables a handler (`progressr::handlers(global = TRUE)`, or
#' `progressr::with_progress()`), on the sequential and future back-ends.
#'
#' @param f A function of a matrix of points (one per row) and `...`,
#'   returning one finite number per row, or a matrix of a column per
#'   output.
#' @param dimension The number of coordinates (with a `measure`, its own).
#' @param n Points per replicate: a power of two for Sobol and lattice
#'   points; with a tolerance, the first stage's.
#' @param ... Passed to `f`, whatever their names (see 'The integrand and its
#'   arguments').
#' @param replicates The number of independent scrambles, at least 2.
#' @param sequence `"sobol"`, `"halton"` or `"lattice"`.
#' @param scrambling The scrambling: for Sobol `"owen"` (the default),
#'   `"owen-faure-tezuka"` or `"faure-tezuka"` (a weak randomisation: its
#'   replicates are digital shifts of one net, which converge as \eqn{1/n};
#'   a warning of class `lodiseq_weak_randomisation` says so); for Halton
#'   `"digit-permutation"`; for lattice points `"random-shift"`.
#' @param seed The seed the replicates' scrambles are drawn from (see
#'   [qmc_scrambles()]); `NULL` draws one from R's generator.
#' @param normal `TRUE` hands `f` standard normal points instead of uniform
#'   ones (without a `measure`).
#' @param measure `NULL` (the unit cube, or with `normal = TRUE` the standard
#'   normal law) or a measure: [box_measure()], [normal_measure()],
#'   [brownian_measure()].
#' @param level The confidence level of the intervals.
#' @param abs_tol,rel_tol The tolerance: `NULL` (a run of `n` points) or a
#'   number, at least 0, for the half-width of every interval, absolute and
#'   relative to the estimate.
#' @param n_max With a tolerance, the most points per replicate: a power of
#'   two for Sobol and lattice points; by default \eqn{2^{20}}, or `n` when
#'   larger.
#' @param growth With a tolerance, the factor by which Halton replicates
#'   grow from stage to stage (Sobol and lattice replicates double).
#' @param backend `NULL` (one replicate after the other), a cluster, or
#'   `"future"`.
#' @param directions For Sobol points, their direction numbers (see
#'   [sobol_generator()]).
#' @param periodise For lattice points, `"none"` or `"tent"`: the tent
#'   (baker's) transform of every coordinate, which lets a lattice rule
#'   reach its higher rates on smooth integrands that are not periodic.
#' @return An object of class `lodiseq_integral`: a list with `estimate`,
#'   `std_error`, `conf_int` (for several outputs, one row each), `level`,
#'   `covariance` (of the estimates), the `replicate_values` (a column per
#'   output), `convergence`, `stages` (one row per stage: its points and
#'   whether the tolerance was met), `points` (per replicate) and the
#'   `settings` (everything needed to repeat it). It prints, [summary()],
#'   [confint()], [coef()], [vcov()], [as.data.frame()] and [plot()] it.
#' @examples
#' # A product of exponentials in 5 dimensions, with integral 1.
#' f <- function(x) apply(exp(x / rep(1:5, each = nrow(x))), 1, prod) /
#'   prod((exp(1 / (1:5)) - 1) * (1:5))
#' qmc_integrate(f, dimension = 5, n = 4096, replicates = 16, seed = 1)
#'
#' # E[max(Z1, Z2)] for independent standard normals: 1 / sqrt(pi).
#' r <- qmc_integrate(function(z) pmax(z[, 1], z[, 2]), 2, 1024, normal = TRUE, seed = 2)
#' summary(r)
#'
#' # Three moments at once, each with its error bar, and their covariance.
#' m <- qmc_integrate(function(x) cbind(mean = x[, 1], square = x[, 1]^2, cross = x[, 1] * x[, 2]),
#'                    2, 1024, seed = 3)
#' m
#' vcov(m)
#'
#' # Over a box, as SciPy's qmc_quad(): the integral of x1 x2 over [0, 2] x [1, 3] is 8.
#' qmc_integrate(function(x) x[, 1] * x[, 2], n = 1024, seed = 4,
#'               measure = box_measure(c(0, 1), c(2, 3)))
#'
#' # To a tolerance: doubling from 2^8 points until the half-width is 1e-5.
#' t <- qmc_integrate(f, 5, 2^8, abs_tol = 1e-5, seed = 5)
#' t$stages
#' plot(t)
#' @export
qmc_integrate <- function(f, dimension, n, ..., replicates = 30, sequence = "sobol",
                          scrambling = NULL, seed = NULL, normal = FALSE, measure = NULL,
                          level = 0.95, abs_tol = NULL, rel_tol = NULL, n_max = NULL, growth = 2,
                          backend = NULL, directions = "joe-kuo-2003", periodise = "none") {
  setup <- integration_setup(f, if (missing(dimension)) NULL else dimension, n, list(...),
                             sequence, scrambling, seed, normal, measure, directions,
                             !missing(directions), periodise)
  replicates <- check_whole_r(replicates, "replicates", 2, 1e6)
  level <- check_probability_level(level)
  backend <- check_backend(backend)
  tolerance <- check_tolerance(abs_tol, rel_tol, n_max, growth, setup$settings$n,
                               setup$settings$sequence, setup$most)
  integrate_in_stages(setup$job, run_settings(setup$settings, replicates, tolerance), tolerance,
                      level, backend)
}

# The settings a result records: the setup's, the replicates and the
# tolerance (NULL for a run of n points).
run_settings <- function(settings, replicates, tolerance) {
  c(settings, list(replicates = replicates, abs_tol = tolerance$abs_tol,
                   rel_tol = tolerance$rel_tol, n_max = tolerance$n_max,
                   growth = tolerance$growth))
}

# What qmc_integrate() and qmc_replicate() share: the checks of the
# arguments, and the job every replicate runs.
integration_setup <- function(f, dimension, n, arguments, sequence, scrambling, seed, normal,
                              measure, directions, directions_given, periodise) {
  f <- check_function(f, "f")
  sequence <- check_choice(sequence, "sequence", c("sobol", "halton", "lattice"))
  if (!is.null(measure)) measure <- check_measure(measure)
  if (!is.logical(normal) || length(normal) != 1L || is.na(normal)) {
    argument_error("normal", normal, "TRUE or FALSE")
  }
  if (!is.null(measure) && normal) {
    abort("`normal = TRUE` is the standard normal law; with a `measure`, the measure sets the ",
          "points: leave `normal` out.")
  }
  if (is.null(dimension)) {
    if (is.null(measure)) abort("`dimension` is missing: give it, or a `measure`.")
    dimension <- measure$dimension
  } else if (!is.null(measure) && !identical(as.double(dimension), as.double(measure$dimension))) {
    abort("`dimension` is ", describe(dimension), " but the measure has ", measure$dimension,
          " dimensions.")
  }
  facts <- limits()
  most <- switch(sequence, sobol = facts$sobol_points, halton = facts$halton_points - 1,
                 lattice = facts$lattice_points)
  n <- check_whole_r(n, "n", 1, most, "points per replicate")
  if (sequence != "halton" && !.Call(C_net_block, n, 0)) {
    argument_error("n", n, power_of_two_reason(sequence))
  }
  periodise <- check_choice(periodise, "periodise", c("none", "tent"))
  if (periodise != "none" && sequence != "lattice") {
    abort("`periodise = \"", periodise, "\"` is for lattice points (`sequence = \"lattice\"`), ",
          "whose rates it raises on non-periodic integrands; ", sequence_label(sequence),
          " points need no periodisation.")
  }
  if (directions_given && sequence != "sobol") {
    abort("`directions` chooses the direction numbers of Sobol points; ",
          sequence_label(sequence), " points have none.")
  }
  check_arguments_of(f, arguments)
  if (is.null(scrambling)) {
    scrambling <- switch(sequence, sobol = "owen", halton = "digit-permutation",
                         lattice = "random-shift")
  }
  base <- switch(sequence,
    sobol = sobol_generator(dimension, scrambling, seed, directions),
    halton = halton_generator(dimension, scrambling, seed),
    lattice = {
      if (!identical(scrambling, "random-shift")) {
        argument_error("scrambling", scrambling,
                       "\"random-shift\" for lattice points: replicates need random points")
      }
      lattice_generator(dimension, "random", seed, periodise)
    })
  info <- .Call(C_info, base, "generator")
  if (sequence == "lattice") info$scrambling <- scrambling
  if (info$scrambling == "none") {
    argument_error("scrambling", scrambling, "a scrambling: replicates need random points")
  }
  if (info$scrambling == "faure-tezuka") warn_weak_randomisation()
  # Each replicate's generator is made from the seed when and where the
  # replicate runs: the replicates cost memory one at a time.
  job <- list(f = f, args = arguments, base = .Call(C_scramble, base, 0),
              normal = normal || (!is.null(measure) && measure$normal), measure = measure,
              dimension = info$dimension)
  settings <- list(dimension = info$dimension, n = n, sequence = sequence,
                   scrambling = info$scrambling, seed = info$seed, directions = info$directions,
                   normal = normal, measure = measure, periodise = periodise)
  list(job = job, settings = settings, most = most)
}

# The arguments in `...` are f's: each name must be one of its arguments
# (or f must take `...`), and there must be room for the unnamed ones after
# the points, as R would match them when it calls f.
check_arguments_of <- function(f, arguments) {
  if (is.primitive(f) || length(arguments) == 0L) return(invisible())
  parameters <- names(formals(f))
  if ("..." %in% parameters) return(invisible())
  open <- parameters[-1]
  given <- names(arguments)
  if (is.null(given)) given <- rep("", length(arguments))
  for (name in given[given != ""]) {
    hit <- if (name %in% open) name else {
      partial <- open[startsWith(open, name)]
      if (length(partial) == 1L) partial
    }
    if (is.null(hit)) {
      abort("`f` has no argument `", name, "`, which qmc_integrate() was given for it",
            if (length(open)) paste0(" (it takes the points and ", paste0("`", open, "`", collapse = ", "), ")")
            else " (it takes the points alone)", ".")
    }
    open <- setdiff(open, hit)
  }
  unnamed <- sum(given == "")
  if (unnamed > length(open)) {
    abort("`f` takes ", if (length(open)) paste0("only ", length(open), " more argument", if (length(open) > 1) "s") else "no more arguments",
          " after its points, but qmc_integrate() was given ", unnamed, " unnamed one",
          if (unnamed > 1) "s", " for it. Every argument of qmc_integrate() after `n` goes to `f` ",
          "unless it is named in full (such as `replicates = 20`).")
  }
  invisible()
}

check_tolerance <- function(abs_tol, rel_tol, n_max, growth, n, sequence, most) {
  tol <- function(x, name) {
    if (is.null(x)) return(NULL)
    if (is_plain_number(x) && is.finite(x) && x >= 0) return(as.double(x))
    argument_error(name, x, "NULL or a single number, at least 0")
  }
  abs_tol <- tol(abs_tol, "abs_tol")
  rel_tol <- tol(rel_tol, "rel_tol")
  wanted <- !is.null(abs_tol) || !is.null(rel_tol)
  if (!wanted) {
    if (!is.null(n_max)) abort("`n_max` is for a run to a tolerance: give `abs_tol` or `rel_tol`.")
    return(list(wanted = FALSE, abs_tol = NULL, rel_tol = NULL, n_max = NULL, growth = NULL))
  }
  if (is.null(n_max)) n_max <- max(n, min(2^20, most))
  n_max <- check_whole_r(n_max, "n_max", n, most, "the most points per replicate, at least `n`")
  if (sequence != "halton" && !.Call(C_net_block, n_max, 0)) {
    argument_error("n_max", n_max, power_of_two_reason(sequence))
  }
  if (sequence != "halton" && !identical(as.double(growth), 2)) {
    argument_error("growth", growth, if (sequence == "sobol") "2 for Sobol points, whose nets double"
                   else "2 for lattice points, whose lattices double")
  }
  if (!(is_plain_number(growth) && is.finite(growth) && growth > 1)) {
    argument_error("growth", growth, "a single number above 1")
  }
  list(wanted = TRUE, abs_tol = if (is.null(abs_tol)) 0 else abs_tol,
       rel_tol = if (is.null(rel_tol)) 0 else rel_tol, n_max = n_max, growth = as.double(growth))
}

# How messages and printouts name each sequence's points.
sequence_label <- function(sequence) {
  labels <- c(sobol = "Sobol", halton = "Halton", lattice = "lattice")
  if (sequence %in% names(labels)) labels[[sequence]] else sequence
}

power_of_two_reason <- function(sequence) {
  if (sequence == "sobol") "a power of two for Sobol points, whose nets have 2^m points"
  else "a power of two for lattice points: only a whole lattice of 2^m points is a lattice rule"
}

# The points per replicate at the end of each stage: n alone, or n growing
# to n_max.
stage_ends <- function(n, tolerance) {
  if (!tolerance$wanted) return(n)
  ends <- n
  while (ends[length(ends)] < tolerance$n_max) {
    ends <- c(ends, min(tolerance$n_max, ceiling(ends[length(ends)] * tolerance$growth)))
  }
  ends
}

integrate_in_stages <- function(job, settings, tolerance, level, backend) {
  r <- settings$replicates
  ends <- stage_ends(settings$n, tolerance)
  states <- vector("list", r)
  convergence <- list()
  stages <- NULL
  outputs <- NULL
  from <- 0
  for (stage in seq_along(ends)) {
    to <- ends[stage]
    # A run of n points reports every power of two up to n (and n); a stage
    # of a tolerance run its end.
    snapshots <- if (tolerance$wanted) to else snapshot_counts(to)
    tasks <- lapply(seq_len(r), function(i) {
      list(r = i, from = from, to = to, state = states[[i]], snapshots = snapshots)
    })
    results <- run_tasks(tasks, job, backend)
    states <- lapply(results, `[[`, "state")
    if (is.null(outputs)) outputs <- output_names(results)
    summaries <- snapshot_summaries(results, snapshots, outputs, settings$measure, level)
    convergence <- c(convergence, summaries$rows)
    point <- summaries$last
    met <- if (tolerance$wanted) {
      all(point$half_width <= pmax(tolerance$abs_tol, tolerance$rel_tol * abs(point$estimate)))
    } else NA
    stages <- rbind(stages, data.frame(stage = stage, n = to, max_half_width = max(point$half_width),
                                       met = met))
    from <- to
    if (isTRUE(met)) break
  }
  if (tolerance$wanted && !isTRUE(met)) {
    classed_warning("lodiseq_tolerance_not_met", sprintf(paste0(
      "The tolerance was not met within n_max = %s points per replicate: the widest interval ",
      "has half-width %s. The estimate at n_max is returned; raise `n_max`, or loosen the ",
      "tolerance."), format(tolerance$n_max, scientific = FALSE),
      format(max(point$half_width), digits = 3)))
  }
  settings$n <- from
  settings$n_start <- ends[1]
  settings$outputs <- outputs
  integral_result(summaries$values, point, level, convergence, stages, settings)
}

# The counts a run of n points reports its means at: every power of two up
# to n, and n.
snapshot_counts <- function(n) unique(c(2^(0:floor(log2(n))), n))

# The summary of the replicates at each snapshot count: one row of the
# convergence each, and the values and summary of the last.
snapshot_summaries <- function(results, snapshots, outputs, measure, level) {
  k <- length(outputs)
  r <- length(results)
  rows <- vector("list", length(snapshots))
  for (s in seq_along(snapshots)) {
    values <- vapply(results, function(result) result$means[s, ], numeric(k))
    values <- matrix(values, nrow = r, ncol = k, byrow = TRUE) * measure_weight(measure)
    point <- summarise_values(values, level, outputs)
    rows[[s]] <- list(n = snapshots[s], point = point)
  }
  list(rows = rows, values = values, last = point)
}

# The outputs' names: the columns f gave, or V1, V2, ... (none for one
# output that had no name).
output_names <- function(results) {
  k <- vapply(results, function(result) ncol(result$means), 1L)
  if (any(k != k[1])) {
    abort("`f` returned ", k[1], " outputs for replicate 1 and ", k[k != k[1]][1], " for replicate ",
          which(k != k[1])[1], "; it must return the same outputs for every point.")
  }
  names <- results[[1]]$outputs
  if (is.null(names)) names <- if (k[1] == 1L) "" else paste0("V", seq_len(k[1]))
  names
}

# Estimates, standard errors and intervals of the outputs from the R x k
# replicate values.
summarise_values <- function(values, level, outputs) {
  summary <- .Call(C_summary, values)
  t <- stats::qt(1 - (1 - level) / 2, nrow(values) - 1)
  half_width <- t * summary$std_error
  list(estimate = summary$mean, std_error = summary$std_error,
       lower = summary$mean - half_width, upper = summary$mean + half_width,
       half_width = half_width, covariance = summary$covariance)
}

integral_result <- function(values, point, level, convergence, stages, settings) {
  outputs <- settings$outputs
  single <- length(outputs) == 1L && outputs == ""
  label <- function(x) if (single) x else stats::setNames(x, outputs)
  covariance <- point$covariance
  if (!single) dimnames(covariance) <- list(outputs, outputs)
  conf_int <- if (single) c(point$lower, point$upper) else
    matrix(c(point$lower, point$upper), ncol = 2, dimnames = list(outputs, c("lower", "upper")))
  if (single) values <- values[, 1] else colnames(values) <- outputs
  column <- function(part) unlist(lapply(convergence, function(row) row$point[[part]]))
  convergence <- data.frame(
    n = rep(vapply(convergence, function(row) row$n, 1), each = length(outputs)),
    output = rep(outputs, length(convergence)), estimate = column("estimate"),
    std_error = column("std_error"), lower = column("lower"), upper = column("upper"),
    stringsAsFactors = FALSE)
  structure(list(
    estimate = label(point$estimate), std_error = label(point$std_error),
    conf_int = conf_int, level = level, covariance = covariance, replicate_values = values,
    convergence = convergence, stages = stages, points = settings$n, settings = settings),
    class = "lodiseq_integral")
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
