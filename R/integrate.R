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
#' `dim =`) is matched to `dimension`, as arguments before `...` are, and
#' the values given by position then move along one. When `f` has an
#' argument of that name, the call is refused with what to do: give
#' `dimension =` (and `n =`) by their full names, and then `d =` reaches
#' `f`.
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
#' returned (a relative tolerance alone cannot be met by an integral of 0:
#' give `abs_tol` too). A run takes at most 100 stages: a `growth` that
#' would take more is refused, with the smallest that would do. `n` may be
#' left out: the first stage then has 1024 points. The sums of each replicate go on from stage to stage, so the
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
#' \pkg{future.apply}, on any of future's back-ends (which `backend = NULL`,
#' the default, also chooses whenever a plan other than sequential is set:
#' `future::plan(multisession)` is enough; for a Slurm cluster,
#' [plan_slurm()] and the section "Beyond one machine" of
#' `vignette("normal-and-clusters")`; for any scheduler, [qmc_replicate()]). The free variables of `f` (found as future finds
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
#'   points; with a tolerance, the first stage's (1024 when left out).
#' @param ... Passed to `f`, whatever their names (see 'The integrand and its
#'   arguments').
#' @param replicates The number of independent scrambles, 2 to 1000000.
#' @param sequence `"sobol"`, `"halton"` or `"lattice"`.
#' @param scrambling The scrambling: for Sobol `"nested-uniform"` (the
#'   default: Owen's nested uniform scrambling, whose replicates give honest
#'   error bars), `"lms"`, `"owen"` or `"owen-faure-tezuka"` (linear
#'   scrambles, whose errors are heavy-tailed: a few replicates can
#'   understate the error badly), or `"digital-shift"` or `"faure-tezuka"`
#'   (weak randomisations: their replicates are digital shifts of one net,
#'   which converge as \eqn{1/n}; a warning of class
#'   `lodiseq_weak_randomisation` says so); see [randomisations]. Version 3.0.0's default was `"owen"`: give it to
#'   repeat its results, bit for bit. For Halton `"digit-permutation"`; for
#'   lattice points `"random-shift"` (or `"random"`, as [lattice_generator()]
#'   names it).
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
#' @param backend `NULL` (the current future plan when one other than
#'   sequential is set and \pkg{future.apply} is installed, else one
#'   replicate after the other), `"sequential"` (one after the other,
#'   whatever the plan), a cluster, or `"future"`.
#' @param directions For Sobol points, their direction numbers (see
#'   [sobol_generator()]).
#' @param rule The stopping rule: a rule made by [replicated_rule()],
#'   [net_rule()] or [lattice_rule()] (see [rules] for which to choose), or
#'   `NULL`: `replicated_rule(replicates, level)`, 30 replicates at 0.95 as
#'   in 3.0.0 unless given, or for a run to a tolerance that gives neither
#'   `replicates` nor `level`, `replicated_rule()`, whose defaults (16
#'   replicates, level 0.999) were chosen for such runs (see [rules]).
#' @param combine How `abs_tol` and `rel_tol` combine: `"either"` (an
#'   output's error may be up to the larger of the two) or `"both"` (the
#'   smaller).
#' @param estimand `NULL`, or a function of the vector of integrals (named
#'   by the outputs of `f`) giving the quantities wanted, such as a ratio
#'   `function(mu) mu[["a"]] / mu[["b"]]`: the result is then the
#'   estimand's, its interval from the integrals' (by default the smallest
#'   and largest values of `estimand` at the corners of the box of their
#'   intervals, exact for a function monotone in each integral), and a
#'   tolerance applies to it. The integrals' result is in `$integrals`.
#' @param bound With `estimand`, `NULL` or a function of the integrals'
#'   lower and upper ends giving the estimand's, as a list or pair of
#'   vectors.
#' @param control,control_mean Control variates: outputs of `f` (names or
#'   numbers) whose means are known, and those means. With the replicated
#'   rule their coefficients come from least squares pooled over the
#'   replicates; with a guaranteed rule from the high-frequency
#'   coefficients of the values. The controls are left out of the result,
#'   which reports the coefficients (`control_coefficients`).
#' @param order For Sobol points, 1 for Sobol's nets or 2 or 3 for
#'   higher-order nets (see [sobol_generator()]), which raise the rate on
#'   smooth integrands in few dimensions; with `"nested-uniform"`, `"lms"`
#'   or `"digital-shift"`.
#' @param periodise For lattice points, `"none"` or `"tent"`: the tent
#'   (baker's) transform of every coordinate, which lets a lattice rule
#'   reach its higher rates on smooth integrands that are not periodic.
#' @return An object of class `lodiseq_integral`: a list with `estimate`,
#'   `std_error`, `conf_int` (for several outputs, one row each), `level`,
#'   `covariance` (of the estimates), the `replicate_values` (a vector, one
#'   value per replicate, for a single unnamed output; otherwise a matrix
#'   with a column per output), `convergence`, `stages` (one row per stage:
#'   its points and whether the tolerance was met), `points` (per
#'   replicate) and the `settings` (everything needed to repeat it, with
#'   fingerprints of `f` and of its arguments; see [qmc_replicate()]). Under
#'   [net_rule()] or [lattice_rule()], or with an `estimand`, also
#'   `error_bound`, `cone_violated` and `cone_checked` (see [rules]), and
#'   `std_error` is `NA`; with an estimand, the integrals' own result in
#'   `integrals`; with control variates, their coefficients in
#'   `control_coefficients` (a row per control, a column per output). A
#'   run to a tolerance keeps what [qmc_continue()] needs in
#'   `continuation`. A result whose interval or covariance would go beyond the largest double
#'   is refused with an error that says so. It prints, [summary()],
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
                          backend = NULL, directions = "joe-kuo-2003", periodise = "none",
                          order = 1, rule = NULL, combine = "either", estimand = NULL,
                          bound = NULL, control = NULL, control_mean = NULL) {
  alias <- dimension_alias(sys.call(), parent.frame())
  if (missing(n)) n <- default_n(abs_tol, rel_tol)
  rule <- resolve_rule(rule, replicates, !missing(replicates), level, !missing(level),
                       !is.null(abs_tol) || !is.null(rel_tol))
  if (is.null(scrambling) && identical(sequence, "sobol")) scrambling <- rule_scrambling(rule)
  setup <- with_alias_hint(alias, integration_setup(
    f, if (missing(dimension)) NULL else dimension, n, list(...), sequence, scrambling, seed,
    normal, measure, sobol_options(directions, !missing(directions), order, !missing(order)),
    periodise, alias))
  rule_check(rule, setup$settings)
  backend <- check_backend(backend)
  tolerance <- check_tolerance(abs_tol, rel_tol, n_max, growth, setup$settings$n,
                               setup$settings$sequence, setup$most, combine)
  settings <- run_settings(setup$settings, rule, tolerance)
  settings$control <- check_control(control, control_mean)
  settings$estimand <- check_estimand(estimand, bound)
  integrate_in_stages(rule, setup$job, settings, tolerance, backend)
}

