# The Slurm tests against the installed package, with a count of what
# passed: `make test-slurm` runs this on the cluster it starts.
results <- as.data.frame(testthat::test_file("tests/testthat/test-slurm.R", package = "lodiseq",
                                             load_package = "installed"))
passed <- sum(results$failed == 0 & !results$error & !results$skipped)
failed <- sum(results$failed > 0 | results$error)
skipped <- sum(results$skipped)
cat(sprintf("Slurm tests: %d passed, %d failed, %d skipped\n", passed, failed, skipped))
if (failed > 0 || skipped > 0 || passed == 0) quit(status = 1)
