#' Replicates by hand, on any scheduler
#'
#' `qmc_replicate()` computes one replicate of [qmc_integrate()]: the same
#' points, the same values, the same bits, wherever it runs. `qmc_combine()`
#' makes the replicates into the result `qmc_integrate()` gives for them,
#' identical to it. Together they let any scheduler run the replicates: a
#' job array of batchtools, a workflow manager, jobs submitted by hand. Each
#' job needs only the integrand, the settings and its replicate's number;
#' the same seed must be given to every one of them.
#'
#' A replicate records what it integrated: its settings hold a fingerprint
#' of `f` (its formals and code, without the source references and byte
#' code that differ between sessions, and the values it takes from the
#' function that made it, such as `a` in `make_f <- function(a) function(x)
#' a * x[, 1]`) and one of the arguments given in `...`. `qmc_combine()`
#' refuses replicates of different integrals, naming what differs (the
#' integrand, its arguments, `n`, the seed, ...), and replicates changed
#' after `qmc_replicate()` made them (a number, a mean or a setting edited
#' by hand): each carries a seal of its parts. The values of `f`'s free
#' variables in the global environment are not part of its fingerprint:
#' pass them in `...` to have them compared.
#'
#' Save replicates in a binary format ([saveRDS()] and [serialize()] by
#' default, as batchtools does): a text format writes 16 significant
#' digits, which can change the last bit of a mean, and the seal then
#' refuses the replicate.
#'
#' @inheritParams qmc_integrate
#' @param replicate The replicate's number, 1 to 1000000: replicates 1 to R
#'   make the result of `qmc_integrate(..., replicates = R)`.
#' @param seed The seed of the scrambles: a whole number, the same for every
#'   replicate (`NULL`, which would draw another in every job, is refused).
#' @param replicates For `qmc_combine()`, a list of what `qmc_replicate()`
#'   returned for replicates 1 to R, in any order, each with the same
#'   settings.
#' @return `qmc_replicate()`: an object of class `lodiseq_replicate`, the
#'   replicate's means at every power of two up to `n` (and `n`), and its
#'   settings. `qmc_combine()`: an object of class `lodiseq_integral`, as
#'   [qmc_integrate()] makes it.
#' @examples
#' f <- function(x) exp(rowSums(x))
#' parts <- lapply(1:8, function(r) qmc_replicate(f, 3, 1024, replicate = r, seed = 1))
#' combined <- qmc_combine(parts)
#' identical(combined, qmc_integrate(f, 3, 1024, replicates = 8, seed = 1))
#'
#' # The same as a batchtools job array (on Slurm, with lodiseq's template):
#' \dontrun{
#' registry <- batchtools::makeRegistry(NA)
#' registry$cluster.functions <- batchtools::makeClusterFunctionsSlurm(slurm_template())
#' batchtools::batchMap(function(r) lodiseq::qmc_replicate(f, 3, 1024, replicate = r, seed = 1),
#'                      r = 1:30)
#' batchtools::submitJobs()
#' batchtools::waitForJobs()
#' qmc_combine(batchtools::reduceResultsList())
#' }
#' @export
qmc_replicate <- function(f, dimension, n, ..., replicate, sequence = "sobol", scrambling = NULL,
                          seed, normal = FALSE, measure = NULL, directions = "joe-kuo-2003",
                          periodise = "none", order = 1) {
  alias <- dimension_alias(sys.call(), parent.frame())
  if (missing(replicate)) abort("`replicate` is missing: the replicate's number, from 1.")
  r <- check_whole_r(replicate, "replicate", 1, MAX_REPLICATES)
  if (missing(seed) || is.null(seed)) {
    abort("`seed` must be given: every replicate of one integral takes the same seed.")
  }
  if (missing(n)) abort("`n` is missing: the points of the replicate.")
  setup <- with_alias_hint(alias, integration_setup(
    f, if (missing(dimension)) NULL else dimension, n, list(...), sequence, scrambling, seed,
    normal, measure, sobol_options(directions, !missing(directions), order, !missing(order)),
    periodise, alias))
  snapshots <- snapshot_counts(setup$settings$n)
  result <- replicate_task(list(r = r, from = 0, to = setup$settings$n, state = NULL,
                                snapshots = snapshots), setup$job)
  seal(structure(list(replicate = r, settings = setup$settings, snapshots = snapshots,
                      means = result$means, outputs = result$outputs),
                 class = "lodiseq_replicate"))
}

