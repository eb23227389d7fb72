test_that("only the version routine and the Sobol driver are registered", {
  routines <- getDLLRegisteredRoutines("lodiseq")
  expect_identical(names(routines$.C), "version_lodiseq")
  expect_identical(routines$.C$version_lodiseq$numParameters, 1L)
  expect_identical(names(routines$.Fortran), "sobol_f")
  expect_identical(routines$.Fortran$sobol_f$numParameters, 11L)
  expect_length(routines$.Call, 0L)
  expect_length(routines$.External, 0L)
})

test_that("version_lodiseq reports 1.0.0 through .C", {
  expect_identical(.C("version_lodiseq", character(1), PACKAGE = "lodiseq")[[1]], "1.0.0")
  expect_identical(.C("version_lodiseq", "overwritten", PACKAGE = "lodiseq")[[1]], "1.0.0")
})

test_that("unregistered routines are reached by their exported names", {
  expect_true(is.loaded("sqnorm_", PACKAGE = "lodiseq"))
  expect_true(is.loaded("hqnorm_", PACKAGE = "lodiseq"))
  # .C and .Fortran drop the returned double: only the rewritten argument
  # comes back.
  expect_identical(.C("sqnorm_", prob = 0.975, PACKAGE = "lodiseq")$prob, 0.975)
  expect_identical(.Fortran("sqnorm", prob = 2, PACKAGE = "lodiseq")$prob, 0.999999)
  expect_identical(.Fortran("hqnorm", prob = -1, PACKAGE = "lodiseq")$prob, 1e-6)
  s <- .Fortran("initsobol", dimension = 2L, state = c(9, 9), scale = 0L,
                counter = 5L, directions = integer(60), scrambling = 0L,
                seed = 4711L, PACKAGE = "lodiseq")
  expect_identical(s$state, c(0, 0))
  expect_identical(s$counter, 0L)
  expect_identical(s$seed, 4711L)
  s <- .Fortran("nextsobol", dimension = 2L, state = s$state, scale = s$scale,
                counter = s$counter, directions = s$directions,
                PACKAGE = "lodiseq")
  expect_identical(s$state, c(0.5, 0.5))
  expect_identical(s$counter, 1L)
})
