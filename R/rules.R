#' Stopping rules: when an integration is done, and how sure it is
#'
#' A rule decides, stage by stage, what [qmc_integrate()]'s estimate is,
#' how large its error may be and whether the run to a tolerance is done.
#' Give it as `qmc_integrate(..., rule = )`; `replicates = R` is short for
#' `rule = replicated_rule(R)`.
#'
#' `replicated_rule()` estimates from `replicates` independent scrambles
#' (replicates) of the points: the mean of their means, its standard error
#' from their spread and a confidence interval from Student's t at `level`.
#' Honest for any square-integrable integrand, at the price of spending the
#' points on replicates rather than on one larger net. A run to a tolerance
#' stops at the first stage of at least `n_min` points whose every interval
#' is within its tolerance, for `confirm` stages in a row.
#'
#' `net_rule()` integrates with one randomised digital sequence (Sobol
#' points scrambled by `"lms"` or `"nested-uniform"`, of any `order`) and
#' bounds its error from the decay of the discrete Walsh coefficients of the
#' integrand's values (Hickernell and Jimenez Rugama, 2016): each stage
#' doubles the points, the coefficients of the new half are transformed and
#' combined with the old (native code, in O(n log n)), the wavenumbers are
#' ordered so that the coefficients roughly decrease, and the error is
#' bounded by \eqn{\mathfrak{f}(m) \sum |\tilde f_\kappa|} over the ordered
#' wavenumbers \eqn{\kappa} in \eqn{[2^{m-r-1}, 2^{m-r})}, for \eqn{2^m}
#' points. The bound is guaranteed for integrands in a cone of functions
#' whose coefficients decay steadily from level `l_star` on; at each stage
#' the rule checks what it can of that (see 'The cone'), and an integrand
#' that shows it is outside gets a warning of class `lodiseq_cone_violated`.
#'
#' `lattice_rule()` does the same with one randomly shifted rank-1 lattice
#' (`sequence = "lattice"`, with `periodise = "tent"` for non-periodic
#' integrands) and the discrete Fourier coefficients of its values.
#'
#' Under `net_rule()` and `lattice_rule()` each output of `f` stops on its
#' own: it is done at the first stage whose bound meets its tolerance, and
#' keeps the estimate and bound of the latest stage that met it; the run
#' stops when every output is done (under `replicated_rule()`, at the first
#' stage where every interval is within its tolerance, as in 3.0.0).
#'
#' @section Choosing a rule:
#' Measured on the problems of the table in section 'Measured', 100
#' seeds each, against 3.0.0's rule with 16 replicates
#' (`replicated_rule(16, level = 0.95, n_min = n, confirm = 1)`), as
#' geometric means over the problems other than the corner peak:
#' \itemize{
#'   \item `net_rule()` takes 0.67 times the points and lands 0.07 times
#'     as far from the integral (median errors). It is within its tolerance
#'     in at least 99% of runs on every such problem but two in 10
#'     dimensions, Genz's Gaussian (93%) and continuous (84%) families,
#'     where every run warned that the integrand left its cone. On the
#'     corner peak it falls from 99% in 5 dimensions to 23% in 10.
#'   \item `net_rule(r = 2)`, whose bound reads the coefficients two levels
#'     below the top rather than four, is tighter where they decay fast and
#'     wider where they do not: 0.63 times the points, 0.09 times the
#'     error, and at least 99% within on every problem but the corner
#'     peak (54% in 10 dimensions). The default stays r = 4, as
#'     published; `fudge = function(m) 2^-m`, a bound five times tighter,
#'     fell to 29%.
#'   \item `lattice_rule()` (with the tent) takes 0.59 times the points and
#'     lands 0.11 times as far, but misses on Genz's oscillatory family in
#'     5 dimensions (29% within, with no warning: a fault of the published
#'     rule's bound there, not of the cone check) and on the corner peak
#'     (60% in 5 dimensions, 12% in 10).
#'   \item `replicated_rule()`, with its defaults of 16 replicates at level
#'     0.999, is within in 100% of runs on every problem but the corner
#'     peak in 10 dimensions (97%), at 2.04 times the points of 3.0.0's
#'     rule. The defaults were chosen as the cheapest measured that reach
#'     95% everywhere: 30 replicates at 0.95 (3.0.0's) reached 86% on
#'     that peak (1.32 times the points), 30 at 0.99 reached 94% (1.74
#'     times), 16 at 0.99 with `confirm = 2` 95% (2.57 times).
#' }
#' The guaranteed rules stop at powers of two only, so on a problem where 16
#' replicates of \eqn{2^{10}} points suffice they may take \eqn{2^{15}}: twice
#' the points (Genz's oscillatory and Gaussian families in 5 dimensions),
#' for errors a tenth the size.
#'
#' So: for a smooth integrand in few dimensions, `net_rule()` (or
#' `lattice_rule()` for a periodic one); for a peaky one (a corner peak, a
#' narrow ridge), a discontinuous one, or when a standard error, a
#' covariance or [qmc_combine()] is wanted, `replicated_rule()`. A warning
#' of class `lodiseq_cone_violated` is the sign to switch. On a ridge
#' \eqn{\exp(-((x_1 - c)/10^{-3})^2)} in 2 dimensions, `net_rule()` warned
#' in 91% of runs and the rest took a median of 262,144 points; none ended
#' silently wrong. A posterior mean as a ratio of two integrals (`estimand`)
#' was within its tolerance in all 100 runs under both `net_rule()` and
#' `replicated_rule()`, and the Asian option of the vignette with its
#' geometric-average twin as control (`control`) took 8 times fewer points
#' under both.
#'
#' @section The cone:
#' The guarantee holds for integrands whose coefficients decay steadily:
#' the published cone bounds the sums of the coefficients' magnitudes at
#' each level (\eqn{\tilde S_\ell} over the ordered wavenumbers in
#' \eqn{[2^{\ell-1}, 2^\ell)}) by those of earlier levels from
#' \eqn{\ell^*} on. What the points show of it is checked at every stage
#' of at least \eqn{2^{\ell^* + r + 1}} points (2048 by default, the
#' fewest a run to a tolerance stops at): the sum at the top level
#' \eqn{m} must be below the largest sum at the levels from `l_star` to
#' \eqn{m - r}, the levels whose coefficients bound the error. A smooth
#' integrand's sums in few dimensions fall by orders of magnitude over
#' \eqn{r} levels; sums that have not fallen at all are those of a peak, a
#' ridge or a jump that the points have not yet resolved, or of an
#' integrand in many dimensions whose decay the points have not reached.
#' The integrand is then outside the cone, the guarantee does not hold for
#' it, and a warning of class
#' `lodiseq_cone_violated` says so once; the run carries on, its bound then
#' only an estimate, and the result records it (`cone_violated`). A result
#' of fewer points than the check needs records `cone_checked = FALSE` and
#' says so when printed. Integrands the points see nothing of (a spike
#' between all of them) no rule can detect; peaky integrands are better
#' served by `replicated_rule()`.
#'
#' @param replicates The number of independent scrambles, 2 to 1000000.
#' @param level The confidence level of the intervals.
#' @param n_min With a tolerance, the fewest points per replicate (or in the
#'   sequence) a run may stop at; `NULL` for `n`, the first stage's.
#' @param confirm With a tolerance, the number of stages in a row whose
#'   intervals must all be within it before the run stops.
#' @param r The number of levels below the top whose coefficients bound the
#'   error (QMCPy's default, 4).
#' @param fudge The inflation factor \eqn{\mathfrak{f}(m)} of the bound, a
#'   function of the level; `5 * 2^-m` by default.
#' @param l_star The first level whose coefficients the cone constrains.
#' @return A rule: an object of class `lodiseq_rule`.
#' @references
#' Hickernell, F. J. and Jimenez Rugama, Ll. A. (2016) Reliable adaptive
#' cubature using digital sequences. In *Monte Carlo and Quasi-Monte Carlo
#' Methods*, Springer, 367--383.
#'
#' Jimenez Rugama, Ll. A. and Hickernell, F. J. (2016) Adaptive
#' multidimensional integration based on rank-1 lattices. In *Monte Carlo
#' and Quasi-Monte Carlo Methods*, Springer, 407--422.
#' @examples
#' f <- function(x) exp(rowSums(x)) / (exp(1) - 1)^2
#' qmc_integrate(f, 2, 2^8, abs_tol = 1e-6, rule = net_rule(), seed = 1)
#' qmc_integrate(f, 2, 2^8, abs_tol = 1e-6, rule = replicated_rule(16), seed = 1)
#' qmc_integrate(f, 2, 2^8, abs_tol = 1e-6, sequence = "lattice", periodise = "tent",
#'               rule = lattice_rule(), seed = 1)
#' @name rules
NULL

