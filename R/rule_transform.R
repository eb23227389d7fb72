# The guaranteed rules' methods: one randomised sequence, the coefficients
# of its values kept as it doubles (Walsh for a net, Fourier for a
# lattice, native), the error bounded from their decay.

rule_text.lodiseq_net_rule <- function(rule) transform_text("net_rule", rule)
rule_text.lodiseq_lattice_rule <- function(rule) transform_text("lattice_rule", rule)

transform_text <- function(name, rule) {
  sprintf("%s(r = %d, l_star = %d%s)", name, as.integer(rule$r), as.integer(rule$l_star),
          if (is.null(rule$n_min)) "" else paste0(", n_min = ", format(rule$n_min, scientific = FALSE)))
}

# A net's Walsh coefficients decay as its linear structure carries the
# integrand's over: a linear scramble keeps it, as QMCPy's rule has it.
rule_scrambling.lodiseq_net_rule <- function(rule) "lms"

rule_check.lodiseq_net_rule <- function(rule, settings) {
  if (settings$sequence != "sobol" || !settings$scrambling %in% c("lms", "nested-uniform")) {
    abort("`rule = net_rule()` bounds the error of one scrambled digital sequence: Sobol points ",
          "(`sequence = \"sobol\"`) with `scrambling = \"nested-uniform\"` or \"lms\"; this run has ",
          sequence_label(settings$sequence), " points, scrambled by \"", settings$scrambling, "\".")
  }
  rule
}

rule_check.lodiseq_lattice_rule <- function(rule, settings) {
  if (settings$sequence != "lattice") {
    abort("`rule = lattice_rule()` bounds the error of one shifted lattice rule: ",
          "`sequence = \"lattice\"` (with `periodise = \"tent\"` for an integrand that is not ",
          "periodic); this run has ", sequence_label(settings$sequence), " points.")
  }
  rule
}

rule_plan.lodiseq_transform_rule <- function(rule, n, tolerance) {
  list(streams = 1L, ends = stage_ends(n, tolerance), values = TRUE,
       snapshots = function(to) to, per = "")
}

rule_start.lodiseq_transform_rule <- function(rule, settings, tolerance) {
  list(outputs = NULL, rows = list(), stages = NULL, streak = 0L, n_start = settings$n,
       point = NULL, coefficients = NULL, violated = FALSE)
}

rule_absorb.lodiseq_transform_rule <- function(rule, memory, results, from, to, snapshots,
                                              settings) {
  transform <- rule$transform
  memory <- known_outputs(memory, results, settings)
  values <- results[[1]]$values
  memory$coefficients <- .Call(C_transform_stage, memory$coefficients, values, from, transform)
  # The mean as the running sums give it (bit for bit the replicate mean of
  # the same points), rather than coefficient 0.
  weight <- measure_weight(settings$measure)
  means <- results[[1]]$means
  estimate <- weighted_means(matrix(means[nrow(means), ], 1), settings$measure)[1, ]
  coefficients <- memory$coefficients
  if (!is.null(memory$columns)) {
    fitted <- controlled_coefficients(coefficients, memory$columns, rule$r, transform)
    coefficients <- fitted$coefficients
    memory$control_beta <- fitted$beta
    estimate <- estimate[-memory$columns] -
      drop((estimate[memory$columns] - settings$control$mean * weight) %*% fitted$beta)
  }
  levels <- .Call(C_transform_levels, coefficients, transform)
  m <- nrow(levels) - 1L
  bound <- if (m - rule$r >= 1) rule$fudge(m) * levels[m - rule$r + 1, ] else rep(Inf, ncol(levels))
  bound <- bound * weight
  if (cone_violated(levels, m, rule)) {
    if (!memory$violated) {
      classed_warning("lodiseq_cone_violated", sprintf(paste0(
        "At %s points the integrand's %s coefficients do not decay as the rule's bound assumes ",
        "(it is outside the cone the guarantee covers: a peak, ridge or jump the points have not ",
        "resolved, or in many dimensions a decay they have not reached): the error bound is an ",
        "estimate, not a guarantee. Consider replicated_rule()."),
        format(to, scientific = FALSE), if (transform == "walsh") "Walsh" else "Fourier"))
    }
    memory$violated <- TRUE
  }
  point <- list(estimate = estimate, std_error = rep(NA_real_, length(estimate)),
                lower = estimate - bound, upper = estimate + bound, half_width = bound,
                covariance = NULL)
  memory$rows <- c(memory$rows, list(list(n = to, point = point)))
  memory$point <- point
  memory
}

# The decay the bound assumes, as far as the coefficients show it: the sum
# at the top level m of the ordered coefficients below CONE_SLACK times the
# largest sum at the levels from l_star to m - r (the levels whose
# coefficients bound the error), checked once there are two of those. A
# smooth integrand's sums in few dimensions fall by orders of magnitude
# over r levels, though not level by level (a lattice's jump with its
# generating vector); sums that have not fallen at all are those of a peak,
# ridge or jump the points have not resolved, or of an integrand of many
# dimensions whose coefficients the points have not yet reached the decay
# of. Measured (bench/rules_suite.R), a slack of 1/2 warned on half the
# runs of Genz's Gaussian in 5 dimensions, which every run integrates
# within its tolerance.
CONE_SLACK <- 1

# The fewest points whose coefficients the check can judge, and which a
# run to a tolerance therefore reaches before it stops.
cone_start <- function(rule) 2^(rule$l_star + rule$r + 1)

cone_violated <- function(levels, m, rule) {
  if (2^m < cone_start(rule)) return(FALSE)
  earlier <- (rule$l_star:(m - rule$r)) + 1
  top <- levels[m + 1, ]
  limit <- apply(levels[earlier, , drop = FALSE], 2, max) * CONE_SLACK
  # Coefficients at the rounding error of their transform decay no more:
  # by Parseval the sum of all magnitudes is at least the values' RMS, and
  # each of the 2^(m-1) top coefficients carries rounding of a few m
  # roundings of it.
  floor <- 8 * m * 2^m * .Machine$double.eps * colSums(levels)
  any(top > pmax(limit, floor))
}

# Control variates of a guaranteed rule: beta fitted by least squares on
# the high-frequency coefficients (the wavenumbers from 2^(m - r - 1) up,
# whose sums bound the error), the targets' coefficients then less the
# controls' times beta.
controlled_coefficients <- function(coefficients, columns, r, transform) {
  per <- if (transform == "fourier") 2 else 1
  n <- nrow(coefficients) / per
  m <- round(log2(n))
  from <- 2^max(0, m - r - 1)
  rows <- (per * from + 1):(per * n)
  targets <- coefficients[, -columns, drop = FALSE]
  controls <- coefficients[, columns, drop = FALSE]
  beta <- qr.solve(controls[rows, , drop = FALSE], targets[rows, , drop = FALSE])
  list(coefficients = targets - controls %*% beta, beta = beta)
}

rule_result.lodiseq_transform_rule <- function(rule, memory, settings) {
  result <- integral_result(NULL, memory$point, NA_real_, memory$rows, memory$stages, settings)
  result$error_bound <- labelled_like(result$estimate, memory$point$half_width)
  result$cone_violated <- memory$violated
  result$cone_checked <- settings$n >= cone_start(rule)
  result
}

rule_error_name.lodiseq_transform_rule <- function(rule) "error bound"
