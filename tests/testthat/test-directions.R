# The two sets of direction numbers of the R functions' Sobol sequences:
# Joe and Kuo's 2003 set (the default, 1111 dimensions) and their 2008 set
# (21201 dimensions), whose unscrambled points are SciPy's, bit for bit.

# MD5 of columns of x as the integers x * 2^30, 32-bit little-endian, column
# after column: the digest the fixture holds.
column_digest <- function(x) {
  file <- tempfile()
  on.exit(unlink(file))
  integers <- x * 2^30
  stopifnot(all(integers == trunc(integers)))
  writeBin(as.integer(integers), file, size = 4L, endian = "little")
  unname(tools::md5sum(file))
}

test_that("unscrambled 2008 points from index 0 are SciPy's, bit for bit", {
  fixture <- utils::read.table(test_path("fixtures", "sobol_2008_scipy.txt"), comment.char = "#",
                               col.names = c("d", "n", "first", "last", "md5"),
                               colClasses = c(rep("numeric", 4), "character"))
  for (shape in split(fixture, paste(fixture$d, fixture$n))) {
    x <- sobol_points(shape$n[1], shape$d[1], directions = "joe-kuo-2008")
    for (i in seq_len(nrow(shape))) {
      expect_identical(column_digest(x[, shape$first[i]:shape$last[i], drop = FALSE]), shape$md5[i],
                       info = sprintf("d %d, n %d, columns %d to %d", shape$d[i], shape$n[i],
                                      shape$first[i], shape$last[i]))
    }
  }
  # The fixture's maker checked that SciPy's points in d = 2 .. 39 are the
  # first columns of those in 40; so must ours be, from a generator too.
  widest <- sobol_points(2^16, 40, directions = "joe-kuo-2008")
  for (d in if (identical(Sys.getenv("LODISEQ_LIGHT"), "true")) c(2, 17, 39) else 2:39) {
    g <- sobol_generator(d, directions = "joe-kuo-2008")
    expect_identical(qmc_draw(g, 2^16), widest[, seq_len(d)], info = d)
  }
})

test_that("the sets share two coordinates and differ from the third on", {
  old <- sobol_points(256, 5)
  new <- sobol_points(256, 5, directions = "joe-kuo-2008")
  expect_identical(old[, 1:2], new[, 1:2])
  for (j in 3:5) expect_false(identical(old[, j], new[, j]), info = j)
  expect_identical(sobol_points(256, 5, directions = "joe-kuo-2003"), old)
  # Scrambled, the first two coordinates still agree in every mode: the
  # scramble depends on the seed and the coordinate, not on the set.
  for (mode in 1:3) {
    a <- sobol_points(64, 3, mode, seed = 5)
    b <- sobol_points(64, 3, mode, seed = 5, directions = "joe-kuo-2008")
    expect_identical(a[, 1:2], b[, 1:2], info = mode)
  }
})

test_that("a 2008 generator keeps its set through clones, scrambles, splits and files", {
  g <- sobol_generator(2520, "owen-faure-tezuka", seed = 9, directions = "joe-kuo-2008")
  expect_identical(.Call(lodiseq:::C_info, g, "generator")$directions, "joe-kuo-2008")
  first <- qmc_draw(g, 16)
  expect_identical(first, sobol_points(16, 2520, "owen-faure-tezuka", seed = 9,
                                       directions = "joe-kuo-2008"))
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(g, file)
  restored <- readRDS(file)
  expect_identical(qmc_draw(restored, 16), qmc_draw(qmc_clone(g), 16))
  expect_identical(qmc_draw(qmc_reset(restored), 16), first)
  for (r in qmc_scrambles(g, 2)) {
    expect_identical(.Call(lodiseq:::C_info, r, "generator")$directions, "joe-kuo-2008")
  }
  parts <- qmc_split(qmc_reset(g), 2, 8)
  expect_identical(rbind(qmc_draw(parts[[1]], 8), qmc_draw(parts[[2]], 8)), first)
})

test_that("qmc_integrate takes the set and records it", {
  f <- function(x) rowSums(x)
  r <- qmc_integrate(f, 1500, 64, replicates = 2, seed = 3, directions = "joe-kuo-2008")
  expect_identical(r$settings$directions, "joe-kuo-2008")
  expect_match(format(r)[3], "(nested-uniform, joe-kuo-2008)", fixed = TRUE)
  expect_equal(r$estimate, 750, tolerance = 1e-3)
  expect_error(qmc_integrate(f, 3, 64, sequence = "halton", seed = 1, directions = "joe-kuo-2008"),
               "`directions` chooses the direction numbers of Sobol points")
})

test_that("dimensions and sets are checked, with messages that say which", {
  expect_error(sobol_points(1, 1260),
               paste0("`dimension` must be a single whole number from 1 to 1111 \\(with directions ",
                      "\"joe-kuo-2003\"; \"joe-kuo-2008\" goes to 21201\\), not 1260"))
  expect_identical(dim(sobol_points(1, 21201, directions = "joe-kuo-2008")), c(1L, 21201L))
  expect_error(sobol_generator(21202, directions = "joe-kuo-2008"),
               "from 1 to 21201 \\(with directions \"joe-kuo-2008\"\\), not 21202")
  for (bad in list("joe-kuo", NA_character_, c("joe-kuo-2008", "joe-kuo-2003"), 2008, NULL)) {
    expect_error(sobol_generator(3, directions = bad),
                 "`directions` must be \"joe-kuo-2003\" or \"joe-kuo-2008\"", info = deparse(bad))
  }
  g <- sobol_generator(1200, directions = "joe-kuo-2008")
  g$direction_set <- 0L  # 1200 coordinates have no 2003 numbers
  expect_error(qmc_draw(g, 1), "`generator` is damaged: its dimension must be one integer from 1 to 1111")
})
