#' What qmc_integrate() estimated: printing, intervals, covariance, plots
#'
#' The methods of a result of [qmc_integrate()]. `print()` and `format()`
#' show the estimate, its standard error and interval, a row per output;
#' `summary()` adds the replicate values' spread and the settings.
#' `coef()` gives the estimates, `vcov()` their covariance (from the spread
#' of the replicates: their covariance over the number of replicates),
#' `confint()` the intervals from Student's t with `replicates - 1` degrees
#' of freedom at any level, `as.data.frame()` a row per output.
#'
#' `plot()` draws the convergence recorded in the result, from 16 points
#' per replicate on: for each output, the estimate with its interval
#' against the number of points on a log axis, and the interval's
#' half-width on log-log axes with its fitted slope (the rate, fitted on
#' widths above the rounding level of the estimate, which are drawn filled),
#' the \eqn{n^{-1/2}} of plain Monte Carlo for reference and, for a run to a
#' tolerance, the tolerance the half-width had to reach.
#'
#' @param x,object A result of [qmc_integrate()].
#' @param digits Significant digits shown.
#' @param parm The outputs: names or numbers; all by default.
#' @param level The confidence level.
#' @param outputs The outputs to plot: names or numbers; the first four by
#'   default.
#' @param main A title over the panels, or `NULL`.
#' @param row.names,optional As for [as.data.frame()]: ignored.
#' @param ... Ignored.
#' @return `format()`: lines of text. `coef()`: a named vector. `vcov()`: a
#'   matrix. `confint()`: a matrix with a row per output and the columns of
#'   the interval's ends. `as.data.frame()`: a data frame. `plot()`: `x`,
#'   invisibly.
#' @examples
#' r <- qmc_integrate(function(x) cbind(a = x[, 1], b = x[, 1] * x[, 2]), 2, 2^12, seed = 1)
#' r
#' coef(r)
#' vcov(r)
#' confint(r, level = 0.99)
#' as.data.frame(r)
#' plot(r)
#' @name integral_methods
NULL

#' @rdname integral_methods
#' @export
format.lodiseq_integral <- function(x, digits = 6, ...) {
  check_integral(x, "x")
  digits <- check_whole_r(digits, "digits", 1, 22)
  s <- x$settings
  table <- integral_table(x)
  kind <- sequence_label(s$sequence)
  scheme <- integral_scheme(s)
  domain <- if (!is.null(s$measure)) paste0(", over a ", measure_text(s$measure)) else
    if (s$normal) ", normal" else ""
  guaranteed <- is_guaranteed(x)
  single <- !is.null(s$rule) && !inherits(s$rule, "lodiseq_replicated_rule")
  footer <- sprintf("  %s of %s %s points (%s) in %s%s, seed %s",
                    if (single) "one sequence" else paste(as.integer(s$replicates), "replicates"),
                    format(s$n, scientific = FALSE), kind, scheme,
                    count_of(s$dimension, "dimension"), domain, format(s$seed, scientific = FALSE))
  if (!is.null(s$rule) && !(inherits(s$rule, "lodiseq_replicated_rule") && is.null(s$n_max))) {
    footer <- c(footer, paste0("  rule: ", rule_text(s$rule), cone_note(x)))
  }
  tolerance <- if (!is.null(s$n_max)) {
    last <- x$stages[nrow(x$stages), ]
    sprintf("  to a tolerance (absolute %s, relative %s): %s after %d stage%s from %s points",
            format(s$abs_tol), format(s$rel_tol), if (isTRUE(last$met)) "met" else "NOT met",
            nrow(x$stages), if (nrow(x$stages) > 1) "s" else "", format(s$n_start, scientific = FALSE))
  }
  shown <- shown_digits(table, digits)
  interval <- if (guaranteed) "interval from the error bound" else
    sprintf("%g%% confidence interval", 100 * x$level)
  if (nrow(table) == 1L && table$output == "") {
    return(c(sprintf("Randomised QMC estimate: %s (%s %s)", shown$estimate,
                     if (guaranteed) "error bound" else "standard error",
                     format(table$error, digits = 3)),
             sprintf("  %s: [%s, %s]", interval, shown$lower, shown$upper),
             footer, tolerance))
  }
  shown <- data.frame(estimate = shown$estimate, error = format(table$error, digits = 3),
                      lower = shown$lower, upper = shown$upper,
                      row.names = table$output, check.names = FALSE)
  names(shown)[2] <- if (guaranteed) "bound" else "std error"
  c(sprintf("Randomised QMC estimate%s of %s, %s:", if (nrow(table) == 1L) "" else "s",
            count_of(nrow(table), "output"),
            if (guaranteed) "with intervals from their error bounds" else paste0(interval, "s")),
    paste0("  ", utils::capture.output(print(shown))), footer, tolerance)
}

