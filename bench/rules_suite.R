# The stopping rules measured on integrands with known values: how often a
# run to a tolerance ends within it, the points it takes and its error, over
# seeds 1 to 100 (SEEDS), for net_rule(), net_rule(r = 2), lattice_rule()
# with the tent, 3.0.0's rule with 16 replicates (replicated_rule(16, level
# = 0.95, n_min = n, confirm = 1)) and replicated_rule()'s defaults (with
# CANDIDATES=1, the other rules measured for them too). Each problem's tolerance is the median error
# bound net_rule() gives at 2^14 points (seeds 1001 to 1005), so that runs
# need about 2^12 to 2^16 points. Then the narrow ridge, the posterior-mean
# ratio and the Asian option with and without its geometric control.
#
#   Rscript bench/rules_suite.R [--update]
#
# writes build/bench/rules_suite.tsv, and with --update the table the help
# page's is generated from and the vignette reads (inst/extdata/
# rule_suite.tsv; then run data-raw/generate_rule_table.py).
library(lodiseq)
library(parallel)

args <- commandArgs(trailingOnly = TRUE)
seeds <- seq_len(as.integer(Sys.getenv("SEEDS", "100")))
cores <- min(as.integer(Sys.getenv("CORES", "8")), detectCores())
started <- Sys.time()

# --- Genz's families, with their integrals over the unit cube -------------
# Each problem's coefficients are drawn from its own seed: u uniform, a
# uniform in [0.5, 1.5] scaled to the family's sum.
genz_coefficients <- function(d, total, seed) {
  set.seed(seed)
  u <- stats::runif(d)
  a <- stats::runif(d, 0.5, 1.5)
  list(a = a * total / sum(a), u = u)
}
erf <- function(x) 2 * stats::pnorm(x * sqrt(2)) - 1

genz <- function(family, d, seed) {
  k <- switch(family, oscillatory = genz_coefficients(d, 4.5, seed),
              "product peak" = genz_coefficients(d, 2 * d, seed),
              gaussian = genz_coefficients(d, 1.5 * d, seed),
              continuous = genz_coefficients(d, 2 * d, seed),
              "corner peak" = genz_coefficients(d, d, seed))
  a <- k$a
  u <- k$u
  switch(family,
    oscillatory = list(
      f = function(x) cos(2 * pi * u[1] + drop(x %*% a)),
      value = Re(exp(2i * pi * u[1]) * prod((exp(1i * a) - 1) / (1i * a)))),
    "product peak" = list(
      f = function(x) exp(-colSums(log(a^-2 + (t(x) - u)^2))),
      value = prod(a * (atan(a * (1 - u)) + atan(a * u)))),
    gaussian = list(
      f = function(x) exp(-colSums(a^2 * (t(x) - u)^2)),
      value = prod(sqrt(pi) / (2 * a) * (erf(a * (1 - u)) + erf(a * u)))),
    continuous = list(
      f = function(x) exp(-colSums(a * abs(t(x) - u))),
      value = prod((2 - exp(-a * u) - exp(-a * (1 - u))) / a)),
    "corner peak" = list(
      f = function(x) (1 + drop(x %*% a))^-(d + 1),
      value = corner_integral(a)))
}

# The corner peak's integral by integrating out one coordinate at a time:
# I_d(c) = (I_{d-1}(c) - I_{d-1}(c + a_d)) / (d a_d), I_0(c) = 1 / c; with
# coefficients near 1 its differences lose few digits.
corner_integral <- function(a) {
  integral <- function(c, k) {
    if (k == 0) return(1 / c)
    (integral(c, k - 1) - integral(c + a[k], k - 1)) / (k * a[k])
  }
  integral(1, length(a))
}

# --- Keister, a normal rectangle, an Asian option -------------------------
keister <- function(d) {
  chi <- function(r) r^(d - 1) * exp(-r^2 / 2) / (2^(d / 2 - 1) * gamma(d / 2))
  list(f = function(z) pi^(d / 2) * cos(sqrt(rowSums(z^2) / 2)), normal = TRUE,
       value = pi^(d / 2) * stats::integrate(function(r) cos(r / sqrt(2)) * chi(r), 0, Inf,
                                             rel.tol = 1e-13)$value)
}

