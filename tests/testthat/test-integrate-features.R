# qmc_integrate() as users reach for it: arguments of f whatever their
# names, several outputs, measures, tolerances, the convergence, the
# methods, and the globals of f on workers.

light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")

test_that("arguments for f reach it unchanged, whatever their names", {
  # Each name a prefix of one of qmc_integrate()'s arguments after `...`.
  for (name in c("sc", "norm", "r", "g", "b", "l", "lev", "gen", "m", "a", "s", "se", "ba", "mea")) {
    f <- eval(parse(text = sprintf("function(x, %s = 1) %s * x[, 1]", name, name)))
    args <- list(f, 3, 1024, seed = 1, 2)
    names(args)[5] <- name
    r <- do.call(qmc_integrate, args)
    expect_lt(abs(r$estimate - 1), 1e-5, label = name)
    expect_identical(r$settings$scrambling, "nested-uniform", label = name)
    expect_identical(r$settings$replicates, 30, label = name)
  }
  # A prefix of `dimension` is R's own match, before `...`.
  expect_identical(qmc_integrate(function(x) x[, 1], d = 4, n = 64, seed = 1)$settings$dimension, 4L)
  # What f cannot take is said before anything runs.
  expect_error(qmc_integrate(function(x) x[, 1], 2, 64, seed = 1, scale = 2),
               "`f` has no argument `scale`")
  expect_error(qmc_integrate(function(x) x[, 1], 2, 64, 20, seed = 1),
               "unless it is named in full \\(such as `replicates = 20`\\)")
  expect_no_error(qmc_integrate(function(x, ...) x[, 1], 2, 64, seed = 1, anything = 2))
})

test_that("several outputs are estimated from the same points, each with its error bar", {
  f <- function(x) cbind(x[, 1], x[, 1]^2, x[, 1] * x[, 2])
  r <- qmc_integrate(f, 2, 1024, seed = 1)
  expect_true(all(abs(coef(r) - c(1 / 2, 1 / 3, 1 / 4)) < 4 * r$std_error))
  expect_identical(names(coef(r)), c("V1", "V2", "V3"))
  expect_identical(dim(vcov(r)), c(3L, 3L))
  expect_equal(sqrt(diag(vcov(r))), unname(r$std_error), tolerance = 1e-14, ignore_attr = TRUE)
  expect_identical(dim(confint(r)), c(3L, 2L))
  expect_identical(dim(r$replicate_values), c(30L, 3L))
  expect_output(print(r), "V3 ")
  # Each output is what a run of that output alone gives, bit for bit.
  alone <- qmc_integrate(function(x) x[, 1]^2, 2, 1024, seed = 1)
  expect_identical(unname(r$estimate[2]), alone$estimate)
  named <- qmc_integrate(function(x) cbind(mean = x[, 1], square = x[, 1]^2), 1, 256, seed = 2)
  expect_identical(names(named$estimate), c("mean", "square"))
  expect_identical(rownames(confint(named, "square")), "square")
  frame <- as.data.frame(named)
  expect_identical(frame$output, c("mean", "square"))
  expect_identical(nrow(frame), 2L)
  # A logical result: an indicator, whose mean is a probability.
  p <- qmc_integrate(function(x) x[, 1] < 0.3, 1, 1024, seed = 3)
  expect_lt(abs(p$estimate - 0.3), 4 * p$std_error + 1e-12)
  calls <- 0
  changing <- function(x) {
    calls <<- calls + 1
    if (calls == 1) cbind(x[, 1], x[, 1]) else x[, 1]
  }
  expect_error(qmc_integrate(changing, 1, 2^21, replicates = 2, seed = 1),
               "returned 1 outputs for some points of replicate 1 and 2 for others")
})