#' Carry a run to a tolerance on to a tighter one
#'
#' `qmc_continue()` goes on from where a run of [qmc_integrate()] to a
#' tolerance stopped: the same streams, from the points they had reached,
#' stage after stage to the new tolerance. The result is, bit for bit, that
#' of one run to the new tolerance (`abs_tol`, `rel_tol` and `n_max` as
#' given, the rest as in `result`): nothing already computed is computed
#' again.
#'
#' @param result A result of [qmc_integrate()] run to a tolerance.
#' @param abs_tol,rel_tol The new tolerance, tighter than the run's (`NULL`:
#'   the run's own).
#' @param n_max The most points of the run carried on (`NULL`: the run's).
#' @param backend Where the replicates run, as in [qmc_integrate()].
#' @return A result of [qmc_integrate()].
#' @examples
#' f <- function(x) exp(rowSums(x)) / (exp(1) - 1)^2
#' loose <- qmc_integrate(f, 2, 2^6, abs_tol = 1e-3, seed = 1)
#' tight <- qmc_continue(loose, abs_tol = 1e-5)
#' identical(tight$estimate, qmc_integrate(f, 2, 2^6, abs_tol = 1e-5, seed = 1)$estimate)
#' @export
qmc_continue <- function(result, abs_tol = NULL, rel_tol = NULL, n_max = NULL, backend = NULL) {
  check_integral(result, "result")
  carried <- result$continuation
  if (!is.list(carried) || is.null(carried$job) || is.null(carried$memory)) {
    abort("`result` is not a run to a tolerance (or was made by another version of lodiseq): ",
          "only such a run can be carried on.")
  }
  s <- result$settings
  tolerance <- check_tolerance(if (is.null(abs_tol)) s$abs_tol else abs_tol,
                               if (is.null(rel_tol)) s$rel_tol else rel_tol,
                               if (is.null(n_max)) s$n_max else n_max, s$growth, s$n_start,
                               s$sequence, Inf, s$combine)
  if (tolerance$n_max < s$n) {
    argument_error("n_max", n_max, paste0("at least the ", format(s$n, scientific = FALSE),
                                          " points the run has reached"))
  }
  settings <- s
  settings$n <- s$n_start
  settings[c("abs_tol", "rel_tol", "n_max")] <- tolerance[c("abs_tol", "rel_tol", "n_max")]
  integrate_in_stages(carried$rule, carried$job, settings, tolerance, check_backend(backend),
                      resume = carried)
}