# P(a < X < b) for X normal with correlation 0.5 in 4 dimensions, as Genz's
# separation of variables makes it: a smooth integrand in 3 dimensions.
rectangle <- function() {
  d <- 4
  sigma <- matrix(0.5, d, d) + diag(0.5, d)
  lower <- c(-1, -0.5, -2, -1.5)
  upper <- c(1, 1.5, 0.5, 2)
  l <- t(chol(sigma))
  f <- function(w) {
    e <- stats::pnorm(upper[1] / l[1, 1])
    s <- stats::pnorm(lower[1] / l[1, 1])
    value <- e - s
    y <- matrix(0, nrow(w), d - 1)
    for (i in 2:d) {
      y[, i - 1] <- stats::qnorm(s + w[, i - 1] * (e - s))
      shift <- drop(y[, seq_len(i - 1), drop = FALSE] %*% l[i, seq_len(i - 1)])
      s <- stats::pnorm((lower[i] - shift) / l[i, i])
      e <- stats::pnorm((upper[i] - shift) / l[i, i])
      value <- value * (e - s)
    }
    value
  }
  exact <- mvtnorm::pmvnorm(lower, upper, sigma = sigma, algorithm = mvtnorm::Miwa(steps = 4096))
  list(f = f, d = d - 1, value = as.double(exact))
}

# The arithmetic-average call on 64 dates of bench/asian_option.R, and the
# geometric-average one, whose price is known: log G is normal.
times <- (1:64) / 64
asian <- function(w) {
  drift <- (0.05 - 0.2^2 / 2) * rep(times, each = nrow(w))
  s <- 100 * exp(0.2 * w + drift)
  cbind(arithmetic = exp(-0.05) * pmax(rowMeans(s) - 100, 0),
        geometric = exp(-0.05) * pmax(exp(rowMeans(log(s))) - 100, 0))
}
geometric_price <- local({
  k <- length(times)
  mu <- log(100) + (0.05 - 0.2^2 / 2) * mean(times)
  sd <- 0.2 * sqrt(sum(outer(times, times, pmin)) / k^2)
  d2 <- (mu - log(100)) / sd
  exp(-0.05) * (exp(mu + sd^2 / 2) * stats::pnorm(d2 + sd) - 100 * stats::pnorm(d2))
})
# 64 replicates of 2^18 points: 5.83685150, standard error 3.5e-6.
asian_reference <- 5.8368515

problems <- list()
add <- function(name, f, d = NULL, value, normal = FALSE, measure = NULL) {
  problems[[name]] <<- list(name = name, f = f, d = d, value = value, normal = normal,
                            measure = measure)
}
families <- c("oscillatory", "product peak", "gaussian", "continuous", "corner peak")
for (family in families) {
  for (d in c(2, 5, 10)) {
    g <- genz(family, d, match(family, families) * 100 + d)
    add(sprintf("Genz %s, d = %d", family, d), g$f, d, g$value)
  }
}
k <- keister(5)
add("Keister, d = 5", k$f, 5, k$value, normal = TRUE)
r <- rectangle()
add("normal rectangle, d = 4", r$f, r$d, r$value)
add("Asian option, 64 dates", function(w) asian(w)[, 1], NULL, asian_reference,
    measure = brownian_measure(times, "pca"))

# PROBLEMS and RULES (regular expressions) choose some of them.
problems <- problems[grepl(Sys.getenv("PROBLEMS", "."), names(problems))]

# --- The rules -------------------------------------------------------------
n_start <- 256
rules <- list(
  "net_rule()" = list(rule = net_rule()),
  "lattice_rule()" = list(rule = lattice_rule(), sequence = "lattice", periodise = "tent"),
  "net_rule(r = 2)" = list(rule = net_rule(r = 2)),
  "replicated_rule(16), 3.0.0" = list(rule = replicated_rule(16, level = 0.95, n_min = n_start,
                                                              confirm = 1), per = 16),
  "replicated_rule()" = list(rule = replicated_rule(), per = replicated_rule()$replicates)
)
candidates <- list(
  "replicated_rule(30, 0.95, NULL, 1)" = replicated_rule(30, 0.95, NULL, 1),
  "replicated_rule(16, 0.99, 512, 2)" = replicated_rule(16, 0.99, 512, 2),
  "replicated_rule(16, 0.99, NULL, 2)" = replicated_rule(16, 0.99, NULL, 2),
  "replicated_rule(30, 0.99, NULL, 2)" = replicated_rule(30, 0.99, NULL, 2),
  "replicated_rule(16, 0.999, NULL, 1)" = replicated_rule(16, 0.999, NULL, 1),
  "replicated_rule(30, 0.99, 1024, 1)" = replicated_rule(30, 0.99, 1024, 1),
  "replicated_rule(10, 0.99, NULL, 2)" = replicated_rule(10, 0.99, NULL, 2),
  "net_rule(fudge = 2^-m)" = net_rule(fudge = function(m) 2^-m),
  "net_rule(r = 3)" = net_rule(r = 3),
  "lattice_rule(r = 2)" = lattice_rule(r = 2))
