# What a run estimates beyond its integrals: control variates, outputs of
# f whose means are known and which take out part of the others' error,
# and an estimand, a function of the integrals (a ratio, a Sobol' index)
# with bounds from theirs.

# The control variates of a call, checked: which outputs (names or
# numbers, resolved when the outputs are known) and their known means.
check_control <- function(control, control_mean) {
  if (is.null(control)) {
    if (!is.null(control_mean)) abort("`control_mean` is for control variates: give `control` too.")
    return(NULL)
  }
  ok <- (is.character(control) || (is.numeric(control) && all(control == trunc(control)))) &&
    length(control) >= 1L && !anyNA(control) && !anyDuplicated(control)
  if (!ok) argument_error("control", control, "outputs of `f`, by name or number")
  if (is.null(control_mean)) abort("`control` needs `control_mean`: the known means of those outputs.")
  mean <- check_finite_vector(control_mean, "control_mean", length(control))
  list(which = control, mean = mean)
}

# The outputs, once the first stage's results show them: all of f's
# (all_outputs), the controls' columns among them, and the outputs estimated.
known_outputs <- function(memory, results, settings) {
  if (!is.null(memory$outputs)) return(memory)
  outputs <- output_names(results)
  memory$columns <- if (!is.null(settings$control)) control_columns(settings$control, outputs)
  memory$all_outputs <- outputs
  memory$outputs <- if (is.null(memory$columns)) outputs else outputs[-memory$columns]
  memory
}

# The controls' columns among the outputs, once they are known.
control_columns <- function(control, outputs) {
  columns <- if (is.character(control$which)) match(control$which, outputs) else control$which
  if (anyNA(columns) || any(columns < 1 | columns > length(outputs))) {
    abort("`control` names outputs that `f` does not return: it returns ",
          paste0("\"", outputs, "\"", collapse = ", "), ".")
  }
  if (length(columns) >= length(outputs)) {
    abort("`control` takes every output of `f`: at least one must be left to estimate.")
  }
  columns
}

# Replicate values of the targets with the controls' pooled least-squares
# fit taken out: T - (C - mu) beta, beta from the replicates' spread.
controlled_values <- function(values, columns, mean) {
  targets <- values[, -columns, drop = FALSE]
  controls <- values[, columns, drop = FALSE]
  if (nrow(values) <= length(columns) + 1L) {
    abort("Control variates need more replicates than controls, plus two: ", nrow(values),
          " replicates for ", length(columns), " control", if (length(columns) > 1) "s", ".")
  }
  centred <- sweep(controls, 2, colMeans(controls))
  beta <- qr.solve(centred, sweep(targets, 2, colMeans(targets)))
  adjusted <- targets - sweep(controls, 2, mean) %*% beta
  list(values = adjusted, beta = beta)
}

# The estimand's estimate and interval from the integrals': the estimand
# at the estimates, its bounds from the user's `bound` or, by default, its
# smallest and largest values at the corners of the box of the integrals'
# intervals (exact for an estimand monotone in each integral).
estimand_point <- function(point, estimand, bound) {
  value <- estimand(point$estimate)
  estimate <- stats::setNames(as.double(value), names(value))
  if (!is.null(bound)) {
    ends <- bound(point$lower, point$upper)
    lower <- as.double(ends[[1]])
    upper <- as.double(ends[[2]])
  } else {
    k <- length(point$estimate)
    corners <- as.matrix(expand.grid(rep(list(c(FALSE, TRUE)), k)))
    values <- apply(corners, 1, function(high) {
      at <- stats::setNames(ifelse(high, point$upper, point$lower), names(point$estimate))
      as.double(estimand(at))
    })
    values <- matrix(values, ncol = nrow(corners))
    lower <- apply(values, 1, min)
    upper <- apply(values, 1, max)
  }
  if (length(lower) != length(estimate) || length(upper) != length(estimate)) {
    abort("`bound` must give the estimand's lower and upper ends, one of each per output of ",
          "`estimand`.")
  }
  lower <- pmin(lower, estimate)
  upper <- pmax(upper, estimate)
  list(estimate = estimate, std_error = rep(NA_real_, length(estimate)), lower = lower,
       upper = upper, half_width = pmax(estimate - lower, upper - estimate), covariance = NULL)
}

# The estimand's checks: a function of the integrals, giving finite numbers.
check_estimand <- function(estimand, bound) {
  if (is.null(estimand)) {
    if (!is.null(bound)) abort("`bound` bounds an estimand: give `estimand` too.")
    return(NULL)
  }
  check_function(estimand, "estimand")
  if (!is.null(bound)) check_function(bound, "bound")
  list(f = estimand, bound = bound)
}

# The point a stage is judged by: the estimand's when there is one.
derive <- function(memory, settings) {
  if (is.null(settings$estimand)) return(memory)
  memory$integral_point <- memory$point
  memory$point <- derived_point(memory$point, settings, memory$outputs)
  memory
}

# The estimand takes the integrals by their outputs' names.
derived_point <- function(point, settings, outputs) {
  if (length(outputs) > 1L || nzchar(outputs[1])) {
    for (part in c("estimate", "lower", "upper")) names(point[[part]]) <- outputs
  }
  derived <- estimand_point(point, settings$estimand$f, settings$estimand$bound)
  if (!all(is.finite(c(derived$estimate, derived$lower, derived$upper)))) {
    abort("`estimand` gave a value that is not a finite number at the integrals' estimates or ",
          "the ends of their intervals.")
  }
  derived
}

# The result of a run with an estimand: the estimand's estimates and
# intervals (from the integrals', at every stage), and the integrals'
# result beside them.
derived_result <- function(rule, memory, settings) {
  integral_memory <- memory
  integral_memory$point <- memory$integral_point
  integrals <- rule_result(rule, integral_memory, settings)
  outputs <- names(memory$point$estimate)
  if (is.null(outputs)) {
    k <- length(memory$point$estimate)
    outputs <- if (k == 1L) "" else paste0("E", seq_len(k))
  }
  settings$outputs <- outputs
  settings$integral_outputs <- memory$outputs
  rows <- lapply(memory$rows, function(row) {
    list(n = row$n, point = derived_point(row$point, settings, memory$outputs))
  })
  result <- integral_result(NULL, memory$point, if (is.null(rule$level)) NA_real_ else rule$level,
                            rows, memory$stages, settings)
  result$error_bound <- labelled_like(result$estimate, memory$point$half_width)
  result$integrals <- integrals
  result[c("cone_violated", "cone_checked")] <- integrals[c("cone_violated", "cone_checked")]
  result
}