# The rule a call asks for: its own, or the replicated rule of its
# `replicates` and `level` (which a rule given with them would contradict).
# A run to a tolerance that names no replicates, level or rule takes
# replicated_rule()'s defaults, chosen for such runs; otherwise the
# replicates and level given (or 3.0.0's defaults, 30 and 0.95).
resolve_rule <- function(rule, replicates, replicates_given, level, level_given, tolerance) {
  if (is.null(rule)) {
    if (tolerance && !replicates_given && !level_given) return(replicated_rule())
    return(replicated_rule(replicates, level))
  }
  rule <- check_rule(rule)
  if (replicates_given || level_given) {
    abort("`rule` is given, so `", if (replicates_given) "replicates" else "level", "` belongs ",
          "in it: replicated_rule(replicates, level, ...) for replicates; a guaranteed rule has ",
          "neither.")
  }
  rule
}

# Replicates of one seed are numbered 1 to this: what qmc_integrate(),
# qmc_replicate() and a restored generator accept.
MAX_REPLICATES <- 1e6

# The first stage of a run to a tolerance when `n` is left out.
FIRST_STAGE <- 1024

default_n <- function(abs_tol, rel_tol) {
  if (is.null(abs_tol) && is.null(rel_tol)) {
    abort("`n` is missing: the points per replicate. (It may be left out for a run to a ",
          "tolerance, `abs_tol` or `rel_tol`, which then starts at ", FIRST_STAGE, ".)")
  }
  FIRST_STAGE
}

# An argument meant for f whose name is a prefix of `dimension` (`d = 3`,
# `dim = 3`): R matches it to `dimension`, before `...`, and the values
# given by position move along one (`qmc_integrate(f, 2, 1024, d = 3)`
# runs 2 points in 3 dimensions). The names as the call wrote them, with a
# `...` it passes on expanded one level up.
dimension_alias <- function(call, frame) {
  parts <- as.list(call)[-1]
  labels <- names(parts)
  if (is.null(labels)) labels <- rep("", length(parts))
  given <- character(0)
  for (i in seq_along(parts)) {
    passed_on <- !nzchar(labels[i]) && identical(parts[[i]], quote(...))
    given <- c(given, if (passed_on) {
      dots <- tryCatch(eval(quote(...names()), frame), error = function(e) NULL)
      as.character(dots[!is.na(dots)])
    } else labels[i])
  }
  # `dimension =` in full takes the argument: a prefix then goes to `...`.
  if ("dimension" %in% given) return(NULL)
  alias <- given[nzchar(given) & startsWith("dimension", given)]
  if (length(alias)) alias[1]
}

# f takes an argument of the alias's name: the call cannot mean `dimension`.
check_alias <- function(alias, f) {
  if (is.null(alias) || is.primitive(f)) return(invisible())
  formal <- names(formals(f))[-1]
  if (alias %in% formal || sum(startsWith(formal, alias)) == 1L) {
    abort("`", alias, " =` was matched by R to `dimension` (a prefix of an argument before `...` ",
          "is matched to it), but `f` has an argument `",
          if (alias %in% formal) alias else formal[startsWith(formal, alias)], "`, and the ",
          "values given by position then move along one (the dimension becomes `n`). Give ",
          "`dimension =` (and `n =`) by their full names, and then `", alias, " =` reaches `f`.")
  }
}

# Any other error of a call that used an alias says what the alias did.
with_alias_hint <- function(alias, expression) {
  if (is.null(alias)) return(expression)
  tryCatch(expression, error = function(e) {
    message <- conditionMessage(e)
    if (grepl("was matched by R to `dimension`", message, fixed = TRUE)) stop(e)
    abort(message, " (R matched `", alias, " =` to `dimension`: if it was meant for `f`, give ",
          "`dimension =` and `n =` by their full names.)")
  })
}

