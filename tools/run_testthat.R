# The R suite against the installed package, as testthat reports it, then
# its count of test cases (a test_that() block, or code outside one that
# failed) written to a counts file: "N passed, N failed, N skipped". Fails
# when a case failed or none ran. tools/run_r_tests.sh runs it, and so does
# the valgrind run, under R -d.
# usage: Rscript tools/run_testthat.R COUNTS_FILE
counts_file <- commandArgs(trailingOnly = TRUE)[1L]
if (is.na(counts_file)) stop("usage: Rscript tools/run_testthat.R COUNTS_FILE")

results <- testthat::test_dir("tests/testthat", package = "lodiseq", load_package = "installed",
                              stop_on_failure = FALSE)
cases <- as.data.frame(results)
failed <- cases$failed > 0 | cases$error
skipped <- cases$skipped & !failed
counts <- c(passed = sum(!failed & !skipped), failed = sum(failed), skipped = sum(skipped))

dir.create(dirname(counts_file), recursive = TRUE, showWarnings = FALSE)
writeLines(sprintf("%d passed, %d failed, %d skipped", counts[["passed"]], counts[["failed"]],
                   counts[["skipped"]]), paste0(counts_file, ".tmp"))
invisible(file.rename(paste0(counts_file, ".tmp"), counts_file))
cat(sprintf("R test cases: %d passed, %d failed, %d skipped\n", counts[["passed"]],
            counts[["failed"]], counts[["skipped"]]))
if (counts[["failed"]] > 0 || nrow(cases) == 0) quit(status = 1)