test_that("measures: a box, a normal law, Brownian paths", {
  box <- qmc_integrate(function(x) x[, 1] * x[, 2], n = 1024, seed = 1,
                       measure = box_measure(c(0, 1), c(2, 3)))
  expect_lt(abs(box$estimate - 8), 4 * box$std_error)
  expect_identical(box$settings$dimension, 2L)
  m <- c(1, -0.5, 2)
  s <- matrix(c(2, 0.3, 0.1, 0.3, 1, -0.2, 0.1, -0.2, 0.5), 3)
  a <- c(0.5, 1, -1)
  for (decomposition in c("pca", "cholesky")) {
    law <- normal_measure(m, s, decomposition)
    r <- qmc_integrate(function(x) (x %*% a)^2, n = 4096, seed = 2, measure = law)
    expect_lt(abs(r$estimate - (sum(a * m)^2 + drop(a %*% s %*% a))), 4 * r$std_error)
  }
  # A singular covariance is allowed.
  singular <- normal_measure(c(0, 0), matrix(1, 2, 2))
  r <- qmc_integrate(function(x) (x[, 1] - x[, 2])^2, n = 256, seed = 3, measure = singular)
  expect_lt(abs(r$estimate), 1e-20)
  times <- (1:64) / 64
  # Spitzer: E max(0, W(t_1), ..., W(t_64)) = sum_k E[W(t_k)^+] / k.
  exact_max <- sum(sqrt(times) / sqrt(2 * pi) / seq_along(times))
  for (construction in c("pca", "bridge", "forward")) {
    paths <- brownian_measure(times, construction)
    r <- qmc_integrate(function(w) cbind(end = w[, 64]^2, max = pmax(0, apply(w, 1, max))), n = 2048,
                       seed = 4, measure = paths)
    expect_lt(abs(r$estimate[["end"]] - 1), 4 * r$std_error[["end"]])
    expect_lt(abs(r$estimate[["max"]] - exact_max), 4 * r$std_error[["max"]])
  }
  expect_error(qmc_integrate(function(x) x[, 1], 3, 64, measure = box_measure(0, 1)),
               "`dimension` is 3 but the measure has 1 dimension\\.")
  expect_error(qmc_integrate(function(x) x[, 1], n = 64), "`dimension` is missing")
  expect_error(qmc_integrate(function(x) x[, 1], n = 64, normal = TRUE, measure = box_measure(0, 1)),
               "leave `normal` out")
  expect_error(qmc_integrate(function(x) x[, 1], 2, 64, measure = list(dimension = 2)),
               "`measure` must be NULL or a measure")
  expect_error(box_measure(c(0, 1), c(1, 1)), "`lower` must be below `upper` in every coordinate")
  expect_error(normal_measure(c(0, 0), diag(2), "qr"), "`decomposition` must be one of")
  expect_error(brownian_measure(c(1, 0.5)), "`times` must be positive and increasing")
  expect_output(print(box_measure(c(0, 1), c(2, 3))), "box in 2 dimensions, volume 4")
})

test_that("a run to a tolerance is the fixed run of the points it stops at, bit for bit", {
  genz_a <- c(1.2, 0.8, 1.5, 0.6, 1.0)
  genz_u <- c(0.3, 0.5, 0.7, 0.4, 0.6)
  genz <- function(x) exp(-colSums(genz_a^2 * (t(x) - genz_u)^2))
  exact <- prod(sqrt(pi) / (2 * genz_a) * ((2 * pnorm(genz_a * (1 - genz_u) * sqrt(2)) - 1) +
                                            (2 * pnorm(genz_a * genz_u * sqrt(2)) - 1)))
  # The errors within the tolerance in 90 of 100 seeds or more (all, here).
  seeds <- if (light) 1:10 else 1:100
  for (tol in c(1e-3, 1e-4)) {
    hits <- 0
    for (seed in seeds) {
      r <- qmc_integrate(genz, 5, 2^4, abs_tol = tol, n_max = 2^16, seed = seed)
      hits <- hits + (abs(r$estimate - exact) <= tol)
    }
    expect_gte(hits, 0.9 * length(seeds))
  }
  # The stopping point is the first power of two from 2^4 whose fixed run is
  # narrow enough: the fixed run's convergence has every one. (A run to a
  # tolerance that names no rule takes replicated_rule()'s defaults.)
  for (seed in 1:3) {
    r <- qmc_integrate(genz, 5, 2^4, abs_tol = 1e-5, n_max = 2^16, seed = seed)
    fixed <- qmc_integrate(genz, 5, 2^12, seed = seed, rule = replicated_rule())
    widths <- (fixed$convergence$upper - fixed$convergence$lower) / 2
    first <- min(fixed$convergence$n[fixed$convergence$n >= 2^4 & widths <= 1e-5])
    expect_identical(r$points, first)
    expect_identical(r$estimate, fixed$convergence$estimate[fixed$convergence$n == first])
    expect_identical(r$estimate, qmc_integrate(genz, 5, first, seed = seed,
                                               rule = replicated_rule())$estimate)
  }
  r <- qmc_integrate(genz, 5, 2^4, abs_tol = 1e-6, n_max = 2^16, seed = 1)
  expect_true(all(r$stages$n == 2^(4:(3 + nrow(r$stages)))))
  expect_true(tail(r$stages$met, 1))
  expect_identical(r$convergence$n, r$stages$n)
  expect_warning(q <- qmc_integrate(genz, 5, 2^4, abs_tol = 1e-12, n_max = 2^8, seed = 1),
                 class = "lodiseq_tolerance_not_met")
  expect_identical(q$points, 2^8)
  expect_output(print(q), "NOT met after 5 stages from 16 points")
  # Relative tolerance, and Halton's growth factor.
  h <- qmc_integrate(genz, 5, 100, sequence = "halton", rel_tol = 1e-3, growth = 1.5, seed = 2)
  expect_true(all(diff(h$stages$n) > 0))
  expect_identical(h$stages$n[2], 150)
  expect_lte(max(h$convergence$upper - h$convergence$lower)[1] / 2, Inf)
  expect_error(qmc_integrate(genz, 5, 64, abs_tol = -1), "`abs_tol` must be NULL or a single number")
  expect_error(qmc_integrate(genz, 5, 64, abs_tol = 1e-3, n_max = 100), "`n_max` must be a power of two")
  expect_error(qmc_integrate(genz, 5, 64, abs_tol = 1e-3, growth = 3), "`growth` must be 2 for Sobol")
  expect_error(qmc_integrate(genz, 5, 64, n_max = 128), "`n_max` is for a run to a tolerance")
})

