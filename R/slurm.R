#' Replicates on a Slurm cluster
#'
#' `plan_slurm()` sets the \pkg{future} plan to one whose futures are Slurm
#' jobs, through \pkg{future.batchtools} and \pkg{batchtools}, for
#' `qmc_integrate(..., backend = "future")`, as [future::plan()] sets a plan,
#' and returns the plan it replaced, invisibly (so that `future::plan(old)`
#' restores it).
#' Its jobs are written with `slurm_template()`, the batchtools template
#' shipped with lodiseq, which carries the session's library paths into the
#' jobs (so that they load the same lodiseq) and supports job arrays.
#'
#' A Slurm job costs about two seconds before any work (R, batchtools and
#' lodiseq load, the allocation), and each submission about a second in the
#' session: a job should hold tens of seconds of work. `workers` sets how
#' many jobs the replicates are split into (`NULL`: one per replicate, up to
#' batchtools' limit). `scheduler.latency` and `fs.latency` are batchtools'
#' waits between looks at the queue and for files to appear: the defaults
#' suit a shared file system; on one machine 0.1 and 5 are enough.
#'
#' What the jobs need: lodiseq of the same version installed where they
#' look (the template writes the session's `.libPaths()` into each job), the
#' registry folder (option `future.cache.path`, `.future` in the working
#' directory by default) on a file system every node sees, and `USER` set in
#' the session (batchtools lists the jobs with `squeue --user=$USER`;
#' `plan_slurm()` sets it when it is not). Nothing needs doing about seeds:
#' every replicate depends only on the seed and its number, and `f` must be
#' deterministic. Progress comes as each job's result is collected, one
#' update per finished job (in a script, with `options(progressr.enable =
#' TRUE)`).
#'
#' @param workers The number of jobs, or `NULL`.
#' @param resources Resources for the template: `ncpus`, `walltime`
#'   (seconds), `memory` (megabytes per CPU), `partition`.
#' @param scheduler.latency,fs.latency Seconds, as
#'   [batchtools::makeClusterFunctionsSlurm()] takes them.
#' @param template The batchtools template file.
#' @return `plan_slurm()`: the plan it replaced, invisibly.
#'   `slurm_template()`: the path of the template.
#' @examples
#' slurm_template()
#' \dontrun{
#' old <- plan_slurm(workers = 4, resources = list(walltime = 600))
#' qmc_integrate(function(x) rowSums(x^2), 5, 2^16, replicates = 32, seed = 1,
#'               backend = "future")
#' future::plan(old)
#' }
#' @export
plan_slurm <- function(workers = NULL, resources = list(), scheduler.latency = 1,
                       fs.latency = 65, template = slurm_template()) {
  for (package in c("future", "future.batchtools", "batchtools")) {
    if (!requireNamespace(package, quietly = TRUE)) {
      abort("plan_slurm() needs the package ", package, ".")
    }
  }
  if (!is.null(workers)) workers <- check_whole_r(workers, "workers", 1, 1e6)
  if (!is.list(resources)) argument_error("resources", resources, "a list")
  latency <- function(x, name) {
    if (is_plain_number(x) && is.finite(x) && x >= 0) return(as.double(x))
    argument_error(name, x, "a number of seconds, at least 0")
  }
  scheduler.latency <- latency(scheduler.latency, "scheduler.latency")
  fs.latency <- latency(fs.latency, "fs.latency")
  if (!is.character(template) || length(template) != 1L || !file.exists(template)) {
    argument_error("template", template, "the path of a batchtools template file")
  }
  if (!nzchar(Sys.getenv("USER"))) Sys.setenv(USER = Sys.info()[["user"]])
  functions <- batchtools::makeClusterFunctionsSlurm(template, array.jobs = TRUE,
                                                     scheduler.latency = scheduler.latency,
                                                     fs.latency = fs.latency)
  strategy <- future::tweak(future.batchtools::batchtools_custom, cluster.functions = functions,
                            workers = workers, resources = resources)
  invisible(future::plan(strategy, substitute = FALSE))
}

#' @rdname plan_slurm
#' @export
slurm_template <- function() system.file("templates", "slurm.tmpl", package = "lodiseq")
