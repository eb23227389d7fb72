# Stopping rules: the replicated rule's shorthand, the guaranteed rules'
# bounds and cone check, outputs stopping each on its own, estimands,
# control variates and runs carried on.

# Under valgrind (LODISEQ_LIGHT=true), fewer seeds.
light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")
seeds <- function(n) seq_len(if (light) max(2, n %/% 5) else n)

# Smooth integrands with known integrals. The product peak's factors
# 1 / (a^-2 + (x - 1/2)^2) have integral 2 a atan(a / 2) over [0, 1].
smooth_cases <- list(
  list(name = "exponential", d = 3, value = 1,
       f = function(x) exp(rowSums(x)) / (exp(1) - 1)^3),
  list(name = "product peak", d = 4, value = 1,
       f = function(x) apply(1 / (1 + (x - 0.5)^2), 1, prod) / (2 * atan(0.5))^4),
  list(name = "cosine", d = 2, value = 2 - 2 * cos(1),
       f = function(x) cos(x[, 1] + x[, 2] - 1))
)

test_that("the rules' arguments are checked, each error naming its argument", {
  cases <- list(
    list(quote(replicated_rule(1)), "replicates"),
    list(quote(replicated_rule(8, level = 1.5)), "level"),
    list(quote(replicated_rule(8, n_min = 0)), "n_min"),
    list(quote(replicated_rule(8, confirm = 0)), "confirm"),
    list(quote(net_rule(r = 0)), "`r`"),
    list(quote(net_rule(fudge = 2)), "fudge"),
    list(quote(net_rule(fudge = function(m) -1)), "fudge"),
    list(quote(lattice_rule(l_star = -1)), "l_star"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, rule = "net")), "rule"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, rule = net_rule(), sequence = "halton")),
         "Sobol points"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, rule = net_rule(), scrambling = "owen")),
         "scrambled by \"owen\""),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, rule = lattice_rule())), "lattice"),
    list(quote(qmc_integrate(function(x) cbind(a = x[, 1], b = x[, 1]), 1, 16,
                             estimand = function(mu) mu[1], bound = 3)), "bound"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, bound = function(l, u) list(l, u))),
         "estimand"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, control = "c")), "control_mean"),
    list(quote(qmc_integrate(function(x) x[, 1], 1, 16, control_mean = 1)), "control"),
    list(quote(qmc_integrate(function(x) cbind(a = x[, 1], b = x[, 1]), 1, 16, control = "z",
                             control_mean = 0.5)), "does not return"),
    list(quote(qmc_integrate(function(x) cbind(a = x[, 1], b = x[, 1]), 1, 16,
                             control = c("a", "b"), control_mean = c(0.5, 0.5))), "every output")
  )
  for (case in cases) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, info = deparse(case[[1]]))
  }
})

test_that("replicates = R is the replicated rule of R replicates, bit for bit", {
  f <- function(x) exp(rowSums(x))
  for (tol in list(NULL, 1e-4)) {
    short <- qmc_integrate(f, 3, 64, replicates = 8, seed = 5, abs_tol = tol)
    long <- qmc_integrate(f, 3, 64, rule = replicated_rule(8), seed = 5, abs_tol = tol)
    expect_identical(short$estimate, long$estimate)
    expect_identical(short$replicate_values, long$replicate_values)
    expect_identical(short$points, long$points)
  }
  expect_output(print(replicated_rule(16, n_min = 512, confirm = 2)), "replicated_rule")
})

test_that("the guaranteed rules meet their tolerance on smooth integrands, within their bound", {
  rules <- list(net = list(rule = net_rule(), args = list()),
                lattice = list(rule = lattice_rule(), args = list(sequence = "lattice",
                                                                 periodise = "tent")))
  for (case in smooth_cases) {
    for (kind in names(rules)) {
      for (seed in seeds(5)) {
        result <- do.call(qmc_integrate, c(list(case$f, case$d, 256, abs_tol = 1e-5,
                                                rule = rules[[kind]]$rule, seed = seed),
                                           rules[[kind]]$args))
        info <- paste(case$name, kind, seed)
        expect_false(result$cone_violated, info = info)
        expect_lte(abs(result$estimate - case$value), 1e-5)
        expect_lte(abs(result$estimate - case$value), result$error_bound)
        expect_lte(result$error_bound, 1e-5)
        expect_true(all(diff(result$stages$n) > 0), info = info)
      }
    }
  }
})