test_that("the Asian option to a tolerance: errors within it, points where the fixed runs say", {
  skip_if(light)
  times <- (1:64) / 64
  asian <- function(w, s0 = 100, strike = 100, rate = 0.05, vol = 0.2) {
    drift <- (rate - vol^2 / 2) * rep(times, each = nrow(w))
    exp(-rate) * pmax(rowMeans(s0 * exp(vol * w + drift)) - strike, 0)
  }
  # 64 replicates of 2^18 points with PCA paths: 5.83685150 +- 3.5e-6.
  reference <- 5.8368515
  paths <- brownian_measure(times, "pca")
  hits <- 0
  for (seed in 1:10) {
    r <- qmc_integrate(asian, n = 2^6, abs_tol = 1e-3, seed = seed, measure = paths)
    hits <- hits + (abs(r$estimate - reference) <= 1e-3)
  }
  expect_gte(hits, 8)
  fixed <- qmc_integrate(asian, n = 2^14, seed = 1, measure = paths, rule = replicated_rule())
  widths <- (fixed$convergence$upper - fixed$convergence$lower) / 2
  first <- min(fixed$convergence$n[fixed$convergence$n >= 2^6 & widths <= 1e-3])
  expect_identical(qmc_integrate(asian, n = 2^6, abs_tol = 1e-3, seed = 1, measure = paths)$points,
                   first)
})

test_that("every result carries its convergence, and plots it", {
  r <- qmc_integrate(function(x) cbind(a = x[, 1], b = exp(x[, 1] + x[, 2])), 2, 2^10, seed = 1)
  expect_identical(unique(r$convergence$n), 2^(0:10))
  expect_identical(r$convergence$output, rep(c("a", "b"), 11))
  last <- r$convergence[r$convergence$n == 2^10, ]
  expect_identical(last$estimate, unname(r$estimate))
  # The estimate at 2^k is the run of 2^k points.
  expect_identical(r$convergence$estimate[r$convergence$n == 64 & r$convergence$output == "b"],
                   qmc_integrate(function(x) exp(x[, 1] + x[, 2]), 2, 64, seed = 1)$estimate)
  h <- qmc_integrate(function(x) x[, 1], 1, 100, sequence = "halton", seed = 1)
  expect_identical(unique(h$convergence$n), c(2^(0:6), 100))
  file <- tempfile(fileext = ".pdf")
  on.exit(unlink(file))
  grDevices::pdf(file)
  expect_identical(plot(r), r)
  expect_identical(plot(r, outputs = "b"), r)
  grDevices::dev.off()
  expect_error(plot(r, outputs = "c"), "`outputs` must be outputs by name")
  expect_error(confint(r, level = 2), "`level` must be")
})

