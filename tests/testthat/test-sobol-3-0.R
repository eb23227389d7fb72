# Sobol draws keep the bits of lodiseq 3.0.0 for the same arguments: the
# fingerprints its draws had (fixtures/make_sobol_3_0_draws.R made them with
# 3.0.0 installed), case by case.

test_that("every draw of the 3.0.0 fixture gives its bits", {
  source(test_path("fixtures", "sobol_3_0_cases.R"), local = TRUE)
  stored <- read.table(test_path("fixtures", "sobol_3_0_draws.txt"), comment.char = "#",
                       col.names = c("case", "fingerprint"), colClasses = "character")
  expect_setequal(stored$case, names(sobol_3_0_cases))
  light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")
  for (i in seq_len(nrow(stored))) {
    if (light && i %% 8 != 0) next
    value <- suppressWarnings(sobol_3_0_cases[[stored$case[i]]]())
    expect_identical(.Call(lodiseq:::C_fingerprint, value), stored$fingerprint[i],
                     label = stored$case[i])
  }
})