test_that("the guaranteed estimate is the mean of the first replicate's points, bit for bit", {
  f <- function(x) exp(rowSums(x))
  for (scrambling in c("lms", "nested-uniform")) {
    guaranteed <- qmc_integrate(f, 2, 1024, rule = net_rule(), scrambling = scrambling, seed = 9)
    replicated <- qmc_integrate(f, 2, 1024, replicates = 2, scrambling = scrambling, seed = 9)
    expect_identical(guaranteed$estimate, replicated$replicate_values[1])
    expect_false(guaranteed$cone_checked)
    expect_match(paste(format(guaranteed), collapse = "\n"),
                 "too few points to check its cone (2,048 needed), the bound is unchecked",
                 fixed = TRUE)
  }
})

test_that("a narrow ridge is flagged or costs more points: its bound is never silently wrong", {
  ridge <- function(c) function(x) exp(-((x[, 1] - c) / 1e-3)^2) / (sqrt(pi) * 1e-3)
  smooth <- qmc_integrate(smooth_cases[[1]]$f, 2, 256, abs_tol = 1e-3, rule = net_rule(),
                          seed = 1)
  flagged <- 0
  for (seed in seeds(12)) {
    set.seed(seed)
    c <- stats::runif(1, 0.2, 0.8)
    # The ridge's integral over [0, 1]: all of its mass, to far below the
    # tolerance.
    value <- (stats::pnorm((1 - c) * sqrt(2) / 1e-3) - stats::pnorm(-c * sqrt(2) / 1e-3))
    warned <- FALSE
    result <- withCallingHandlers(
      qmc_integrate(ridge(c), 2, 256, abs_tol = 1e-3, n_max = 2^18, rule = net_rule(),
                    seed = seed),
      lodiseq_cone_violated = function(w) {
        warned <<- TRUE
        invokeRestart("muffleWarning")
      },
      lodiseq_tolerance_not_met = function(w) invokeRestart("muffleWarning"))
    expect_identical(result$cone_violated, warned)
    flagged <- flagged + warned
    if (!warned) {
      expect_gt(result$points, smooth$points)
      expect_lte(abs(result$estimate - value), result$error_bound)
    }
  }
  expect_gt(flagged, 0)
})

test_that("the cone warning is classed, said once, and recorded in the result and its printout", {
  jump <- function(x) as.double(x[, 1] + x[, 2] > 0.9)
  expect_warning(result <- qmc_integrate(jump, 2, 2^12, rule = net_rule(), seed = 3),
                 class = "lodiseq_cone_violated")
  expect_true(result$cone_violated)
  expect_match(paste(format(result), collapse = "\n"), "left its cone, the bound is an estimate")
  warnings <- 0
  withCallingHandlers(
    qmc_integrate(jump, 2, 256, abs_tol = 1e-6, n_max = 2^14, rule = net_rule(), seed = 3),
    lodiseq_cone_violated = function(w) {
      warnings <<- warnings + 1
      invokeRestart("muffleWarning")
    },
    lodiseq_tolerance_not_met = function(w) invokeRestart("muffleWarning"))
  expect_identical(warnings, 1)
})