# What a guaranteed rule's check of its cone found.
cone_note <- function(x) {
  if (isTRUE(x$cone_violated)) return(": the integrand left its cone, the bound is an estimate")
  if (identical(x$cone_checked, FALSE)) {
    return(paste0(": too few points to check its cone (", format(cone_start(x$settings$rule),
                  big.mark = ",", scientific = FALSE), " needed), the bound is unchecked"))
  }
  ""
}

#' @rdname integral_methods
#' @export
print.lodiseq_integral <- function(x, ...) {
  check_integral(x, "x")
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

#' @rdname integral_methods
#' @export
summary.lodiseq_integral <- function(object, ...) {
  check_integral(object, "object")
  table <- integral_table(object)
  replicates <- if (!is.null(object$replicate_values)) {
    apply(as.matrix(object$replicate_values), 2, stats::quantile, c(0, 0.25, 0.5, 0.75, 1))
  } else matrix(NA_real_, 5, nrow(table))
  structure(list(estimate = object$estimate, std_error = object$std_error,
                 conf_int = object$conf_int, level = object$level,
                 relative_error = table$error / abs(object$estimate),
                 replicates = replicates,
                 table = integral_table(object), stages = object$stages,
                 settings = object$settings),
            class = "summary.lodiseq_integral")
}

#' @rdname integral_methods
#' @export
print.summary.lodiseq_integral <- function(x, ...) {
  check_integral(x, "x", summary = TRUE)
  s <- x$settings
  guaranteed <- is_guaranteed(x)
  cat("Randomised quasi-Monte Carlo integration\n")
  shown <- shown_digits(x$table, 10)
  for (i in seq_len(nrow(x$table))) {
    row <- x$table[i, ]
    if (row$output != "") cat(sprintf("output %s\n", row$output))
    cat(sprintf("  estimate:        %s\n", shown$estimate[i]))
    if (guaranteed) {
      cat(sprintf("  error bound:     %s (relative %s)\n", format(row$error, digits = 4),
                  format(row$error / abs(row$estimate), digits = 3)))
      cat(sprintf("  interval:        [%s, %s]\n", shown$lower[i], shown$upper[i]))
    } else {
      cat(sprintf("  standard error:  %s (relative %s)\n", format(row$std_error, digits = 4),
                  format(row$std_error / abs(row$estimate), digits = 3)))
      cat(sprintf("  %g%% interval:    [%s, %s]\n", 100 * x$level, shown$lower[i], shown$upper[i]))
      cat("  replicate values (min, quartiles, max):\n   ",
          format(as.matrix(x$replicates)[, i], digits = 8), "\n")
    }
  }
  domain <- if (!is.null(s$measure)) measure_text(s$measure) else
    if (s$normal) "standard normal law" else "unit cube"
  cat(sprintf("  %s of %s points, %s (%s), %s, over the %s, seed %s\n",
              if (guaranteed) "one sequence" else paste(as.integer(s$replicates), "replicates"),
              format(s$n, scientific = FALSE), s$sequence,
              integral_scheme(s), count_of(s$dimension, "dimension"), domain,
              format(s$seed, scientific = FALSE)))
  if (!is.null(s$rule)) cat("  rule:", rule_text(s$rule), "\n")
  if (!is.null(s$n_max)) {
    cat("  stages to the tolerance:\n")
    print(x$stages, row.names = FALSE)
  }
  invisible(x)
}

#' @rdname integral_methods
#' @export
coef.lodiseq_integral <- function(object, ...) {
  check_integral(object, "object")
  table <- integral_table(object)
  stats::setNames(table$estimate, output_labels(table))
}

#' @rdname integral_methods
#' @export
vcov.lodiseq_integral <- function(object, ...) {
  check_integral(object, "object")
  if (is_guaranteed(object)) {
    abort("`object` has an error bound from ", rule_text(object$settings$rule), ", which has no ",
          "covariance: use replicated_rule() for estimates with one.")
  }
  labels <- output_labels(integral_table(object))
  covariance <- as.matrix(object$covariance)
  dimnames(covariance) <- list(labels, labels)
  covariance
}

#' @rdname integral_methods
#' @export
confint.lodiseq_integral <- function(object, parm, level = 0.95, ...) {
  check_integral(object, "object")
  level <- check_probability_level(level)
  table <- integral_table(object)
  labels <- output_labels(table)
  which <- if (missing(parm)) seq_len(nrow(table)) else pick_outputs(parm, labels, "parm")
  if (is_guaranteed(object)) {
    # The interval of a guaranteed rule's bound, whatever the level.
    return(matrix(cbind(table$lower, table$upper)[which, , drop = FALSE], ncol = 2,
                  dimnames = list(labels[which], c("lower", "upper"))))
  }
  t <- stats::qt(1 - (1 - level) / 2, object$settings$replicates - 1)
  ends <- cbind(table$estimate - t * table$std_error, table$estimate + t * table$std_error)
  percent <- paste(format(100 * c((1 - level) / 2, 1 - (1 - level) / 2), trim = TRUE,
                          scientific = FALSE, digits = 3), "%")
  matrix(ends[which, , drop = FALSE], ncol = 2, dimnames = list(labels[which], percent))
}

#' @rdname integral_methods
#' @export
as.data.frame.lodiseq_integral <- function(x, row.names = NULL, optional = FALSE, ...) {
  check_integral(x, "x")
  table <- integral_table(x)
  table$output <- output_labels(table)
  table$n <- x$settings$n
  table$replicates <- x$settings$replicates
  table
}

#' @rdname integral_methods
#' @export
plot.lodiseq_integral <- function(x, outputs = NULL, main = NULL, ...) {
  check_integral(x, "x")
  table <- integral_table(x)
  labels <- output_labels(table)
  which <- if (is.null(outputs)) seq_len(min(4L, nrow(table))) else pick_outputs(outputs, labels, "outputs")
  if (!is.null(main) && !(is.character(main) && length(main) == 1L && !is.na(main))) {
    argument_error("main", main, "NULL or a title, one string")
  }
  convergence <- x$convergence
  old <- graphics::par(mfrow = c(length(which), 2), mar = c(4, 4, 2, 1),
                       oma = c(0, 0, if (is.null(main)) 0 else 2, 0))
  on.exit(graphics::par(old))
  tolerance <- x$settings$n_max
  # A guaranteed rule's run is one sequence, its error a bound.
  single <- !is.null(x$settings$rule) && !inherits(x$settings$rule, "lodiseq_replicated_rule")
  points_label <- if (single) "points" else "points per replicate"
  error_label <- if (is_guaranteed(x)) "error bound" else "half-width"
  for (i in which) {
    rows <- shown_convergence(convergence[convergence$output == table$output[i], ])
    named <- labels[i] != "estimate"
    graphics::plot(rows$n, rows$estimate, log = "x", type = "b", pch = 19, cex = 0.6,
                   ylim = range(rows$estimate, rows$lower, rows$upper, na.rm = TRUE),
                   xlab = points_label,
                   ylab = "estimate", main = if (named) labels[i] else "")
    graphics::segments(rows$n, rows$lower, rows$n, rows$upper, col = "grey40")
    half_width <- (rows$upper - rows$lower) / 2
    positive <- !is.na(half_width) & half_width > 0
    if (sum(positive) >= 2) {
      n <- rows$n[positive]
      width <- half_width[positive]
      fitted <- rate_points(width, rows$estimate[positive])
      slope <- NA
      target <- if (!is.null(tolerance)) tolerance_of(x$settings, table$estimate[i])
      graphics::plot(n, width, log = "xy", type = "b", pch = ifelse(fitted, 19, 1), cex = 0.6,
                     ylim = range(width, if (!is.null(target) && target > 0) target),
                     xlab = points_label,
                     ylab = if (is_guaranteed(x)) "error bound" else "interval half-width", main = "")
      if (sum(fitted) >= 2) {
        fit <- stats::coef(stats::lm(log(width[fitted]) ~ log(n[fitted])))
        slope <- fit[[2]]
        graphics::lines(n[fitted], exp(fit[1]) * n[fitted]^slope, col = "steelblue")
      }
      graphics::lines(n, width[1] * sqrt(n[1] / n), lty = 2, col = "grey50")
      legend <- c(if (!is.na(slope)) sprintf("fit: slope %.2f", slope), "n^-1/2")
      colours <- c(if (!is.na(slope)) "steelblue", "grey50")
      kinds <- c(if (!is.na(slope)) 1, 2)
      if (!is.null(target) && target > 0) {
        graphics::abline(h = target, col = "firebrick", lty = 3)
        legend <- c(legend, "tolerance")
        colours <- c(colours, "firebrick")
        kinds <- c(kinds, 3)
      }
      graphics::title(main = paste0(if (named) paste0(labels[i], ": "),
                                    if (is.na(slope)) error_label else
                                      sprintf("%s, slope %.2f in log-log", error_label, slope)))
      graphics::legend("bottomleft", legend, lty = kinds, col = colours, bty = "n", cex = 0.8)
    } else {
      graphics::plot.new()
    }
  }
  if (!is.null(main)) graphics::mtext(main, outer = TRUE, font = 2, line = 0.5)
  invisible(x)
}

# The widths a slope is fitted to: not those at the rounding level of the
# estimate, nor those of a floor the widths stay at to the end (after the
# first that reaches it), which say nothing of the rate; they are drawn
# hollow.
rate_points <- function(width, estimate) {
  floor <- min(width)
  at_floor <- width <= 1.05 * floor & seq_along(width) >= which(width <= 1.05 * floor)[1]
  last_above <- max(c(0, which(!at_floor)))
  plateau <- seq_along(width) > last_above + 1
  width > 1e-13 * abs(estimate) & !plateau
}

# The convergence a plot shows: from 16 points on (the intervals of the
# first few points, wide, would set the axis), or all of it when it has
# less.
shown_convergence <- function(rows) {
  later <- rows[rows$n >= 16, ]
  if (nrow(later) >= 2) later else rows
}

# Each output's estimate and interval ends, with at least `digits`
# significant digits and as many more as it takes to show the first two of
# its standard error: 12345.928 +- 1e-6 as 12345.9280001, not 12345.9.
shown_digits <- function(table, digits) {
  row_digits <- vapply(seq_len(nrow(table)), function(i) {
    se <- table$error[i]
    size <- max(abs(c(table$estimate[i], table$lower[i], table$upper[i])))
    if (!is.finite(se) || se <= 0 || !is.finite(size) || size == 0) return(as.integer(digits))
    as.integer(min(17, max(digits, floor(log10(size)) - floor(log10(se)) + 2)))
  }, 1L)
  # Trailing zeros kept: 1.00000000 says what 1 does not.
  shown <- function(column) {
    vapply(seq_len(nrow(table)), function(i) {
      value <- table[[column]][i]
      if (!is.finite(value) || value == 0) return(format(value))
      trimws(formatC(value, digits = row_digits[i], format = "fg", flag = "#"))
    }, "")
  }
  list(estimate = shown("estimate"), lower = shown("lower"), upper = shown("upper"),
       digits = row_digits)
}

# One row per output: its name ("" for a single unnamed one), estimate,
# standard error and interval.
integral_table <- function(x) {
  outputs <- x$settings$outputs
  if (is.null(outputs)) outputs <- ""
  ends <- matrix(x$conf_int, ncol = 2)
  # The error a printout shows: the standard error, or a guaranteed rule's
  # bound (the interval's half-width).
  error <- if (is_guaranteed(x)) (ends[, 2] - ends[, 1]) / 2 else unname(x$std_error)
  data.frame(output = outputs, estimate = unname(x$estimate), std_error = unname(x$std_error),
             lower = ends[, 1], upper = ends[, 2], error = error, stringsAsFactors = FALSE)
}

# A result whose error is a bound (a guaranteed rule's, or an estimand's
# from the integrals'), not a standard error.
is_guaranteed <- function(x) {
  rule <- x$settings$rule
  !is.null(x$settings$estimand) || (!is.null(rule) && !inherits(rule, "lodiseq_replicated_rule"))
}

output_labels <- function(table) ifelse(table$output == "", "estimate", table$output)

pick_outputs <- function(which, labels, name) {
  if (is.character(which) && all(which %in% labels)) return(match(which, labels))
  if (is.numeric(which) && all(which == trunc(which) & which >= 1 & which <= length(labels))) {
    return(as.integer(which))
  }
  argument_error(name, which, paste0("outputs by name (", paste0("\"", labels, "\"", collapse = ", "),
                                     ") or number (1 to ", length(labels), ")"))
}

# A result of qmc_integrate() (or its summary) as the methods need it: a
# hand-edited or damaged one is refused with the part that is wrong.
check_integral <- function(x, name, summary = FALSE) {
  number <- function(v) is.numeric(v) && length(v) == 1L
  numbers <- function(v, k) is.numeric(v) && length(v) == k && all(!is.na(v))
  settings <- if (is.list(x)) x$settings
  k <- if (is.list(settings) && is.character(settings$outputs)) length(settings$outputs) else 1L
  wrong <- if (!is.list(x)) "it is not a list"
    else if (!is.list(settings) || !all(c("dimension", "n", "replicates", "sequence", "scrambling",
                                          "seed", "normal", "outputs") %in% names(settings)))
      "its settings must be the list qmc_integrate() made"
    else if (!is.character(settings$outputs) || k < 1L) "its outputs must be names"
    else if (!numbers(x$estimate, k) || !(is.numeric(x$std_error) && length(x$std_error) == k &&
                                           (is_guaranteed(x) || all(!is.na(x$std_error)))))
      "its estimate and std_error must be numbers, one per output"
    else if (!is.numeric(x$conf_int) || length(x$conf_int) != 2L * k)
      "its conf_int must be two numbers per output"
    else if (!number(x$level)) "its level must be a number"
    else if (!summary && !is_guaranteed(x) && !(is.numeric(x$replicate_values) &&
                                                is.matrix(x$covariance) &&
                                                is.data.frame(x$convergence)))
      "its replicate_values, covariance and convergence must be as qmc_integrate() made them"
    else if (summary && (!is.numeric(x$replicates) || !is.data.frame(x$table)))
      "its replicates and table must be as summary() made them"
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

# The randomisation of a result's points, as its printouts name it: the
# scrambling, the direction numbers and any periodisation.
integral_scheme <- function(settings) {
  tent <- if (!is.null(settings$periodise) && settings$periodise != "none") settings$periodise
  order <- if (!is.null(settings$order) && settings$order > 1) paste("order", settings$order)
  paste(c(settings$scrambling, settings$directions, order, tent), collapse = ", ")
}