# The settings a result records: the setup's, the replicates and the
# tolerance (NULL for a run of n points).
run_settings <- function(settings, rule, tolerance) {
  c(settings, list(replicates = if (is.null(rule$replicates)) 1 else rule$replicates,
                   abs_tol = tolerance$abs_tol, rel_tol = tolerance$rel_tol,
                   n_max = tolerance$n_max, growth = tolerance$growth,
                   combine = tolerance$combine, rule = rule))
}

# What qmc_integrate() and qmc_replicate() share: the checks of the
# arguments, and the job every replicate runs.
# Sobol points' own arguments, and whether the call gave them: the other
# families refuse them.
sobol_options <- function(directions, directions_given, order, order_given) {
  list(directions = directions, directions_given = directions_given, order = order,
       order_given = order_given)
}

integration_setup <- function(f, dimension, n, arguments, sequence, scrambling, seed, normal,
                              measure, sobol, periodise, alias = NULL) {
  f <- check_function(f, "f")
  check_alias(alias, f)
  families <- families()
  sequence <- check_choice(sequence, "sequence", names(families))
  family <- families[[sequence]]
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
    abort("`dimension` is ", describe(dimension), " but the measure has ",
          count_of(measure$dimension, "dimension"), ".")
  }
  if (is.null(scrambling)) scrambling <- family$replicates
  # "random", as lattice_generator() names the shift, is the same.
  if (sequence == "lattice" && identical(scrambling, "random")) scrambling <- "random-shift"
  most <- replicate_points(family, scrambling)
  if (sobol$order_given && sequence != "sobol") {
    abort("`order` interlaces Sobol points into nets of higher order; ", family$label,
          " points have none.")
  }
  # A net of order a holds 2^floor(64 / a) points (the generator checks the
  # order itself).
  if (sequence == "sobol" && is_plain_number(sobol$order) && sobol$order %in% 2:3) {
    most <- min(most, 2^floor(64 / sobol$order))
  }
  n <- check_whole_r(n, "n", 1, most, "points per replicate")
  if (family$powers_of_two && !.Call(C_net_block, n, 0)) {
    argument_error("n", n, power_of_two_reason(family))
  }
  periodise <- check_choice(periodise, "periodise", c("none", "tent"))
  if (periodise != "none" && sequence != "lattice") {
    abort("`periodise = \"", periodise, "\"` is for lattice points (`sequence = \"lattice\"`), ",
          "whose rates it raises on non-periodic integrands; ", family$label,
          " points need no periodisation.")
  }
  if (sobol$directions_given && sequence != "sobol") {
    abort("`directions` chooses the direction numbers of Sobol points; ",
          family$label, " points have none.")
  }
  check_arguments_of(f, arguments)
  base <- switch(sequence,
    sobol = sobol_generator(dimension, scrambling, seed, sobol$directions, sobol$order),
    halton = halton_generator(dimension, scrambling, seed),
    lattice = {
      if (!identical(scrambling, "random-shift")) {
        argument_error("scrambling", scrambling, paste0(
          "\"random-shift\" (or \"random\") for lattice points: replicates need random points"))
      }
      lattice_generator(dimension, "random", seed, periodise)
    })
  info <- .Call(C_info, base, "generator")
  if (sequence == "lattice") info$scrambling <- scrambling
  row <- match(info$scrambling, family$randomisations)
  if (!family$scrambled[row]) {
    argument_error("scrambling", scrambling, "a scrambling: replicates need random points")
  }
  if (family$weak[row]) warn_weak_randomisation(info$scrambling)
  # Each replicate's generator is made from the seed when and where the
  # replicate runs: the replicates cost memory one at a time.
  job <- list(f = f, args = arguments, base = .Call(C_scramble, base, 0),
              normal = normal || (!is.null(measure) && measure_is_normal(measure)), measure = measure,
              dimension = info$dimension)
  fingerprints <- integrand_fingerprints(f, arguments)
  settings <- list(dimension = info$dimension, n = n, sequence = sequence,
                   scrambling = info$scrambling, seed = info$seed, directions = info$directions,
                   order = if (sequence == "sobol") info$order,
                   normal = normal, measure = measure, periodise = periodise,
                   f_fingerprint = fingerprints[["f"]],
                   arguments_fingerprint = fingerprints[["arguments"]])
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