test_that("a guaranteed result prints its bound, its rule and its tolerance", {
  f <- smooth_cases[[1]]$f
  result <- qmc_integrate(f, 3, 256, abs_tol = 1e-5, rule = net_rule(), seed = 1)
  text <- paste(format(result), collapse = "\n")
  expect_match(text, "Randomised QMC estimate: [0-9.]+ \\(error bound [0-9.e-]+\\)")
  expect_match(text, "interval from the error bound: \\[")
  expect_match(text, "one sequence of [0-9,]+ Sobol points \\(lms, joe-kuo-2003\\) in 3 dimensions")
  expect_match(text, "rule: net_rule(r = 4, l_star = 6)", fixed = TRUE)
  expect_match(text, "to a tolerance (absolute 1e-05, relative 0): met after", fixed = TRUE)
  expect_error(vcov(result), "bound")
  expect_identical(unname(confint(result)[1, ]), unname(result$conf_int))
  two <- qmc_integrate(function(x) cbind(a = exp(x[, 1]), b = x[, 1]^2), 1, 256,
                       rule = lattice_rule(), sequence = "lattice", periodise = "tent", seed = 1)
  expect_match(paste(format(two), collapse = "\n"),
               "Randomised QMC estimates of 2 outputs, with intervals from their error bounds")
})

test_that("under a guaranteed rule each output stops on its own and keeps its estimate", {
  f <- function(x) cbind(easy = x[, 1], hard = exp(5 * x[, 1] * x[, 2]))
  result <- qmc_integrate(f, 2, 64, abs_tol = 1e-4, rule = net_rule(), seed = 2)
  conv <- result$convergence
  easy <- conv[conv$output == "easy", ]
  # The easy output met its tolerance first; its estimate is the one of
  # the latest stage that met it, within the tolerance at the end.
  expect_lt(result$error_bound[["easy"]], 1e-4)
  expect_lte(result$error_bound[["hard"]], 1e-4)
  expect_true(result$estimate[["easy"]] %in% easy$estimate)
  # The run stopped when the hard one met it, not before.
  alone <- qmc_integrate(function(x) exp(5 * x[, 1] * x[, 2]), 2, 64, abs_tol = 1e-4,
                         rule = net_rule(), seed = 2)
  expect_identical(result$points, alone$points)
  expect_identical(unname(result$estimate[["hard"]]), alone$estimate)
})

test_that("an estimand's interval comes from the integrals' and its tolerance is met", {
  # A posterior mean: theta uniform on [0, 1], likelihood a normal bump.
  g <- function(x) {
    likelihood <- exp(-0.5 * ((x[, 1] - 0.3) / 0.1)^2)
    cbind(a = x[, 1] * likelihood, b = likelihood)
  }
  ratio <- function(mu) mu[["a"]] / mu[["b"]]
  truth <- 0.3 - 0.1 * (dnorm(7) - dnorm(-3)) / (pnorm(7) - pnorm(-3))
  within <- 0
  for (seed in seeds(20)) {
    result <- qmc_integrate(g, 1, 64, abs_tol = 1e-5, rule = net_rule(), estimand = ratio,
                            seed = seed)
    within <- within + (abs(result$estimate - truth) <= 1e-5)
    integrals <- result$integrals
    ends <- integrals$conf_int
    corners <- c(ends["a", 1] / ends["b", ], ends["a", 2] / ends["b", ])
    expect_equal(unname(result$conf_int), range(corners), tolerance = 1e-15)
    expect_lte(result$error_bound, 1e-5)
  }
  expect_gte(within, length(seeds(20)) - 1)
  # A user's bound takes the place of the corners.
  own <- qmc_integrate(g, 1, 256, rule = replicated_rule(8), estimand = ratio, seed = 1,
                       bound = function(lower, upper) list(lower[["a"]] / upper[["b"]],
                                                           upper[["a"]] / lower[["b"]]))
  expect_true(own$conf_int[1] <= own$estimate && own$estimate <= own$conf_int[2])
  expect_error(qmc_integrate(g, 1, 64, estimand = function(mu) mu[["a"]] / 0 * 0),
               "not a finite number")
  expect_error(qmc_integrate(g, 1, 64, estimand = ratio, bound = function(l, u) list(1, 2:3)),
               "one of each")
})

