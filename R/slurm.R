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
#' The template writes every value quoted for where it goes: the job's name
#' and log file into the `#SBATCH` lines as sbatch reads them (with `%`
#' written so that sbatch's file-name patterns leave the path as it is), the
#' library paths and the job's file as words for the shell, and the job's
#' file reaches R as an argument, never inside R code. A working directory
#' or registry folder may hold spaces, quotes, `$(...)`, `%` or `#`. What an
#' `#SBATCH` line cannot carry, a newline or another control character in
#' the registry folder's path or the job's name, stops the submission with
#' an error saying so; so does a library path holding `:`, which `R_LIBS`
#' cannot carry. The template checks the resources too, as `plan_slurm()`
#' does, for batchtools users who give them to [batchtools::submitJobs()]
#' themselves.
#'
#' @param workers The number of jobs, or `NULL`.
#' @param resources Resources for the template, a named list, each optional:
#'   `ncpus`, a whole number of CPUs for the job (1 if not given);
#'   `walltime`, a positive number of seconds, rounded up to whole minutes,
#'   as Slurm counts them; `memory`, a whole number of megabytes per CPU;
#'   `partition`, a partition's name (letters, digits, `_`, `.` and `-`), or
#'   several separated by commas. Others, batchtools' own such as
#'   `chunks.as.arrayjobs` or a custom template's, are passed on unread.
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
  slurm_resources(resources)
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

# The resources the template reads, checked where the user gives them
# (plan_slurm()) and again where the template reads them (batchtools users
# give them to submitJobs() themselves). NULL stands for "not given". Every
# number goes into an #SBATCH line as a plain integer: sbatch refuses "1e3",
# and takes --time=0 and --mem-per-cpu=0 for "no limit", so nothing rounds to
# 0. Other resources, batchtools' own or a custom template's, pass unread.
slurm_resources <- function(resources) {
  name <- "resources"
  if (!is.list(resources) || is.object(resources)) argument_error(name, resources, "a list")
  labels <- names(resources)
  if (length(resources) > 0L && (is.null(labels) || anyNA(labels) || !all(nzchar(labels)) ||
                                 anyDuplicated(labels))) {
    argument_error(name, resources, "a list whose elements all have names of their own")
  }
  field <- function(x) paste0(name, "$", x)
  largest <- .Machine$integer.max
  ncpus <- resources[["ncpus"]]
  # Slurm keeps the CPUs of a task in 16 bits, the two largest values reserved.
  if (!is.null(ncpus)) ncpus <- check_whole_r(ncpus, field("ncpus"), 1, 65533)
  minutes <- NULL
  walltime <- resources[["walltime"]]
  if (!is.null(walltime)) {
    if (!(is_plain_number(walltime) && walltime > 0 && walltime <= largest)) {
      argument_error(field("walltime"), walltime,
                     paste0("a positive number of seconds, at most ", largest))
    }
    # Slurm's limits are whole minutes.
    minutes <- ceiling(walltime / 60)
  }
  memory <- resources[["memory"]]
  if (!is.null(memory)) {
    memory <- check_whole_r(memory, field("memory"), 1, largest, "megabytes per CPU")
  }
  partition <- resources[["partition"]]
  if (!is.null(partition) &&
      !(is.character(partition) && length(partition) == 1L && !is.na(partition) &&
        grepl("^[A-Za-z0-9_.-]+(,[A-Za-z0-9_.-]+)*$", partition))) {
    argument_error(field("partition"), partition,
                   paste("the name of a partition (letters, digits, \"_\", \".\" and \"-\"),",
                         "or several separated by commas"))
  }
  list(ncpus = ncpus, minutes = minutes, memory = memory, partition = partition)
}

# The values of lodiseq's template, each checked and written for where it
# goes: the #SBATCH lines as sbatch reads them, the rest as words for sh. The
# template calls this with what batchtools gives it.
slurm_job <- function(job.name, log.file, uri, resources, array.jobs, tasks,
                      libraries = .libPaths()) {
  values <- slurm_resources(resources)
  # For an array, batchtools appends "_%a", the task's number, to the log file.
  suffix <- if (array.jobs) "_%a" else ""
  if (array.jobs) log.file <- sub("_%a$", "", log.file)
  log.file <- normalizePath(log.file, mustWork = FALSE)
  check_sbatch_value(job.name, "The job's name", "a name")
  check_sbatch_value(log.file, "The log file's path", "a registry folder")
  libraries <- normalizePath(libraries, mustWork = FALSE)
  colon <- grepl(":", libraries, fixed = TRUE)
  if (any(colon)) {
    abort("The library path ", encodeString(libraries[colon][1L], quote = "\""), " holds a ",
          "\":\", which R_LIBS cannot carry into a job: use libraries without one.")
  }
  line <- function(option, value) if (!is.null(value)) sprintf("#SBATCH --%s=%s", option, value)
  number <- function(x) if (!is.null(x)) format(x, scientific = FALSE)
  list(job.name = sbatch_word(job.name),
       output = sbatch_word(paste0(sbatch_file_pattern(log.file), suffix)),
       ncpus = number(if (is.null(values$ncpus)) 1 else values$ncpus),
       options = paste(c(line("time", number(values$minutes)),
                         line("mem-per-cpu", number(values$memory)),
                         line("partition", values$partition),
                         line("array", if (array.jobs) paste0("1-", number(tasks)))),
                       collapse = "\n"),
       libraries = shQuote(paste(libraries, collapse = ":"), type = "sh"),
       uri = shQuote(as.character(uri), type = "sh"))
}

# A newline would end an #SBATCH line, and what follows it would be run as a
# line of the script; the other control characters are refused with it.
check_sbatch_value <- function(x, what, instead) {
  if (grepl("[\x01-\x1f\x7f]", x, useBytes = TRUE)) {
    abort(what, " ", encodeString(x, quote = "\""), " holds a control character (such as a ",
          "newline), which an #SBATCH line cannot carry: use ", instead, " without one.")
  }
}

# sbatch reads the value of an #SBATCH line as a shell-like word: single and
# double quotes group, a backslash escapes the next character (within quotes
# too), an unquoted '#' starts a comment and unquoted blanks end the value.
# Double quotes with each backslash and double quote escaped carry every
# other character as it is.
sbatch_word <- function(x) paste0("\"", gsub("([\\\\\"])", "\\\\\\1", x, useBytes = TRUE), "\"")

# sbatch takes a log file's name as a pattern: "%%" stands for "%", "%a" for
# an array task's number. A name holding a backslash is read for its escapes
# and otherwise taken as it is, with no "%a" expanded: refused, as batchtools
# makes no such name (its registry folders read a backslash as a separator).
sbatch_file_pattern <- function(path) {
  if (grepl("\\", path, fixed = TRUE)) {
    abort("The log file's path ", encodeString(path, quote = "\""), " holds a backslash, ",
          "which sbatch does not take as it is: use a registry folder without one.")
  }
  gsub("%", "%%", path, fixed = TRUE)
}
