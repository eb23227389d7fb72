# The stages of an integration, whatever its rule: each stage draws the
# points up to its end in every stream the rule asks for (the replicates
# of a replicated rule, the one sequence of a guaranteed one), on the
# back-end; the rule says what the stage computed (the estimates, their
# error bounds) and whether the run is done (rules.R). The loop knows no
# rule: a new rule is a constructor and its methods.

integrate_in_stages <- function(rule, job, settings, tolerance, backend, resume = NULL) {
  plan <- rule_plan(rule, settings$n, tolerance)
  ends <- plan$ends
  # One bar for the whole run, living as long as this call: a step per
  # stream and stage, and the stages a tolerance made unneeded at the end.
  progress <- progress_bar(plan$streams * length(ends))
  if (is.null(resume)) {
    states <- vector("list", plan$streams)
    memory <- rule_start(rule, settings, tolerance)
    first <- 1L
    from <- 0
  } else {
    # A finished run carried on: its streams and memory, its stages judged
    # again by the new tolerance, as a run to it would have judged them.
    states <- resume$states
    memory <- rejudge(resume$memory, tolerance, rule, settings)
    first <- resume$stage + 1L
    from <- ends[resume$stage]
    progress(amount = plan$streams * resume$stage)
  }
  stage <- first - 1L
  for (stage in seq(first, length.out = max(0L, length(ends) - first + 1L))) {
    to <- ends[stage]
    snapshots <- plan$snapshots(to)
    tasks <- lapply(seq_len(plan$streams), function(i) {
      list(r = i, from = from, to = to, state = states[[i]], snapshots = snapshots,
           values = plan$values)
    })
    results <- run_tasks(tasks, job, backend, progress)
    states <- lapply(results, `[[`, "state")
    memory <- rule_absorb(rule, memory, results, from, to, snapshots, settings)
    memory <- derive(memory, settings)
    memory <- judge_stage(memory, tolerance, stage, to, rule)
    from <- to
    if (isTRUE(memory$done)) break
  }
  if (stage < length(ends)) {
    progress(amount = plan$streams * (length(ends) - stage), message = "tolerance met")
  }
  if (tolerance$wanted && !isTRUE(memory$done)) {
    point <- memory$point
    classed_warning("lodiseq_tolerance_not_met", sprintf(paste0(
      "The tolerance was not met within n_max = %s points%s: the widest %s is %s. The estimate at ",
      "n_max is returned; raise `n_max`, or loosen the tolerance.%s"),
      format(tolerance$n_max, scientific = FALSE), plan$per, rule_error_name(rule),
      format(max(point$half_width), digits = 3), near_zero_note(point, tolerance)))
  }
  settings$n <- from
  settings$n_start <- ends[1]
  settings$outputs <- memory$outputs
  result <- if (is.null(settings$estimand)) rule_result(rule, memory, settings) else
    derived_result(rule, memory, settings)
  if (!is.null(memory$control_beta)) result$control_coefficients <- memory$control_beta
  if (tolerance$wanted) {
    # What qmc_continue() needs to go on, stage for stage, as this run would
    # have: the job, the streams' states and the rule's memory.
    result$continuation <- list(job = job, states = states, memory = memory, stage = stage,
                                rule = rule, backend = if (identical(backend, "future")) backend)
  }
  result
}

# The recorded stages judged again by another tolerance.
rejudge <- function(memory, tolerance, rule, settings) {
  memory[c("stages", "kept", "kept_within")] <- list(NULL)
  memory$streak <- 0L
  points <- memory$stage_points
  for (stage in seq_along(points)) {
    memory$point <- points[[stage]]$point
    memory <- judge_stage(memory, tolerance, stage, points[[stage]]$n, rule)
    if (isTRUE(memory$done)) {
      abort("`result` met this tolerance at stage ", stage, " of ", length(points), " (",
            format(points[[stage]]$n, scientific = FALSE), " points): qmc_continue() carries a ",
            "run on to a tighter tolerance; run qmc_integrate() again for this one.")
    }
  }
  memory$point <- points[[length(points)]]$point
  memory
}

# A stage meets the tolerance when every output's error is within its own
# tolerance: max(abs_tol, rel_tol |estimate|) when either suffices, min()
# when both must hold. The run is done after the rule's `confirm` such
# stages in a row, and not before `n_min` points. Under a rule whose
# outputs stop each on its own (`each_output`), an output is done at the
# first stage it meets its tolerance and keeps the estimate and bound of
# the latest stage that met it; the run is done when every output is.
judge_stage <- function(memory, tolerance, stage, to, rule) {
  point <- memory$point
  memory$stage_points[[stage]] <- list(n = to, point = point)
  met <- if (tolerance$wanted) {
    within <- point$half_width <= tolerance_of(tolerance, point$estimate) &
      to >= rule_n_min(rule, memory)
    if (isTRUE(rule$each_output)) {
      before <- if (is.null(memory$kept_within)) FALSE else memory$kept_within
      point <- kept_point(memory$kept, point, before & !within)
      memory$point <- memory$kept <- point
      within <- memory$kept_within <- before | within
    }
    all(within)
  } else NA
  memory$streak <- if (isTRUE(met)) memory$streak + 1L else 0L
  # A stage that met the tolerance has at least n_min points.
  memory$done <- isTRUE(met) && memory$streak >= rule$confirm
  memory$stages <- rbind(memory$stages, data.frame(stage = stage, n = to,
                                                   max_half_width = max(point$half_width),
                                                   met = met))
  memory
}

