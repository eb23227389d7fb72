# Every exported function, fed hostile values in every argument, either
# works or stops with an error that names the argument; none of them may
# reach the library with something it cannot take.

hostile_values <- list(
  NULL, NA, NA_integer_, NA_real_, NA_character_, NaN, Inf, -Inf, 0, -1, -1L, 0.5,
  -2147483649, -2147483648, 2147483647, 2147483648, 2^53, 1e308, -1e308,
  .Machine$double.xmin, 3L, 1e5, "1", "owen", "", TRUE, FALSE, 1i, as.raw(1), list(1),
  list(), function() 1, new.env(), factor("a"), as.Date("2026-12-22"), matrix(1:4, 2),
  1:3, c(1, NA), numeric(0), character(0), integer(0), quote(x), structure(2, class = "foo"),
  rep(1, 1e5))

# Under valgrind (LODISEQ_LIGHT=true) every third value and a sixth of the
# random damages are enough to cover the native paths, at a fraction of the time.
light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")
if (light) hostile_values <- hostile_values[seq(1, length(hostile_values), by = 3)]
# How each value shows in a failure's message, made once.
hostile_labels <- vapply(hostile_values, function(v) substr(paste(deparse(v), collapse = " "), 1, 60), "")

# Each exported function and method with its valid arguments, and a check
# of a successful result.
is_points <- function(d) function(r) is.matrix(r) && is.double(r) && ncol(r) == d
is_finite_points <- function(r) is.matrix(r) && is.double(r) && all(is.finite(r))
is_generator <- function(r) inherits(r, "lodiseq_generator")
is_integral <- function(r) inherits(r, "lodiseq_integral")
an_integral <- qmc_integrate(function(x) x[, 1], 2, 16, replicates = 2, seed = 1)
calls <- list(
  sobol_generator = list(args = list(dimension = 3, scrambling = "nested-uniform", seed = 1,
                                     directions = "joe-kuo-2003", order = 2),
                         ok = function(r) inherits(r, "lodiseq_sobol")),
  halton_generator = list(args = list(dimension = 3, scrambling = "none", seed = NULL),
                          ok = function(r) inherits(r, "lodiseq_halton")),
  lattice_generator = list(args = list(dimension = 3, shift = "random", seed = 1, periodise = "tent"),
                           ok = function(r) inherits(r, "lodiseq_lattice")),
  qmc_draw = list(args = list(generator = quote(sobol_generator(3)), n = 2, normal = FALSE),
                  ok = is_points(3)),
  qmc_skip = list(args = list(generator = quote(halton_generator(3)), n = 2), ok = is_generator),
  qmc_reset = list(args = list(generator = quote(sobol_generator(2))), ok = is_generator),
  qmc_position = list(args = list(generator = quote(sobol_generator(2))),
                      ok = function(r) is.double(r) && length(r) == 1),
  qmc_clone = list(args = list(generator = quote(halton_generator(2))), ok = is_generator),
  sobol_points = list(args = list(n = 2, dimension = 3, scrambling = "owen", seed = 5,
                                  normal = FALSE, directions = "joe-kuo-2008"),
                      ok = is_finite_points),
  halton_points = list(args = list(n = 2, dimension = 3, scrambling = "digit-permutation",
                                   seed = 2, normal = FALSE),
                       ok = is_finite_points),
  lattice_points = list(args = list(n = 2, dimension = 3, shift = "random", seed = 2, normal = FALSE,
                                    periodise = "none"),
                        ok = is_finite_points),
  qmc_split = list(args = list(generator = quote(sobol_generator(2)), blocks = 2, size = 4),
                   ok = function(r) is.list(r) && all(vapply(r, is_generator, TRUE))),
  qmc_scrambles = list(args = list(generator = quote(halton_generator(2, "digit-permutation", 1)),
                                   count = 3),
                       ok = function(r) is.list(r) && all(vapply(r, is_generator, TRUE))),
  qmc_discrepancy = list(args = list(x = quote(sobol_points(16, 2)), method = "WD"),
                         ok = function(r) is.double(r) && length(r) == 1 && is.finite(r)),
  qmc_scale = list(args = list(x = quote(sobol_points(4, 2)), lower = 0, upper = 2),
                   ok = is_finite_points),
  qmc_unscale = list(args = list(x = quote(sobol_points(4, 2)), lower = 0, upper = 2),
                     ok = is_finite_points),
  qmc_mvnorm = list(args = list(generator = quote(sobol_generator(2, "owen", seed = 1)), n = 4,
                                mean = c(0, 1), sigma = diag(2)),
                    ok = is_finite_points),
  qmc_brownian = list(args = list(generator = quote(sobol_generator(3, "owen", seed = 1)), n = 4,
                                  times = c(1, 2, 4), method = "pca"),
                      ok = is_finite_points),
  brownian_matrix = list(args = list(times = c(0.5, 1), method = "forward"), ok = is_finite_points),
  qmc_integrate = list(args = list(f = function(x) x[, 1], dimension = 2, n = 16, replicates = 2,
                                   sequence = "sobol", scrambling = "owen", seed = 1,
                                   normal = FALSE, level = 0.9, backend = NULL),
                       ok = is_integral),
  lodiseq_version = list(args = list(), ok = function(r) is.character(r) && length(r) == 1),
  format.lodiseq_sobol = list(args = list(x = quote(sobol_generator(2))), ok = is.character),
  format.lodiseq_halton = list(args = list(x = quote(halton_generator(2))), ok = is.character),
  format.lodiseq_lattice = list(args = list(x = quote(lattice_generator(2, "random", 1))),
                                ok = is.character),
  print.lodiseq_generator = list(args = list(x = quote(sobol_generator(2))), ok = is_generator),
  format.lodiseq_integral = list(args = list(x = an_integral, digits = 4), ok = is.character),
  print.lodiseq_integral = list(args = list(x = an_integral), ok = is_integral),
  summary.lodiseq_integral = list(args = list(object = an_integral),
                                  ok = function(r) inherits(r, "summary.lodiseq_integral")))

