# Replicates on a real Slurm cluster, through future.batchtools and
# batchtools, with the template lodiseq ships. `make test-slurm` starts a
# one-node cluster for these (tools/slurm_cluster.sh) and requires them to
# run; elsewhere they are skipped unless a cluster answers.

slurm_answers <- function() {
  if (!nzchar(Sys.which("sinfo"))) return(FALSE)
  states <- tryCatch(suppressWarnings(system2("sinfo", c("-h", "-o", "%T"), stdout = TRUE,
                                              stderr = FALSE)),
                     error = function(e) character(0))
  is.null(attr(states, "status")) && length(states) > 0 && any(nzchar(states))
}

skip_without_slurm <- function() {
  required <- identical(Sys.getenv("LODISEQ_SLURM_TESTS"), "true")
  if (required) {
    if (!slurm_answers()) stop("the Slurm tests were asked for, but no Slurm cluster answers")
    return(invisible())
  }
  skip_on_cran()
  skip_if_not(slurm_answers(), "no Slurm cluster answers (make test-slurm starts one)")
  skip_if_not_installed("future.batchtools")
}

# The plan of these tests: lodiseq's template, latencies for one machine,
# registries in a folder of the test's own.
# `cache` NULL: future.batchtools' default, .future in the working directory.
use_slurm <- function(workers = NULL, resources = list(),
                      cache = file.path(tempdir(), "future-registries"), envir = parent.frame()) {
  # A failed job's registry goes too: nothing is left to look at after the test.
  old_path <- options(future.cache.path = cache, future.delete = TRUE)
  old_plan <- plan_slurm(workers = workers, resources = resources, scheduler.latency = 0.1,
                         fs.latency = 5)
  withr_restore <- function() {
    future::plan(old_plan)
    options(old_path)
  }
  do.call(on.exit, list(substitute(withr_restore()), add = TRUE), envir = envir)
}

A <- 2
integrand <- function(x) {
  cbind(value = A * exp(rowSums(x)), job = as.numeric(Sys.getenv("SLURM_JOB_ID", "0")))
}

test_that("replicates on Slurm give the sequential bits, a job per replicate or two jobs", {
  skip_without_slurm()
  sequential <- qmc_integrate(integrand, 2, 1024, replicates = 4, seed = 1)
  expect_true(all(sequential$replicate_values[, "job"] == 0))
  for (workers in list(NULL, 2)) {
    use_slurm(workers)
    on_slurm <- qmc_integrate(integrand, 2, 1024, replicates = 4, seed = 1, backend = "future")
    # The free variable A reached the jobs; the values are the sequential bits.
    expect_identical(on_slurm$replicate_values[, "value"], sequential$replicate_values[, "value"])
    expect_identical(on_slurm$estimate[["value"]], sequential$estimate[["value"]])
    # The jobs ran under Slurm: their job ids, one per job.
    jobs <- on_slurm$replicate_values[, "job"]
    expect_true(all(jobs > 0 & jobs == trunc(jobs)))
    expect_identical(length(unique(jobs)), if (is.null(workers)) 4L else 2L)
  }
})

# What Slurm says of a job it still remembers, such as "TimeLimit".
job_field <- function(job, field) {
  shown <- system2("scontrol", c("show", "job", "-o", job), stdout = TRUE)
  sub(paste0(".* ", field, "=([^ ]*) .*"), "\\1", paste0(" ", shown, " "))
}