#' @rdname qmc_replicate
#' @export
qmc_combine <- function(replicates, level = 0.95) {
  level <- check_probability_level(level)
  if (!is.list(replicates) || length(replicates) < 2L ||
      !all(vapply(replicates, inherits, TRUE, "lodiseq_replicate"))) {
    argument_error("replicates", replicates,
                   "a list of at least two results of qmc_replicate()")
  }
  for (i in seq_along(replicates)) {
    if (!is_sealed(replicates[[i]])) {
      abort("`replicates[[", i, "]]` is not what qmc_replicate() made: it was changed after it ",
            "was made (its number, settings or means), or made by another version of lodiseq. ",
            "Compute it again with qmc_replicate().")
    }
  }
  numbers <- vapply(replicates, function(r) r$replicate, 1)
  wanted <- seq_along(replicates)
  if (!setequal(numbers, wanted) || anyDuplicated(numbers)) {
    missing <- setdiff(wanted, numbers)
    abort("`replicates` must hold replicates 1 to ", length(replicates), ", each once",
          if (length(missing)) paste0("; missing: ", paste(utils::head(missing, 10), collapse = ", ")),
          if (anyDuplicated(numbers)) paste0("; repeated: ", paste(unique(numbers[duplicated(numbers)]), collapse = ", ")),
          ".")
  }
  replicates <- replicates[order(numbers)]
  first <- replicates[[1]]
  for (r in replicates[-1]) {
    differing <- differing_settings(r$settings, first$settings)
    if (length(differing)) {
      abort("`replicates` must come from one integral: replicate ", r$replicate, " differs from ",
            "replicate 1 in ", paste(differing, collapse = ", "), ".")
    }
  }
  # One stage of the replicated rule, through its methods, as a run of
  # these replicates in one session would have taken it.
  rule <- replicated_rule(length(replicates), level)
  tolerance <- check_tolerance(NULL, NULL, NULL, 2, first$settings$n, first$settings$sequence, Inf)
  settings <- run_settings(first$settings, rule, tolerance)
  memory <- rule_start(rule, settings, tolerance)
  memory <- rule_absorb(rule, memory, replicates, 0, settings$n, first$snapshots, settings)
  memory <- judge_stage(memory, tolerance, 1L, settings$n, rule)
  settings$n_start <- settings$n
  settings$outputs <- memory$outputs
  rule_result(rule, memory, settings)
}

# What differs between two replicates' settings, in the user's words.
differing_settings <- function(a, b) {
  fields <- union(names(a), names(b))
  differing <- fields[!vapply(fields, function(name) identical(a[[name]], b[[name]]), TRUE)]
  words <- c(f_fingerprint = "its integrand `f` (its code)",
             arguments_fingerprint = "the arguments given to `f` in `...`",
             n = "`n`", seed = "`seed`", scrambling = "`scrambling`", measure = "`measure`",
             dimension = "`dimension`", sequence = "`sequence`", directions = "`directions`",
             normal = "`normal`", periodise = "`periodise`")
  unname(ifelse(differing %in% names(words), words[differing], paste0("its ", differing)))
}

#' @export
print.lodiseq_replicate <- function(x, ...) {
  cat(sprintf("<lodiseq replicate %d of an integral: %s points in %s, seed %s>\n",
              as.integer(x$replicate), format(x$settings$n, scientific = FALSE),
              count_of(x$settings$dimension, "dimension"),
              format(x$settings$seed, scientific = FALSE)))
  invisible(x)
}