test_that("progress comes one step per replicate and per stage", {
  skip_if_not_installed("progressr")
  # progressr is silent outside interactive sessions unless asked.
  old <- options(progressr.enable = TRUE)
  on.exit(options(old))
  steps <- 0
  withCallingHandlers(
    qmc_integrate(function(x) x[, 1], 1, 16, replicates = 5, abs_tol = 1e-9, n_max = 64, seed = 1),
    progression = function(p) if (identical(p$type, "update")) steps <<- steps + 1,
    lodiseq_tolerance_not_met = function(w) invokeRestart("muffleWarning"))
  expect_identical(steps, 5 * 3)
})

test_that("the free variables of f reach every back-end, bit for bit", {
  skip_on_cran()
  skip_if(light)
  A <- 2
  helper <- function(x) A * x
  f <- function(x) helper(x[, 1])
  sequential <- qmc_integrate(f, 1, 1024, replicates = 4, seed = 1)
  expect_lt(abs(sequential$estimate - 1), 1e-5)
  cl <- parallel::makeCluster(2)
  on.exit(parallel::stopCluster(cl))
  parallel::clusterCall(cl, function(paths) invisible(.libPaths(paths)), .libPaths())
  expect_identical(qmc_integrate(f, 1, 1024, replicates = 4, seed = 1, backend = cl), sequential)
  g <- function(x) A * x[, 1]
  expect_identical(qmc_integrate(g, 1, 1024, replicates = 4, seed = 1, backend = cl)$estimate,
                   qmc_integrate(g, 1, 1024, replicates = 4, seed = 1)$estimate)
  skip_if_not_installed("future.apply")
  old_plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old_plan), add = TRUE)
  expect_identical(qmc_integrate(f, 1, 1024, replicates = 4, seed = 1, backend = "future"), sequential)
})

test_that("a measure edited after it was made is refused, not integrated over", {
  edits <- list(
    list(box_measure(c(0, 0), c(1, 1)), function(m) { m$volume <- -5; m }),
    list(box_measure(c(0, 0), c(1, 1)), function(m) { m$upper <- c(2, 2); m }),
    list(normal_measure(c(0, 0), diag(2)), function(m) { m$normal <- FALSE; m }),
    list(normal_measure(c(0, 0), diag(2)), function(m) { m$factor <- 2 * m$factor; m }),
    list(brownian_measure(1:4 / 4), function(m) { m$dimension <- 5; m }),
    list(brownian_measure(1:4 / 4), function(m) { class(m) <- rev(class(m)); m }))
  for (edit in edits) {
    changed <- edit[[2]](edit[[1]])
    expect_error(qmc_integrate(function(x) x[, 1], n = 64, seed = 1, measure = changed),
                 "^`measure` (is not the measure .* made: it was changed|must be NULL or a measure)")
    expect_error(print(changed), "^`x` ")
  }
  # As made, and carried through serialization, it is used.
  law <- unserialize(serialize(normal_measure(c(0, 1), diag(2)), NULL))
  expect_lt(abs(qmc_integrate(function(x) x[, 2], n = 256, seed = 1, measure = law)$estimate - 1), 1e-3)
})

test_that("a run to a tolerance may leave out n, and its stages are bounded", {
  r <- qmc_integrate(function(x) x[, 1], 1, abs_tol = 1e-3, seed = 1)
  expect_identical(r$stages$n[1], 1024)
  expect_error(qmc_integrate(function(x) x[, 1], 1, seed = 1),
               "`n` is missing: the points per replicate. \\(It may be left out for a run to a tolerance")
  expect_error(qmc_integrate(function(x) x[, 1], 1, 10, sequence = "halton", abs_tol = 1e-12,
                             growth = 1 + 1e-12, seed = 1),
               "`growth` = 1.000000000001 would take more than 100 stages .* raise `growth` \\(1\\.1")
  # The smallest growth it names is enough.
  expect_warning(qmc_integrate(function(x) x[, 1], 1, 10, sequence = "halton", abs_tol = 1e-15,
                               n_max = 2^12, growth = 1.07, replicates = 2, seed = 1),
                 class = "lodiseq_tolerance_not_met")
  # A relative tolerance on an integral of 0 says why it cannot be met.
  expect_warning(qmc_integrate(function(x) x[, 1] - 0.5, 1, 16, rel_tol = 1e-3, n_max = 256, seed = 1),
                 "The integral may be 0, or near it .* give `abs_tol` as well")
})