test_that("in a hostile folder, jobs run with the resources asked and give the sequential bits", {
  skip_without_slurm()
  folder <- hostile_folder()
  old_wd <- setwd(folder)
  on.exit(setwd(old_wd), add = TRUE)
  where <- function(x) {
    cbind(value = A * exp(rowSums(x)), job = as.numeric(Sys.getenv("SLURM_JOB_ID", "0")),
          cpus = as.numeric(Sys.getenv("SLURM_CPUS_PER_TASK", "0")),
          memory = as.numeric(Sys.getenv("SLURM_MEM_PER_CPU", "0")),
          main = Sys.getenv("SLURM_JOB_PARTITION") == "main", here = getwd() == folder)
  }
  sequential <- qmc_integrate(where, 2, 512, replicates = 2, seed = 3)
  # The registry, its job scripts and logs in .future of the working directory.
  use_slurm(resources = list(ncpus = 2, walltime = 61, memory = 1, partition = "main"),
            cache = NULL)
  on_slurm <- qmc_integrate(where, 2, 512, replicates = 2, seed = 3, backend = "future")
  expect_identical(on_slurm$replicate_values[, "value"], sequential$replicate_values[, "value"])
  expect_identical(on_slurm$estimate[["value"]], sequential$estimate[["value"]])
  values <- on_slurm$replicate_values
  expect_true(all(values[, "job"] > 0))
  expect_true(all(values[, "cpus"] == 2 & values[, "memory"] == 1 & values[, "main"] == 1 &
                  values[, "here"] == 1))
  # 61 s, rounded up to whole minutes.
  expect_identical(vapply(as.character(values[, "job"]), job_field, "", "TimeLimit",
                          USE.NAMES = FALSE), rep("00:02:00", 2))
  expect_false(pwned(folder))
})

test_that("a failing replicate's own error reaches the user", {
  skip_without_slurm()
  use_slurm()
  failing <- function(x) stop("the integrand failed on purpose")
  expect_error(qmc_integrate(failing, 2, 64, replicates = 2, seed = 1, backend = "future"),
               "`f` stopped with an error in replicate [12]: the integrand failed on purpose")
})

test_that("qmc_replicate() as a job array in a hostile folder, combined, is qmc_integrate()'s result", {
  skip_without_slurm()
  skip_if_not_installed("batchtools")
  if (!nzchar(Sys.getenv("USER"))) Sys.setenv(USER = Sys.info()[["user"]])
  folder <- hostile_folder()
  old_wd <- setwd(folder)
  on.exit(setwd(old_wd), add = TRUE)
  registry <- suppressMessages(batchtools::makeRegistry(file.dir = "registry", seed = 1,
                                                        make.default = FALSE))
  registry$cluster.functions <- batchtools::makeClusterFunctionsSlurm(
    slurm_template(), array.jobs = TRUE, scheduler.latency = 0.1, fs.latency = 5)
  f <- function(x) exp(rowSums(x))
  suppressMessages(batchtools::batchMap(function(r, f) {
    list(part = lodiseq::qmc_replicate(f, 3, 512, replicate = r, seed = 7),
         name = Sys.getenv("SLURM_JOB_NAME"))
  }, r = 1:4, more.args = list(f = f), reg = registry))
  name <- "it's \"$(touch pwned)\" `touch pwned` %x #1"
  batchtools::setJobNames(1:4, rep(name, 4), reg = registry)
  # A partition that would be a shell line is refused, and nothing is submitted.
  utils::capture.output(type = "message", expect_error(
    batchtools::submitJobs(reg = registry, resources = list(partition = "main\ntouch pwned")),
    "`resources$partition` must be the name of a partition", fixed = TRUE))
  expect_identical(nrow(batchtools::findNotSubmitted(reg = registry)), 4L)
  suppressMessages(batchtools::submitJobs(reg = registry,
                                          resources = list(chunks.as.arrayjobs = TRUE)))
  expect_true(batchtools::waitForJobs(reg = registry, timeout = 120))
  results <- batchtools::reduceResultsList(reg = registry)
  expect_identical(qmc_combine(lapply(results, `[[`, "part")),
                   qmc_integrate(f, 3, 512, replicates = 4, seed = 7))
  expect_identical(unique(vapply(results, `[[`, "", "name")), name)
  # Each task wrote its own log where batchtools reads it.
  for (id in 1:4) {
    expect_match(batchtools::getLog(id, reg = registry), "[bt]: Starting calculation of 1 jobs",
                 fixed = TRUE, all = FALSE)
  }
  expect_false(pwned(folder))
})
