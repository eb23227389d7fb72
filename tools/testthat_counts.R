# The cases of a testthat run, counted: a test_that() block, or code
# outside one that failed, is a case; it failed if an expectation failed
# or it stopped with an error, it was skipped if it skipped (an empty test
# among them) and did not fail, and it passed otherwise, warnings or not.
# tools/run_testthat.R and tools/run_slurm_tests.R source this file.
testthat_counts <- function(results) {
  cases <- as.data.frame(results)
  failed <- cases$failed > 0 | cases$error
  skipped <- cases$skipped & !failed
  c(passed = sum(!failed & !skipped), failed = sum(failed), skipped = sum(skipped))
}

# "N passed, N failed, N skipped", the form every suite's counts file takes.
format_counts <- function(counts) {
  sprintf("%d passed, %d failed, %d skipped", counts[["passed"]], counts[["failed"]],
          counts[["skipped"]])
}

# Written whole or not at all, so that a run cut short leaves no half line.
write_counts <- function(counts, file) {
  dir.create(dirname(file), recursive = TRUE, showWarnings = FALSE)
  writeLines(format_counts(counts), paste0(file, ".tmp"))
  invisible(file.rename(paste0(file, ".tmp"), file))
}
