# The replicates of qmc_integrate(): each one a task that any back-end can
# run, its result depending on nothing but the task, so that every back-end
# gives the same bits.
#
# A job holds what every replicate shares: the integrand and its arguments
# (a list, so that no name of the user's can land in an argument of the
# package's), the generator the replicates' generators are made from, the
# measure, the points per block. A task is one replicate's stretch of
# points: its number, the indices from and to, the running sums it goes on
# from, and the counts at which to report its means.

# Runs the tasks, in order, one after the other, on a cluster or on the
# current future plan; one step of `progress` per task.
run_tasks <- function(tasks, job, backend, progress) {
  if (identical(backend, "sequential")) {
    # One after the other, the replicates share one block of points, drawn
    # into again and again.
    job$here <- new.env(parent = baseenv())
    return(lapply(tasks, function(task) {
      result <- replicate_task(task, job)
      progress()
      result
    }))
  }
  job <- shippable_job(job)
  if (inherits(backend, "cluster")) {
    check_workers(backend)
    results <- parallel::clusterMap(backend, replicate_task, tasks, MoreArgs = list(job = job),
                                    SIMPLIFY = FALSE)
    progress(amount = length(tasks))
    return(results)
  }
  if (!requireNamespace("future.apply", quietly = TRUE)) {
    abort("`backend = \"future\"` needs the package future.apply.")
  }
  job$progress <- progress
  future.apply::future_lapply(tasks, replicate_task, job = job, future.seed = NULL,
                              future.packages = "lodiseq")
}

# A function that signals steps of a progress bar of `steps` steps, when
# progressr is installed (silent unless the user enables a handler). The
# bar lives as long as the frame `envir` (the caller's): it ends when that
# call returns, not before.
progress_bar <- function(steps, envir = parent.frame()) {
  if (requireNamespace("progressr", quietly = TRUE)) {
    progressr::progressor(steps = steps, envir = envir)
  } else {
    function(...) invisible(NULL)
  }
}

# One replicate's stretch of points [task$from, task$to): its running sums
# and its means at the snapshot counts that fall in it.
replicate_task <- function(task, job) {
  for (package in job$packages) {
    if (!requireNamespace(package, quietly = TRUE)) {
      abort("The integrand needs the package ", package, ", which is not installed where ",
            "replicate ", task$r, " runs.")
    }
  }
  generator <- .Call(C_scramble, job$base, task$r)
  if (task$from > 0) qmc_skip(generator, task$from)
  rows_per_block <- block_rows(job$dimension)
  # The integrand's call, made once: `x` in `here` is the points, the
  # arguments are bound under names of their own, so that the block of
  # points has no other binding and can be drawn into again.
  here <- if (is.null(job$here)) new.env(parent = baseenv()) else job$here
  here$f <- job$f
  arguments <- job$args
  names_in_call <- names(arguments)
  if (is.null(names_in_call)) names_in_call <- rep("", length(arguments))
  call <- as.call(c(list(as.name("f"), as.name("x")), lapply(seq_along(arguments), function(i) {
    assign(paste0(".argument", i), arguments[[i]], envir = here)
    as.name(paste0(".argument", i))
  })))
  names(call) <- c("", "", names_in_call)
  state <- task$state
  means <- NULL
  outputs <- NULL
  # The values themselves, for a rule that transforms them.
  values <- if (isTRUE(task$values)) list()
  done <- task$from
  # An error while f runs is f's, told as such with the replicate; the
  # package's own errors pass as they are.
  in_f <- FALSE
  tryCatch({
    while (done < task$to) {
      rows <- min(rows_per_block, task$to - done)
      if (is.null(job$measure)) {
        here$x <- .Call(C_draw_into, generator, rows, job$normal, here$x)
      } else {
        here$u <- .Call(C_draw_into, generator, rows, job$normal, here$u)
        here$x <- measure_points(job$measure, here$u)
      }
      in_f <- TRUE
      y <- eval(call, here)
      in_f <- FALSE
      block <- .Call(C_accumulate, state, y, rows, done, task$snapshots, task$r)
      if (done == task$from && is.matrix(y)) outputs <- colnames(y)
      if (!is.null(values)) values[[length(values) + 1L]] <- matrix(as.double(y), rows)
      state <- block$state
      if (nrow(block$means) > 0L) means <- rbind(means, block$means)
      done <- done + rows
    }
  }, error = function(e) {
    if (in_f) abort("`f` stopped with an error in replicate ", task$r, ": ", conditionMessage(e))
    stop(e)
  })
  if (!is.null(job$progress)) job$progress()
  list(state = state, means = means, outputs = outputs,
       values = if (!is.null(values)) do.call(rbind, values))
}

# Points per block: at most about 2^20 values, a power of two (so that
# every block of a Sobol net, or of a lattice, is one itself).
block_rows <- function(d) 2^max(0, floor(log2(max(1, 2^20 / d))))

# The job as workers need it: the integrand with the values of its free
# variables (found as future finds them, by the globals package) in an
# environment of its own, which travels with it, and the packages it uses.
shippable_job <- function(job) {
  shipped <- ship_function(job$f)
  job$f <- shipped$f
  job$packages <- shipped$packages
  job
}

ship_function <- function(f) {
  if (is.primitive(f) || !requireNamespace("globals", quietly = TRUE)) {
    return(list(f = f, packages = character(0)))
  }
  found <- globals::globalsOf(f, envir = environment(f), mustExist = FALSE, recursive = TRUE)
  packages <- setdiff(globals::packagesOf(found), c("base", "lodiseq"))
  found <- globals::cleanup(found)
  home <- new.env(parent = globalenv())
  for (name in names(found)) {
    value <- found[[name]]
    # A function of the session's global environment finds the other free
    # variables beside it, as it did in the session.
    if (is.function(value) && identical(environment(value), globalenv())) environment(value) <- home
    assign(name, value, envir = home)
  }
  if (!isNamespace(environment(f))) environment(f) <- home
  list(f = f, packages = packages)
}