# A valid request for more work than a test should do (billions of points,
# millions of replicates) is left out: it is not an argument error.
too_much <- function(name, arg, value) {
  big <- is.numeric(value) && length(value) == 1 && isTRUE(value > 1e4) && isTRUE(value <= 2147483647)
  big && arg %in% c("n", "count", "blocks", "size", "replicates")
}

test_that("hostile values in any argument give a clear error or a valid result", {
  for (name in names(calls)) {
    f <- get(name, envir = asNamespace("lodiseq"))
    call_def <- calls[[name]]
    for (arg in names(call_def$args)) {
      for (v in seq_along(hostile_values)) {
        value <- hostile_values[[v]]
        if (too_much(name, arg, value)) next
        args <- lapply(call_def$args, eval)
        args[arg] <- list(value)
        result <- tryCatch(suppressWarnings(utils::capture.output(r <- do.call(f, args, quote = TRUE))),
                           error = identity)
        if (!inherits(result, "error")) result <- r
        where <- paste0(name, "(", arg, " = ", hostile_labels[v], ")")
        if (inherits(result, "error")) {
          # A scrambling that means "none" makes the valid seed the error; a
          # bound can be out of order with the other one.
          named <- switch(arg, scrambling = "`(scrambling|seed)`", lower = , upper = "`(lower|upper)`",
                          paste0("`", arg, "`"))
          expect_match(conditionMessage(result), named, info = where)
        } else {
          expect_true(call_def$ok(result), info = where)
        }
      }
    }
  }
})

test_that("randomly damaged generators are refused or still give valid results", {
  set.seed(20261222)
  fields <- list(sobol = c("dimension", "scrambling", "seed", "direction_set", "directions",
                           "start", "state", "order"),
                 halton = c("dimension", "state"),
                 lattice = c("dimension", "shift", "periodise", "seed", "key", "replicate", "state"))
  # Each action with what a generator that passed the checks must give (a
  # Halton generator given another dimension is a valid one of that size).
  is_generator <- function(r) inherits(r, "lodiseq_generator") && length(format(r)) >= 6
  actions <- list(
    list(f = function(g) suppressWarnings(qmc_draw(g, 3)),
         ok = function(r) is.matrix(r) && identical(nrow(r), 3L) && all(r >= 0 & r < 1)),
    # Finite, but for the origin of an unscrambled sequence (-Inf).
    list(f = function(g) suppressWarnings(qmc_draw(g, 2, normal = TRUE)),
         ok = function(r) is.matrix(r) && identical(nrow(r), 2L) && all(is.finite(r) | r == -Inf)),
    list(f = function(g) qmc_skip(g, 3), ok = is_generator),
    list(f = qmc_reset, ok = is_generator),
    list(f = qmc_clone, ok = is_generator),
    list(f = qmc_position, ok = function(r) is.double(r) && length(r) == 1 && r >= 1 && r == trunc(r)),
    list(f = format, ok = function(r) is.character(r) && length(r) %in% 6:8))
  for (i in seq_len(if (light) 50 else 300)) {
    kind <- sample(names(fields), 1)
    mode <- sample(0:3, 1)
    # A lattice: plain, shifted, or shifted and folded by the tent (whose
    # unshifted index 1 would be 1, outside the draws' checks).
    # A Sobol generator of 3.0.0's modes, or a nested-scrambled one of order 2.
    g <- switch(kind, sobol = if (mode == 3 && i %% 2 == 0) sobol_generator(4, 6, i, order = 2) else
                  sobol_generator(4, mode, seed = if (mode) i), halton = halton_generator(4),
                lattice = if (mode == 0) lattice_generator(4) else
                  lattice_generator(4, "random", seed = i, periodise = if (mode > 1) "tent" else "none"))
    qmc_draw(g, sample(c(0, 1, 2, 4), 1))
    field <- sample(fields[[kind]], 1)
    value <- if (runif(1) < 0.5) sample(hostile_values, 1)[[1]] else {
      # A plausible value of the wrong shape or range.
      old <- get(field, g)
      tryCatch(switch(sample(4, 1), old[-1], c(old, old), -old, old * 2^31),
               error = function(e) NA)
    }
    if (is.null(value)) rm(list = field, envir = g) else assign(field, value, envir = g)
    action <- sample(actions, 1)[[1]]
    result <- tryCatch(action$f(g), error = identity)
    if (inherits(result, "error")) {
      expect_match(conditionMessage(result), "^`(generator|x)` (is damaged|must be)",
                   info = paste(kind, field))
    } else {
      expect_true(action$ok(result), info = paste(kind, field))
    }
  }
})

test_that("the methods refuse a damaged generator too", {
  g <- sobol_generator(2)
  g$directions <- 1:3
  expect_error(format(g), "`x` is damaged")
  expect_error(print(g), "`x` is damaged")
})