# The outputs' latest estimates within their tolerance: this stage's where
# it met it, otherwise those kept from the latest stage that did.
kept_point <- function(kept, point, old) {
  for (part in c("estimate", "std_error", "lower", "upper", "half_width")) {
    point[[part]][old] <- kept[[part]][old]
  }
  point
}

tolerance_of <- function(tolerance, estimate) {
  relative <- tolerance$rel_tol * abs(estimate)
  if (identical(tolerance$combine, "both")) pmin(tolerance$abs_tol, relative)
  else pmax(tolerance$abs_tol, relative)
}

# A relative tolerance alone cannot be met by an integral near 0, whose
# half-width must then shrink with it: say so when an unmet output's
# interval holds 0.
near_zero_note <- function(point, tolerance) {
  unmet <- point$half_width > tolerance_of(tolerance, point$estimate)
  if (tolerance$abs_tol > 0 || !any(unmet & point$lower <= 0 & point$upper >= 0)) return("")
  paste0(" The integral may be 0, or near it (its interval holds 0), where a relative ",
         "tolerance asks for a half-width near 0 too: give `abs_tol` as well.")
}

# The counts a run of n points reports its means at: every power of two up
# to n, and n.
snapshot_counts <- function(n) unique(c(2^(0:floor(log2(n))), n))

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

# The box's volume times the means: the integral over the box, refused
# where it overflows.
weighted_means <- function(values, measure) {
  weight <- measure_weight(measure)
  if (weight == 1) return(values)
  weighted <- values * weight
  if (!all(is.finite(weighted))) {
    abort("The integral over the box cannot be represented as a double: a replicate's mean ",
          "of `f` (", format(values[!is.finite(weighted)][1], digits = 6), ") times the ",
          "box's volume (", format(weight, digits = 6), ") overflows. Scale `f` down (divide ",
          "its values by a constant) and the result back.")
  }
  weighted
}

# Finite values whose interval or covariance goes beyond the largest double:
# a result that would hold infinities is refused instead.
check_representable <- function(point, outputs) {
  label <- function(j) if (length(outputs) > 1L || nzchar(outputs[1])) paste0(" of output ", outputs[j]) else ""
  wide <- which(!is.finite(point$lower) | !is.finite(point$upper))
  if (length(wide)) {
    j <- wide[1]
    abort("The confidence interval", label(j), " cannot be represented as a double: the estimate ",
          format(point$estimate[j], digits = 6), " with half-width ",
          format(point$half_width[j], digits = 6), " reaches beyond the largest double. ",
          scale_advice())
  }
  if (!is.null(point$covariance) && !all(is.finite(point$covariance) | is.na(point$covariance))) {
    abort("The covariance of the estimates cannot be represented as a double: the standard ",
          "errors reach ", format(max(point$std_error), digits = 6), ", whose square is beyond ",
          "the largest double. ", scale_advice())
  }
}

scale_advice <- function() {
  "Scale `f` down (divide its values by a constant) and the result back."
}

# Values named as the estimates are (a single unnamed output's unnamed).
labelled_like <- function(estimate, values) stats::setNames(values, names(estimate))

# The result of a run: its estimates, errors and intervals, a row per
# output, their covariance and replicate values (where the rule has them),
# the convergence, the stages, the points and the settings.
integral_result <- function(values, point, level, convergence, stages, settings) {
  outputs <- settings$outputs
  check_representable(point, outputs)
  single <- length(outputs) == 1L && outputs == ""
  label <- function(x) if (single) x else stats::setNames(x, outputs)
  covariance <- point$covariance
  if (!single && !is.null(covariance)) dimnames(covariance) <- list(outputs, outputs)
  conf_int <- if (single) c(point$lower, point$upper) else
    matrix(c(point$lower, point$upper), ncol = 2, dimnames = list(outputs, c("lower", "upper")))
  if (!is.null(values)) {
    if (single) values <- values[, 1] else colnames(values) <- outputs
  }
  # An interval of fewer points that reaches beyond the largest double is
  # not one: NA, where the result's own is refused.
  column <- function(part) {
    values <- unlist(lapply(convergence, function(row) row$point[[part]]))
    values[!is.finite(values)] <- NA
    values
  }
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
