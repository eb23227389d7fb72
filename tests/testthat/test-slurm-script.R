# plan_slurm()'s checks of resources, and the job scripts batchtools writes
# from lodiseq's template, without a cluster: the script's shell lines run by
# sh with a stand-in for Rscript. test-slurm.R submits such scripts to a real
# cluster, where sbatch reads their #SBATCH lines.

skip_without_batchtools <- function() {
  skip_on_os("windows")
  skip_if_not_installed("batchtools")
}

# The job script that lodiseq's template makes for the first job of a
# registry in `folder`, as batchtools writes it before it calls sbatch.
job_script <- function(folder, resources = list(), name = NULL) {
  registry <- suppressMessages(batchtools::makeRegistry(tempfile("registry", folder),
                                                        make.default = FALSE, conf.file = NA))
  suppressMessages(batchtools::batchMap(function(i) i, 1:2, reg = registry))
  if (!is.null(name)) batchtools::setJobNames(1, name, reg = registry)
  collection <- batchtools::makeJobCollection(1, resources = resources, reg = registry)
  template <- batchtools::cfReadBrewTemplate(slurm_template(), "##")
  list(path = batchtools::cfBrewTemplate(registry, template, collection),
       collection = collection)
}

# The error that writing the script stops with (brew also prints it).
script_error <- function(...) {
  error <- NULL
  utils::capture.output(type = "message",
                        error <- tryCatch({job_script(...); NULL}, error = identity))
  if (is.null(error)) "no error" else conditionMessage(error)
}

test_that("plan_slurm() refuses resources that are not numbers or plain names, naming them", {
  skip_if_not_installed("future.batchtools")
  before <- future::plan()
  whole <- function(upper) paste0("a single whole number from 1 to ", upper)
  seconds <- "a positive number of seconds, at most 2147483647"
  megabytes <- paste(whole(2147483647), "(megabytes per CPU)")
  name <- paste("the name of a partition (letters, digits, \"_\", \".\" and \"-\"),",
                "or several separated by commas")
  # The resources, the argument named, what is allowed, what was given.
  cases <- list(
    list("x", "resources", "a list", "\"x\""),
    list(list(600), "resources", "a list whose elements all have names of their own",
         "a list of length 1"),
    list(list(ncpus = 0), "resources$ncpus", whole(65533), "0"),
    list(list(ncpus = 1.5), "resources$ncpus", whole(65533), "1.5"),
    list(list(ncpus = "2"), "resources$ncpus", whole(65533), "\"2\""),
    list(list(walltime = 0), "resources$walltime", seconds, "0"),
    list(list(walltime = -60), "resources$walltime", seconds, "-60"),
    list(list(walltime = Inf), "resources$walltime", seconds, "Inf"),
    list(list(walltime = NA_real_), "resources$walltime", seconds, "NA"),
    list(list(walltime = "1:00:00"), "resources$walltime", seconds, "\"1:00:00\""),
    list(list(memory = 0.5), "resources$memory", megabytes, "0.5"),
    list(list(memory = 1e12), "resources$memory", megabytes, "1e+12"),
    list(list(memory = c(100, 200)), "resources$memory", megabytes,
         "a numeric vector of length 2"),
    list(list(partition = "main\ntouch pwned"), "resources$partition", name,
         "\"main\\ntouch pwned\""),
    list(list(partition = "main; touch pwned"), "resources$partition", name,
         "\"main; touch pwned\""),
    list(list(partition = "$(touch pwned)"), "resources$partition", name, "\"$(touch pwned)\""),
    list(list(partition = ""), "resources$partition", name, "\"\""),
    list(list(partition = "a,,b"), "resources$partition", name, "\"a,,b\""),
    list(list(partition = c("a", "b")), "resources$partition", name,
         "a character vector of length 2"))
  for (case in cases) {
    expect_error(plan_slurm(resources = case[[1]]),
                 paste0("`", case[[2]], "` must be ", case[[3]], ", not ", case[[4]], "."),
                 fixed = TRUE)
    # Nothing changed: the plan in force is the one before.
    expect_identical(future::plan(), before)
  }
  # Values Slurm takes: several partitions, fractional seconds, integers.
  old <- plan_slurm(resources = list(ncpus = 2L, walltime = 90.5, memory = 1000,
                                     partition = "main,long-2.x_y", chunks.as.arrayjobs = FALSE))
  future::plan(old)
  expect_identical(future::plan(), before)
})