test_that("control variates take out their part of the error, with coefficients reported", {
  h <- function(x) cbind(y = exp(x[, 1]), c = x[, 1])
  plain <- qmc_integrate(function(x) exp(x[, 1]), 1, 1024, replicates = 16, seed = 3)
  controlled <- qmc_integrate(h, 1, 1024, replicates = 16, control = "c", control_mean = 0.5,
                              seed = 3)
  expect_named(controlled$estimate, "y")
  expect_lt(controlled$std_error, plain$std_error)
  expect_equal(drop(controlled$control_coefficients), 12 * (1 - (exp(1) - 1) / 2), tolerance = 0.02)
  expect_lte(abs(controlled$estimate - (exp(1) - 1)), 4 * controlled$std_error)
  net <- qmc_integrate(h, 1, 1024, rule = net_rule(), control = 2, control_mean = 0.5, seed = 3)
  expect_lte(abs(net$estimate - (exp(1) - 1)), net$error_bound)
  expect_false(is.null(net$control_coefficients))
  expect_error(qmc_integrate(h, 1, 64, replicates = 2, control = "c", control_mean = 0.5),
               "more replicates than controls")
})

test_that("qmc_continue() carries a run on, bit for bit one run to the tighter tolerance", {
  f <- smooth_cases[[1]]$f
  cases <- list(
    list(args = list(replicates = 8), n = 64),
    list(args = list(rule = net_rule()), n = 256),
    list(args = list(rule = lattice_rule(), sequence = "lattice", periodise = "tent"), n = 256)
  )
  same <- function(a, b) {
    strip <- function(x) {
      x$continuation <- NULL
      x$settings$rule$fudge <- NULL
      x
    }
    expect_identical(strip(a), strip(b))
  }
  for (case in cases) {
    loose <- do.call(qmc_integrate, c(list(f, 3, case$n, abs_tol = 1e-3, seed = 4), case$args))
    tight <- do.call(qmc_integrate, c(list(f, 3, case$n, abs_tol = 1e-6, seed = 4), case$args))
    same(qmc_continue(loose, abs_tol = 1e-6), tight)
    # And on again from the carried run.
    tighter <- do.call(qmc_integrate, c(list(f, 3, case$n, abs_tol = 1e-7, seed = 4), case$args))
    same(qmc_continue(qmc_continue(loose, abs_tol = 1e-6), abs_tol = 1e-7), tighter)
  }
  fixed <- qmc_integrate(f, 3, 64, seed = 4)
  expect_error(qmc_continue(fixed, abs_tol = 1e-6), "not a run to a tolerance")
  loose <- qmc_integrate(f, 3, 64, abs_tol = 1e-3, seed = 4)
  expect_error(qmc_continue(loose, abs_tol = 1e-2), "met this tolerance")
  expect_error(qmc_continue(loose, abs_tol = 1e-6, n_max = 32), "n_max")
})

test_that("the geometric Asian option as a control saves the arithmetic one most of its points", {
  skip_if(light)
  times <- (1:64) / 64
  both <- function(w) {
    s <- 100 * exp(0.2 * w + (0.05 - 0.2^2 / 2) * rep(times, each = nrow(w)))
    cbind(arithmetic = exp(-0.05) * pmax(rowMeans(s) - 100, 0),
          geometric = exp(-0.05) * pmax(exp(rowMeans(log(s))) - 100, 0))
  }
  # log G is normal: the geometric-average call in closed form.
  mu <- log(100) + (0.05 - 0.2^2 / 2) * mean(times)
  sd <- 0.2 * sqrt(sum(outer(times, times, pmin))) / length(times)
  d2 <- (mu - log(100)) / sd
  geometric <- exp(-0.05) * (exp(mu + sd^2 / 2) * pnorm(d2 + sd) - 100 * pnorm(d2))
  paths <- brownian_measure(times, "pca")
  # The median over seeds: a single seed's points are a power of two.
  for (rule in list(net_rule(), replicated_rule())) {
    ratios <- vapply(1:5, function(seed) {
      run <- function(f, ...) {
        suppressWarnings(qmc_integrate(f, n = 256, abs_tol = 1e-3, seed = seed, rule = rule,
                                       measure = paths, ...))
      }
      plain <- run(function(w) both(w)[, 1])
      controlled <- run(both, control = "geometric", control_mean = geometric)
      expect_lte(abs(controlled$estimate - plain$estimate), 2e-3)
      plain$points / controlled$points
    }, 1)
    expect_gte(stats::median(ratios), 5)
  }
})
