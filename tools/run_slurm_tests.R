# The Slurm tests against the installed package, with a count of what
# passed, also written to a counts file ("N passed, N failed, N skipped"):
# `make test-slurm` runs this on the cluster it starts. On the cluster no
# test may skip.
# usage: Rscript tools/run_slurm_tests.R COUNTS_FILE
counts_file <- commandArgs(trailingOnly = TRUE)[1L]
if (is.na(counts_file)) stop("usage: Rscript tools/run_slurm_tests.R COUNTS_FILE")
results <- as.data.frame(testthat::test_file("tests/testthat/test-slurm.R", package = "lodiseq",
                                             load_package = "installed"))
passed <- sum(results$failed == 0 & !results$error & !results$skipped)
failed <- sum(results$failed > 0 | results$error)
skipped <- sum(results$skipped)
line <- sprintf("%d passed, %d failed, %d skipped", passed, failed, skipped)
dir.create(dirname(counts_file), recursive = TRUE, showWarnings = FALSE)
writeLines(line, paste0(counts_file, ".tmp"))
invisible(file.rename(paste0(counts_file, ".tmp"), counts_file))
cat("Slurm tests:", line, "\n")
if (failed > 0 || skipped > 0 || passed == 0) quit(status = 1)
