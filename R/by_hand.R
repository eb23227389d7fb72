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
#' @inheritParams qmc_integrate
#' @param replicate The replicate's number, from 1: replicates 1 to R make
#'   the result of `qmc_integrate(..., replicates = R)`.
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
                          periodise = "none") {
  if (missing(replicate)) abort("`replicate` is missing: the replicate's number, from 1.")
  r <- check_whole_r(replicate, "replicate", 1, 1e6)
  if (missing(seed) || is.null(seed)) {
    abort("`seed` must be given: every replicate of one integral takes the same seed.")
  }
  setup <- integration_setup(f, if (missing(dimension)) NULL else dimension, n, list(...),
                             sequence, scrambling, seed, normal, measure, directions,
                             !missing(directions), periodise)
  snapshots <- snapshot_counts(setup$settings$n)
  result <- replicate_task(list(r = r, from = 0, to = setup$settings$n, state = NULL,
                                snapshots = snapshots), setup$job)
  structure(list(replicate = r, settings = setup$settings, snapshots = snapshots,
                 means = result$means, outputs = result$outputs),
            class = "lodiseq_replicate")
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
    if (!identical(r$settings, first$settings) || !identical(r$snapshots, first$snapshots)) {
      abort("`replicates` must come from one integral: replicate ", r$replicate,
            " has other settings than replicate 1 (its f, n, seed, scrambling or measure).")
    }
  }
  settings <- run_settings(first$settings, as.double(length(replicates)),
                           check_tolerance(NULL, NULL, NULL, 2, first$settings$n,
                                           first$settings$sequence, Inf))
  outputs <- output_names(replicates)
  summaries <- snapshot_summaries(replicates, first$snapshots, outputs, settings$measure, level)
  point <- summaries$last
  stages <- data.frame(stage = 1L, n = settings$n, max_half_width = max(point$half_width), met = NA)
  settings$n_start <- settings$n
  settings$outputs <- outputs
  integral_result(summaries$values, point, level, summaries$rows, stages, settings)
}

#' @export
print.lodiseq_replicate <- function(x, ...) {
  cat(sprintf("<lodiseq replicate %d of an integral: %s points in %d dimensions, seed %s>\n",
              as.integer(x$replicate), format(x$settings$n, scientific = FALSE),
              as.integer(x$settings$dimension), format(x$settings$seed, scientific = FALSE)))
  invisible(x)
}
