test_that("halton_f is reached by its exported name and gives the known points", {
  expect_false("halton_f" %in% names(getDLLRegisteredRoutines("lodiseq")$.Fortran))
  r <- halton_call(6, 2)
  expect_identical(matrix(r$points, 6), matrix(c(
    0.5,   0.3333333333333333,
    0.25,  0.6666666666666666,
    0.75,  0.1111111111111111,
    0.125, 0.4444444444444444,
    0.625, 0.7777777777777777,
    0.375, 0.2222222222222222), ncol = 2, byrow = TRUE))
  expect_identical(r$bases, c(2L, 3L))
  expect_identical(r$offset, 7L)
})

test_that("the normal transform and the far indices are exact", {
  r <- halton_call(1, 5, transform = 1L)
  expect_identical(r$points, c(0, -0x1.b910962c0f158p-2, -0.8416212414824067,
                               -1.067570529084071, -1.335177752345793))
  base2 <- halton_call(2, 1, bases = 2L, offset = 1048575L, init = 0L)
  expect_identical(base2$points, c(0.9999990463256836, 4.76837158203125e-07))
})

test_that("a Halton sequence continues across calls", {
  whole <- halton_call(6, 3)
  first <- halton_call(3, 3)
  rest <- halton_call(3, 3, bases = first$bases, offset = first$offset, init = 0L)
  expect_identical(rbind(matrix(first$points, 3), matrix(rest$points, 3)),
                   matrix(whole$points, 6))
  expect_identical(rest$offset, 7L)
})

test_that("the bases are the first primes, also in many dimensions", {
  expect_identical(tail(halton_call(0, 1111)$bases, 1), 8933L)
  r <- halton_call(0, 10000)
  expect_identical(r$bases[c(1:5, 10000)], c(2L, 3L, 5L, 7L, 11L, 104729L))
  expect_identical(r$offset, 1L)
})