#' @rdname rules
#' @export
replicated_rule <- function(replicates = 16, level = 0.999, n_min = NULL, confirm = 1) {
  replicates <- check_whole_r(replicates, "replicates", 2, MAX_REPLICATES)
  level <- check_probability_level(level)
  if (!is.null(n_min)) n_min <- check_whole_r(n_min, "n_min", 1, 2^53)
  confirm <- check_whole_r(confirm, "confirm", 1, MAX_STAGES)
  structure(list(replicates = replicates, level = level, n_min = n_min, confirm = confirm),
            class = c("lodiseq_replicated_rule", "lodiseq_rule"))
}

#' @rdname rules
#' @export
net_rule <- function(r = 4, fudge = function(m) 5 * 2^-m, l_star = 6, n_min = NULL) {
  transform_rule("lodiseq_net_rule", "walsh", r, fudge, l_star, n_min)
}

#' @rdname rules
#' @export
lattice_rule <- function(r = 4, fudge = function(m) 5 * 2^-m, l_star = 6, n_min = NULL) {
  transform_rule("lodiseq_lattice_rule", "fourier", r, fudge, l_star, n_min)
}

# A guaranteed rule: its own class and the transform of its coefficients,
# its methods those of lodiseq_transform_rule (rule_transform.R).
transform_rule <- function(class, transform, r, fudge, l_star, n_min) {
  r <- check_whole_r(r, "r", 1, 20)
  fudge <- check_function(fudge, "fudge")
  probe <- tryCatch(fudge(10), error = function(e) NA)
  if (!(is_plain_number(probe) && is.finite(probe) && probe > 0)) {
    argument_error("fudge", fudge, "a function of the level m giving a positive number")
  }
  l_star <- check_whole_r(l_star, "l_star", 0, 40)
  if (!is.null(n_min)) n_min <- check_whole_r(n_min, "n_min", 1, 2^53)
  structure(list(r = r, fudge = fudge, l_star = l_star, n_min = n_min, confirm = 1,
                 each_output = TRUE, transform = transform),
            class = c(class, "lodiseq_transform_rule", "lodiseq_rule"))
}

