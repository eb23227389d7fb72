# The progress bar as a user sees it: through a progressr handler that
# records what it is shown, on every back-end that reports progress.

# What a run shows a recording handler (each update's step and the bar's
# length, and when it finishes), and the warnings the run gave beside the
# tolerance's. With `global`, the handler is enabled as README advises,
# by progressr::handlers(global = TRUE), which needs a session without
# calling handlers on the stack: a fresh one.
shown_by <- function(run, global = FALSE) {
  record <- function(run, global) {
    shown <- new.env()
    shown$events <- list()
    note <- function(what) {
      force(what)
      function(config, state, progression, ...) {
        shown$events[[length(shown$events) + 1L]] <- list(what = what, step = state$step,
                                                          steps = config$max_steps,
                                                          time = as.double(Sys.time()))
      }
    }
    handler <- function(...) {
      progressr::make_progression_handler(
        "recording", list(initiate = note("initiate"), update = note("update"),
                          finish = note("finish")),
        intrusiveness = 0, interval = 0, times = Inf, ...)
    }
    options(progressr.enable = TRUE)
    warnings <- character(0)
    collect <- function(w) {
      if (!inherits(w, "lodiseq_tolerance_not_met")) warnings <<- c(warnings, conditionMessage(w))
      invokeRestart("muffleWarning")
    }
    if (global) {
      progressr::handlers(handler)
      progressr::handlers(global = TRUE)
      withCallingHandlers(run(), warning = collect)
    } else {
      withCallingHandlers(progressr::with_progress(run(), handlers = handler), warning = collect)
    }
    events <- shown$events
    list(what = vapply(events, `[[`, "", "what"), step = vapply(events, `[[`, 1, "step"),
         steps = vapply(events, `[[`, 1, "steps"), time = vapply(events, `[[`, 1, "time"),
         warnings = warnings)
  }
  environment(record) <- globalenv()
  if (!global) return(record(run, FALSE))
  # A script of its own, run by Rscript: its top level has no handlers.
  files <- tempfile(c("progress", "shown"), fileext = ".rds")
  script <- tempfile(fileext = ".R")
  on.exit(unlink(c(files, script)))
  saveRDS(list(record = record, run = run), files[1])
  writeLines(sprintf("work <- readRDS(%s); saveRDS(work$record(work$run, TRUE), %s)",
                     deparse(files[1]), deparse(files[2])), script)
  callr::rscript(script, libpath = .libPaths(), show = FALSE)
  readRDS(files[2])
}

# Runs that take time: the integrand sleeps 10 ms a call. A fixed run; a
# run to a tolerance met at its third stage of seven; one that never
# meets it.
runs <- list(
  fixed = list(run = function() {
    lodiseq::qmc_integrate(function(x) { Sys.sleep(0.01); x[, 1] }, 1, 64, replicates = 5, seed = 1)
  }, updates = 5, steps = 5),
  met = list(run = function() {
    lodiseq::qmc_integrate(function(x) { Sys.sleep(0.01); x[, 1] }, 1, 16, replicates = 4,
                           abs_tol = 1e-4, n_max = 1024, seed = 1, scrambling = "owen")
  }, updates = 4 * 3 + 1, steps = 4 * 7),
  unmet = list(run = function() {
    lodiseq::qmc_integrate(function(x) { Sys.sleep(0.01); x[, 1] }, 1, 16, replicates = 3,
                           abs_tol = 1e-12, n_max = 64, seed = 1)
  }, updates = 3 * 3, steps = 3 * 3))
for (name in names(runs)) environment(runs[[name]]$run) <- globalenv()

expect_bar <- function(seen, updates, steps, label) {
  expect_identical(seen$warnings, character(0), label = label)
  expect_identical(seen$what[1], "initiate", label = label)
  expect_identical(tail(seen$what, 1), "finish", label = label)
  expect_equal(sum(seen$what == "update"), updates, label = label)
  expect_true(all(seen$steps == steps), label = label)
  # 100 % reached, step by step.
  expect_equal(max(seen$step), steps, label = label)
  expect_true(all(diff(seen$step) >= 0), label = label)
}

test_that("the bar goes a step per replicate and stage, to 100 %, as long as the run", {
  skip_if_not_installed("progressr")
  for (name in names(runs)) {
    seen <- shown_by(runs[[name]]$run)
    expect_bar(seen, runs[[name]]$updates, runs[[name]]$steps, name)
    # It lasts as long as the work: at least its sleeps.
    expect_gt(tail(seen$time, 1) - seen$time[1], 0.04, label = name)
  }
})

test_that("the bar shows the same with handlers enabled globally", {
  skip_on_cran()
  skip_if_not_installed("progressr")
  skip_if_not_installed("callr")
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  for (name in c("fixed", "met")) {
    expect_bar(shown_by(runs[[name]]$run, global = TRUE), runs[[name]]$updates,
               runs[[name]]$steps, paste(name, "(global handlers)"))
  }
})

test_that("the bar moves as the replicates finish on a future plan", {
  skip_on_cran()
  skip_if_not_installed("progressr")
  skip_if_not_installed("future.apply")
  skip_if(identical(Sys.getenv("LODISEQ_LIGHT"), "true"))
  old_plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old_plan))
  run <- function() {
    lodiseq::qmc_integrate(function(x) { Sys.sleep(0.01); x[, 1] }, 1, 64, replicates = 6,
                           seed = 1, backend = "future")
  }
  expect_bar(shown_by(run), 6, 6, "future")
})
