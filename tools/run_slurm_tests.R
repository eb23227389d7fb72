# The Slurm tests against the installed package, with a count of what
# passed, also written to a counts file (tools/testthat_counts.R):
# `make test-slurm` runs this on the cluster it starts. On the cluster no
# test may skip.
# usage: Rscript tools/run_slurm_tests.R COUNTS_FILE
counts_file <- commandArgs(trailingOnly = TRUE)[1L]
if (is.na(counts_file)) stop("usage: Rscript tools/run_slurm_tests.R COUNTS_FILE")
source(file.path("tools", "testthat_counts.R"))
results <- testthat::test_file("tests/testthat/test-slurm.R", package = "lodiseq",
                               load_package = "installed")
counts <- testthat_counts(results)
write_counts(counts, counts_file)
cat("Slurm tests:", format_counts(counts), "\n")
if (counts[["failed"]] > 0 || counts[["skipped"]] > 0 || counts[["passed"]] == 0) quit(status = 1)
