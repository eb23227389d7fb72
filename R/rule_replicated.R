# The replicated rule's methods: independent scrambles, the mean of their
# means, a t interval from their spread.

rule_text.lodiseq_replicated_rule <- function(rule) {
  sprintf("replicated_rule(%s, level = %s%s, confirm = %s)",
          format(rule$replicates, scientific = FALSE), format(rule$level),
          if (is.null(rule$n_min)) "" else paste0(", n_min = ", format(rule$n_min, scientific = FALSE)),
          format(rule$confirm))
}

rule_check.lodiseq_replicated_rule <- function(rule, settings) rule

rule_plan.lodiseq_replicated_rule <- function(rule, n, tolerance) {
  # A run of n points reports every power of two up to n (and n); a stage
  # of a tolerance run its end.
  list(streams = rule$replicates, ends = stage_ends(n, tolerance), values = FALSE,
       snapshots = function(to) if (tolerance$wanted) to else snapshot_counts(to),
       per = " per replicate")
}

rule_start.lodiseq_replicated_rule <- function(rule, settings, tolerance) {
  list(outputs = NULL, rows = list(), stages = NULL, streak = 0L, n_start = settings$n,
       point = NULL, values = NULL)
}

rule_absorb.lodiseq_replicated_rule <- function(rule, memory, results, from, to, snapshots,
                                                settings) {
  memory <- known_outputs(memory, results, settings)
  summaries <- snapshot_summaries(results, snapshots, memory$all_outputs, settings$measure,
                                  rule$level, memory$columns, settings$control$mean)
  memory$rows <- c(memory$rows, summaries$rows)
  memory$point <- summaries$last
  memory$values <- summaries$values
  memory$control_beta <- summaries$beta
  memory
}

rule_result.lodiseq_replicated_rule <- function(rule, memory, settings) {
  integral_result(memory$values, memory$point, rule$level, memory$rows, memory$stages, settings)
}

rule_error_name.lodiseq_replicated_rule <- function(rule) "interval has half-width"

# The summary of the replicates at each snapshot count: one row of the
# convergence each, and the values and summary of the last.
snapshot_summaries <- function(results, snapshots, outputs, measure, level, control = NULL,
                               control_mean = NULL) {
  k <- length(outputs)
  r <- length(results)
  rows <- vector("list", length(snapshots))
  beta <- NULL
  for (s in seq_along(snapshots)) {
    values <- vapply(results, function(result) result$means[s, ], numeric(k))
    values <- weighted_means(matrix(values, nrow = r, ncol = k, byrow = TRUE), measure)
    if (!is.null(control)) {
      fitted <- controlled_values(values, control, control_mean)
      values <- fitted$values
      beta <- fitted$beta
    }
    point <- summarise_values(values, level)
    rows[[s]] <- list(n = snapshots[s], point = point)
  }
  list(rows = rows, values = values, last = point, beta = beta)
}

# Estimates, standard errors and intervals of the outputs from the R x k
# replicate values.
summarise_values <- function(values, level) {
  summary <- .Call(C_summary, values)
  t <- stats::qt(1 - (1 - level) / 2, nrow(values) - 1)
  half_width <- t * summary$std_error
  list(estimate = summary$mean, std_error = summary$std_error,
       lower = summary$mean - half_width, upper = summary$mean + half_width,
       half_width = half_width, covariance = summary$covariance)
}