# The most points a replicate may take: its sequence's length, within
# what one draw can give. Randomisations the family does not know are
# refused by the generator that is then made.
replicate_points <- function(family, scrambling) {
  row <- if (is.character(scrambling) && length(scrambling) == 1L) {
    match(scrambling, family$randomisations)
  } else if (is_plain_number(scrambling) && scrambling %in% (seq_along(family$points) - 1)) {
    scrambling + 1
  } else NA
  points <- if (is.na(row)) max(family$points) else family$points[row]
  min(points, 2^31 - 1)
}

families <- function() .Call(C_families)

check_tolerance <- function(abs_tol, rel_tol, n_max, growth, n, sequence, most,
                            combine = "either") {
  combine <- check_choice(combine, "combine", c("either", "both"))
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
    return(list(wanted = FALSE, abs_tol = NULL, rel_tol = NULL, n_max = NULL, growth = NULL,
                combine = NULL))
  }
  if (is.null(n_max)) n_max <- max(n, min(2^20, most))
  n_max <- check_whole_r(n_max, "n_max", n, most, "the most points per replicate, at least `n`")
  family <- families()[[sequence]]
  if (family$powers_of_two && !.Call(C_net_block, n_max, 0)) {
    argument_error("n_max", n_max, power_of_two_reason(family))
  }
  if (family$powers_of_two && !identical(as.double(growth), 2)) {
    argument_error("growth", growth, if (sequence == "sobol") "2 for Sobol points, whose nets double"
                   else "2 for lattice points, whose lattices double")
  }
  if (!(is_plain_number(growth) && is.finite(growth) && growth > 1)) {
    argument_error("growth", growth, "a single number above 1")
  }
  tolerance <- list(wanted = TRUE, abs_tol = if (is.null(abs_tol)) 0 else abs_tol,
                    rel_tol = if (is.null(rel_tol)) 0 else rel_tol, n_max = n_max,
                    growth = as.double(growth), combine = combine)
  if (is.null(stage_ends(n, tolerance))) {
    abort("`growth` = ", format(growth, digits = 15), " would take more than ", MAX_STAGES,
          " stages from n = ", format(n, scientific = FALSE), " to n_max = ",
          format(n_max, scientific = FALSE), " points; at most ", MAX_STAGES, " are allowed: ",
          "raise `growth` (", format(minimum_growth(n, n_max), digits = 3), " or more), or `n`.")
  }
  tolerance
}

# The most stages a run to a tolerance may take: doubling from 1 point to
# 2^30 takes 31.
MAX_STAGES <- 100

# The smallest growth that reaches n_max from n within MAX_STAGES stages
# (each stage adding at least one point).
minimum_growth <- function(n, n_max) {
  growth <- (n_max / n)^(1 / (MAX_STAGES - 1))
  while (is.null(stage_ends(n, list(wanted = TRUE, n_max = n_max, growth = growth)))) {
    growth <- growth * 1.001
  }
  growth
}

# How messages and printouts name each sequence's points.
sequence_label <- function(sequence) {
  family <- families()[[sequence]]
  if (is.null(family)) sequence else family$label
}

power_of_two_reason <- function(family) {
  if (family$label == "Sobol") "a power of two for Sobol points, whose nets have 2^m points"
  else "a power of two for lattice points: only a whole lattice of 2^m points is a lattice rule"
}

# The points per replicate at the end of each stage: n alone, or n growing
# to n_max; NULL when that takes more than MAX_STAGES stages.
stage_ends <- function(n, tolerance) {
  if (!tolerance$wanted) return(n)
  ends <- n
  while (ends[length(ends)] < tolerance$n_max) {
    if (length(ends) == MAX_STAGES) return(NULL)
    ends <- c(ends, min(tolerance$n_max, ceiling(ends[length(ends)] * tolerance$growth)))
  }
  ends
}

# Faure-Tezuka's matrix alone permutes the points of a net of 2^m points
# and adds a digital shift, and a digital shift alone is one: the
# replicates of either are shifts of one net.
warn_weak_randomisation <- function(scrambling) {
  classed_warning("lodiseq_weak_randomisation", paste0(
    "Scrambling \"", scrambling, "\" alone is a weak randomisation: for n a power of two its ",
    "replicates are the points of one net, each with a digital shift, so the estimates converge ",
    "only about as fast as 1/n and the intervals hold no more than that. Use \"nested-uniform\" ",
    "(or \"lms\", \"owen\") for estimates with error bars."))
}
