# Sobol draws keep the bits of lodiseq 3.0.0 for the same arguments: the
# fingerprints its draws had (fixtures/make_sobol_3_0_draws.R made them with
# 3.0.0 installed), case by case.

test_that("every draw of the 3.0.0 fixture gives its bits", {
  source(test_path("fixtures", "sobol_3_0_cases.R"), local = TRUE)
  stored <- read.table(test_path("fixtures", "sobol_3_0_draws.txt"), comment.char = "#",
                       col.names = c("case", "fingerprint"), colClasses = "character")
  expect_setequal(stored$case, names(sobol_3_0_cases))
  # Under valgrind (LODISEQ_LIGHT=true) every eighth case runs, and the
  # integrals' bits are not compared: their integrands' rowSums() and the
  # means of their replicates add in R's long double, which valgrind
  # computes in double.
  light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")
  for (i in seq_len(nrow(stored))) {
    if (light && i %% 8 != 0) next
    value <- suppressWarnings(sobol_3_0_cases[[stored$case[i]]]())
    if (light && grepl("^(integrate|tolerance)/", stored$case[i])) next
    expect_identical(.Call(lodiseq:::C_fingerprint, value), stored$fingerprint[i],
                     label = stored$case[i])
  }
})

test_that("generators saved by 3.0.0 load, in every serialization format, and continue identically", {
  fixture <- readRDS(test_path("fixtures", "generators_3_0.rds"))
  expect_length(fixture, 2 * (5 + 3 * 10))
  for (name in names(fixture)) {
    g <- unserialize(fixture[[name]]$bytes)
    expect_s3_class(g, "lodiseq_sobol")
    next_draws <- suppressWarnings(list(qmc_draw(qmc_clone(g), 64),
                                        qmc_draw(qmc_skip(qmc_clone(g), 2^20), 5, normal = TRUE)))
    expect_identical(.Call(lodiseq:::C_fingerprint, next_draws), fixture[[name]]$next_draws,
                     label = name)
    # And they carry on as generators of today: saved again, drawn again.
    again <- unserialize(serialize(g, NULL, ascii = TRUE))
    expect_identical(suppressWarnings(qmc_draw(again, 3)), suppressWarnings(qmc_draw(g, 3)),
                     label = name)
    expect_identical(suppressWarnings(qmc_draw(again, 5)), suppressWarnings(qmc_draw(g, 5)),
                     label = name)
  }
})