if (nzchar(Sys.getenv("CANDIDATES"))) {
  for (name in names(candidates)) {
    rule <- candidates[[name]]
    rules[[name]] <- if (inherits(rule, "lodiseq_replicated_rule")) list(rule = rule, per = rule$replicates)
      else if (inherits(rule, "lodiseq_lattice_rule")) list(rule = rule, sequence = "lattice", periodise = "tent")
      else list(rule = rule)
  }
}

rules <- rules[grepl(Sys.getenv("RULES", "."), names(rules), fixed = FALSE)]

run <- function(problem, rule, seed, tol, n_max = 2^20) {
  call <- list(problem$f, n = n_start, abs_tol = tol,
               n_max = n_max, seed = seed, rule = rule$rule, backend = "sequential")
  if (!is.null(problem$d)) call$dimension <- problem$d
  if (problem$normal) call$normal <- TRUE
  if (!is.null(problem$measure)) call$measure <- problem$measure
  if (!is.null(rule$sequence)) call[c("sequence", "periodise")] <- rule[c("sequence", "periodise")]
  warned <- FALSE
  result <- withCallingHandlers(do.call(qmc_integrate, call),
    lodiseq_cone_violated = function(w) {
      warned <<- TRUE
      invokeRestart("muffleWarning")
    },
    warning = function(w) invokeRestart("muffleWarning"))
  per <- if (is.null(rule[["per"]])) 1 else rule[["per"]]
  c(points = result$points * per, error = abs(result$estimate - problem$value),
    met = isTRUE(result$stages$met[nrow(result$stages)]), warned = warned)
}

tolerance_of_problem <- function(problem) {
  bounds <- vapply(1001:1005, function(seed) {
    call <- list(problem$f, n = 2^14, seed = seed, rule = net_rule(), backend = "sequential")
    if (!is.null(problem$d)) call$dimension <- problem$d
    if (problem$normal) call$normal <- TRUE
    if (!is.null(problem$measure)) call$measure <- problem$measure
    suppressWarnings(do.call(qmc_integrate, call))$error_bound
  }, 1)
  signif(stats::median(bounds), 1)
}

rows <- list()
cat(sprintf("%-30s %-28s %9s %8s %10s %10s %7s\n", "problem", "rule", "tolerance", "within",
            "median n", "median err", "cone"))
for (problem in problems) {
  tol <- tolerance_of_problem(problem)
  for (name in names(rules)) {
    runs <- mclapply(seeds, function(seed) run(problem, rules[[name]], seed, tol),
                     mc.cores = cores)
    runs <- do.call(rbind, runs)
    row <- data.frame(problem = problem$name, rule = name, tolerance = tol,
                      within = mean(runs[, "error"] <= tol), median_points = stats::median(runs[, "points"]),
                      median_error = stats::median(runs[, "error"]), warned = mean(runs[, "warned"]),
                      stringsAsFactors = FALSE)
    rows[[length(rows) + 1]] <- row
    cat(sprintf("%-30s %-28s %9.0e %7.0f%% %10.0f %10.2e %6.0f%%\n", problem$name, name, tol,
                100 * row$within, row$median_points, row$median_error, 100 * row$warned))
  }
}
table <- do.call(rbind, rows)

# --- Over the suite: the guaranteed rules against 3.0.0's ------------------
smooth <- !grepl("corner peak", table$problem)
against <- function(rule, column) {
  mine <- table[table$rule == rule & smooth, column]
  theirs <- table[table$rule == "replicated_rule(16), 3.0.0" & smooth, column]
  ratio <- mine / theirs
  c(geometric = exp(mean(log(ratio))), worst = max(ratio))
}
cat("\nOn the smooth problems, against replicated_rule(16), 3.0.0:\n")
for (rule in c("net_rule()", "net_rule(r = 2)", "lattice_rule()", "replicated_rule()")) {
  p <- against(rule, "median_points")
  e <- against(rule, "median_error")
  w <- min(table$within[table$rule == rule & smooth])
  cat(sprintf("  %-24s points ratio %.2f (worst %.2f), error ratio %.2f (worst %.2f), least within %.0f%%\n",
              rule, p[["geometric"]], p[["worst"]], e[["geometric"]], e[["worst"]], 100 * w))
}

if (nzchar(Sys.getenv("PROBLEMS"))) quit(save = "no")

