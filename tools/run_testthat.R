# The R suite against the installed package, as testthat reports it, then
# its count of test cases (tools/testthat_counts.R) written to a counts
# file. Fails when a case failed or none ran. tools/run_r_tests.sh runs it,
# and so does the valgrind run, under R -d.
# usage: Rscript tools/run_testthat.R COUNTS_FILE
counts_file <- commandArgs(trailingOnly = TRUE)[1L]
if (is.na(counts_file)) stop("usage: Rscript tools/run_testthat.R COUNTS_FILE")
source(file.path("tools", "testthat_counts.R"))

results <- testthat::test_dir("tests/testthat", package = "lodiseq", load_package = "installed",
                              stop_on_failure = FALSE)
counts <- testthat_counts(results)
write_counts(counts, counts_file)
cat("R test cases:", format_counts(counts), "\n")
if (counts[["failed"]] > 0 || sum(counts) == 0) quit(status = 1)