#' @rdname rules
#' @param x A rule.
#' @param ... Ignored.
#' @export
format.lodiseq_rule <- function(x, ...) {
  rule_text(x)
}

#' @rdname rules
#' @export
print.lodiseq_rule <- function(x, ...) {
  cat("<lodiseq rule: ", format(x), ">\n", sep = "")
  invisible(x)
}

check_rule <- function(rule) {
  if (!inherits(rule, "lodiseq_rule") || !is.list(rule)) {
    argument_error("rule", rule, "NULL or a rule made by replicated_rule(), net_rule() or lattice_rule()")
  }
  rule
}

# The methods every rule has.
rule_text <- function(rule) UseMethod("rule_text")
# The sequence and randomisation it needs, checked against the call's.
rule_check <- function(rule, settings) UseMethod("rule_check")
# The streams, the stage ends, the snapshots each stage reports and
# whether the streams return their values (not only their running sums).
rule_plan <- function(rule, n, tolerance) UseMethod("rule_plan")
# The memory of a run before its first stage.
rule_start <- function(rule, settings, tolerance) UseMethod("rule_start")
# A stage's results taken in: the memory with the stage's point (estimates,
# errors, intervals) and convergence rows.
rule_absorb <- function(rule, memory, results, from, to, snapshots, settings) UseMethod("rule_absorb")
# The result of the run.
rule_result <- function(rule, memory, settings) UseMethod("rule_result")
# What the rule's error is called, in messages.
rule_error_name <- function(rule) UseMethod("rule_error_name")
# The randomisation the rule takes unless told (NULL: the family's).
rule_scrambling <- function(rule) UseMethod("rule_scrambling")
rule_scrambling.default <- function(rule) NULL

rule_n_min <- function(rule, memory) {
  least <- if (is.null(rule$n_min)) memory$n_start else rule$n_min
  if (isTRUE(rule$each_output)) max(least, cone_start(rule)) else least
}