test_that("a job script carries each value exactly: R gets the job's path as an argument", {
  skip_without_batchtools()
  folder <- hostile_folder()
  old_wd <- setwd(folder)
  on.exit(setwd(old_wd), add = TRUE)
  job <- job_script(folder, name = "it's \"$(touch pwned)\" `touch pwned`")
  # sh runs the script as Slurm would, with a stand-in for Rscript that
  # records its environment's R_LIBS and its arguments.
  bin <- file.path(folder, "bin")
  dir.create(bin)
  record <- file.path(folder, "record")
  writeLines(c("#!/bin/sh", "printf '%s\\0' \"$R_LIBS\" \"$@\" > \"$LODISEQ_RECORD\""),
             file.path(bin, "Rscript"))
  Sys.chmod(file.path(bin, "Rscript"), "0755")
  old_path <- Sys.getenv("PATH")
  on.exit({Sys.setenv(PATH = old_path); Sys.unsetenv("LODISEQ_RECORD")}, add = TRUE)
  Sys.setenv(PATH = paste(bin, old_path, sep = ":"), LODISEQ_RECORD = record)
  expect_identical(system2("sh", shQuote(job$path)), 0L)
  bytes <- readBin(record, "raw", file.size(record))
  ends <- which(bytes == as.raw(0))
  words <- mapply(function(from, to) rawToChar(bytes[seq.int(from, length.out = to - from)]),
                  c(1L, head(ends, -1L) + 1L), ends)
  expect_identical(words[[1]], paste(normalizePath(.libPaths()), collapse = ":"))
  expect_identical(words[[2]], "-e")
  # The R code holds no value; the job collection's path follows it.
  expect_false(grepl("pwned", words[[3]], fixed = TRUE))
  expect_identical(words[-(1:3)], as.character(job$collection$uri))
  expect_false(pwned(folder))
})

test_that("the template refuses bad resources and what an #SBATCH line cannot carry", {
  skip_without_batchtools()
  folder <- hostile_folder()
  # batchtools users give resources to submitJobs(), which the template reads.
  expect_match(script_error(folder, list(partition = "main\ntouch pwned")),
               "`resources$partition` must be the name of a partition", fixed = TRUE)
  expect_match(script_error(folder, list(walltime = "600")),
               "`resources$walltime` must be a positive number of seconds", fixed = TRUE)
  expect_match(script_error(folder, list(memory = 0.5)),
               "`resources$memory` must be a single whole number", fixed = TRUE)
  expect_match(script_error(folder, name = "line\ntouch pwned"),
               "The job's name \"line\\ntouch pwned\" holds a control character", fixed = TRUE)
  newline <- file.path(folder, "a\nb")
  dir.create(newline)
  expect_match(script_error(newline), paste0("The log file's path \".*a\\\\nb/registry[0-9a-f]+",
                                             "/logs/job[0-9a-f]+\\.log\" holds a control character"))
  colon <- file.path(folder, "lib:rary")
  dir.create(colon)
  old_libraries <- .libPaths()
  on.exit(.libPaths(old_libraries), add = TRUE)
  .libPaths(c(colon, old_libraries))
  expect_match(script_error(folder),
               "lib:rary\" holds a \":\", which R_LIBS cannot carry into a job", fixed = TRUE)
  expect_false(pwned(folder))
})