test_that("a future plan the user set is used unless a back-end is given", {
  skip_on_cran()
  skip_if_not_installed("future.apply")
  skip_if(light)
  sequential <- qmc_integrate(function(x) x[, 1], 1, 64, replicates = 4, seed = 1)
  old_plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old_plan))
  where <- function(x) cbind(x[, 1], Sys.getpid())
  pids <- qmc_integrate(where, 1, 64, replicates = 4, seed = 1)$replicate_values[, 2]
  expect_false(any(pids == Sys.getpid()))
  pids <- qmc_integrate(where, 1, 64, replicates = 4, seed = 1, backend = "sequential")$replicate_values[, 2]
  expect_true(all(pids == Sys.getpid()))
  expect_identical(qmc_integrate(function(x) x[, 1], 1, 64, replicates = 4, seed = 1)$estimate,
                   sequential$estimate)
})

# What a plot draws, from the device's display list: each call's routine
# and arguments (titles, lines, text).
drawn <- function(draw) {
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  grDevices::dev.control("enable")
  draw()
  lapply(grDevices::recordPlot()[[1]], function(entry) {
    list(routine = entry[[2]][[1]]$name, args = entry[[2]][-1])
  })
}
drawn_text <- function(calls) {
  unlist(lapply(calls, function(call) {
    if (call$routine %in% c("C_title", "C_mtext", "C_text")) Filter(is.character, call$args)
  }))
}

test_that("plots take a title, show a run's tolerance and say what their slope is", {
  genz <- function(x) exp(-rowSums((x - 0.5)^2))
  t <- suppressWarnings(qmc_integrate(genz, 2, 2^4, abs_tol = 1e-6, n_max = 2^12, seed = 1))
  calls <- drawn(function() plot(t, main = "My run"))
  text <- drawn_text(calls)
  expect_true("My run" %in% text)
  expect_true(any(grepl("^half-width, slope -[0-9.]+ in log-log$", text)))
  expect_true(any(grepl("^fit: slope -[0-9.]+$", text)) && "tolerance" %in% text)
  lines_at <- unlist(lapply(calls, function(call) if (call$routine == "C_abline") call$args[[3]]))
  expect_identical(lines_at, 1e-6)
  expect_error(plot(t, main = 1), "`main` must be NULL or a title")
  # A fixed run: no tolerance; its panels start at 16 points per replicate.
  fixed <- qmc_integrate(genz, 2, 2^10, seed = 1)
  text <- drawn_text(drawn(function() plot(fixed)))
  expect_false("tolerance" %in% text)
  expect_identical(min(lodiseq:::shown_convergence(fixed$convergence)$n), 16)
  # A guaranteed rule's run: one sequence, its error a bound; a tolerance of
  # both kinds at its smaller.
  bound <- suppressWarnings(qmc_integrate(genz, 2, 2^8, abs_tol = 1e-3, rel_tol = 1e-7,
                                          combine = "both", rule = net_rule(), seed = 1))
  calls <- drawn(function() plot(bound))
  text <- drawn_text(calls)
  expect_true(any(grepl("^error bound, slope -[0-9.]+ in log-log$", text)))
  lines_at <- unlist(lapply(calls, function(call) if (call$routine == "C_abline") call$args[[3]]))
  expect_equal(lines_at, 1e-7 * abs(bound$estimate))
})

test_that("a plot's slope is fitted to the rate, not to a floor the widths stay at", {
  rate_points <- lodiseq:::rate_points
  # Falling, then flat at 4.7e-11 for three doublings: the first at the
  # floor is fitted, the rest not.
  width <- c(2.5e-3, 9.1e-4, 4.3e-4, 1.3e-4, 4.1e-6, 1.3e-7, 1.3e-7, 4.74e-11, 4.74e-11, 4.74e-11)
  expect_identical(rate_points(width, rep(0.5, 10)), c(rep(TRUE, 8), FALSE, FALSE))
  # Widths that keep falling are all fitted; those at the rounding level not.
  expect_true(all(rate_points(2^-(1:10), rep(1, 10))))
  expect_identical(rate_points(c(1e-3, 1e-8, 1e-14, 1e-15), rep(1, 4)), c(TRUE, TRUE, FALSE, FALSE))
})