# --- A narrow ridge, a ratio, a control ------------------------------------
cat("\nA ridge exp(-((x1 - c) / 1e-3)^2) in 2 dimensions, c uniform in [0.2, 0.8], abs_tol 1e-3:\n")
ridge_runs <- do.call(rbind, mclapply(seeds, function(seed) {
  set.seed(seed)
  c <- stats::runif(1, 0.2, 0.8)
  ridge <- list(f = function(x) exp(-((x[, 1] - c) / 1e-3)^2) / (sqrt(pi) * 1e-3), d = 2,
                value = stats::pnorm((1 - c) * sqrt(2) / 1e-3) - stats::pnorm(-c * sqrt(2) / 1e-3),
                normal = FALSE)
  run(ridge, rules[["net_rule()"]], seed, 1e-3, 2^22)
}, mc.cores = cores))
silent <- ridge_runs[, "warned"] == 0 & ridge_runs[, "error"] > 1e-3
cat(sprintf("  net_rule(): cone warning in %.0f%%, median points %.0f (unwarned %.0f), silently wrong %d\n",
            100 * mean(ridge_runs[, "warned"]), stats::median(ridge_runs[, "points"]),
            stats::median(ridge_runs[ridge_runs[, "warned"] == 0, "points"]), sum(silent)))

cat("\nA posterior mean E[theta L] / E[L], theta uniform, L a normal likelihood, abs_tol 1e-5:\n")
posterior <- function(x) {
  likelihood <- exp(-0.5 * ((x[, 1] - 0.3) / 0.1)^2 - 0.5 * ((x[, 2] - 0.6) / 0.2)^2)
  cbind(a = x[, 1] * likelihood, b = likelihood)
}
posterior_mean <- 0.3 - 0.1 * (stats::dnorm(7) - stats::dnorm(-3)) / (stats::pnorm(7) - stats::pnorm(-3))
for (name in c("net_rule()", "replicated_rule()")) {
  rule <- rules[[name]]
  errors <- unlist(mclapply(seeds, function(seed) {
    r <- suppressWarnings(qmc_integrate(posterior, 2, n_start,
                                        abs_tol = 1e-5, n_max = 2^20, seed = seed,
                                        rule = rule$rule, estimand = function(mu) mu[["a"]] / mu[["b"]]))
    abs(r$estimate - posterior_mean)
  }, mc.cores = cores))
  cat(sprintf("  %-20s within in %.0f%%\n", name, 100 * mean(errors <= 1e-5)))
}

cat(sprintf("\nThe Asian option with its geometric control (price %.7f), abs_tol 1e-3:\n",
            geometric_price))
paths <- brownian_measure(times, "pca")
for (name in c("net_rule()", "replicated_rule()")) {
  rule <- rules[[name]]
  per <- if (is.null(rule[["per"]])) 1 else rule[["per"]]
  points <- sapply(c(FALSE, TRUE), function(controlled) {
    stats::median(unlist(mclapply(seeds[1:min(20, length(seeds))], function(seed) {
      call <- list(if (controlled) asian else function(w) asian(w)[, 1], n = 256, abs_tol = 1e-3,
                   n_max = 2^20, seed = seed, rule = rule$rule, measure = paths)
      if (controlled) call[c("control", "control_mean")] <- list("geometric", geometric_price)
      suppressWarnings(do.call(qmc_integrate, call))$points * per
    }, mc.cores = cores)))
  })
  cat(sprintf("  %-20s median points %.0f without, %.0f with: %.1f times fewer\n", name,
              points[1], points[2], points[1] / points[2]))
}

format_table <- function(table) {
  data.frame(table$problem, table$rule, sprintf("%.0e", table$tolerance),
             sprintf("%.2f", table$within), sprintf("%.0f", table$median_points),
             sprintf("%.2e", table$median_error), sprintf("%.2f", table$warned))
}
dir.create("build/bench", recursive = TRUE, showWarnings = FALSE)
utils::write.table(table, "build/bench/rules_suite.tsv", sep = "\t", quote = FALSE, row.names = FALSE)
if ("--update" %in% args) {
  lines <- c(sprintf("# Measured by bench/rules_suite.R (lodiseq %s, seeds 1 to %d, %s).",
                     utils::packageVersion("lodiseq"), length(seeds), format(Sys.Date())),
             paste(names(table), collapse = "\t"),
             apply(format_table(table), 1, paste, collapse = "\t"))
  dir.create("inst/extdata", showWarnings = FALSE)
  writeLines(lines, "inst/extdata/rule_suite.tsv")
}
cat(sprintf("\n%.0f s\n", as.numeric(difftime(Sys.time(), started, units = "secs"))))
