# Lattice points against their definition, computed here in exact integer
# arithmetic: products of integers below 2^39 and their remainders are
# exact in doubles.

# Published components of the generating vector, by dimension.
published_z <- c(`1` = 1, `2` = 182667, `3` = 213731, `5` = 96013, `10` = 464421,
                 `100` = 407265, `1000` = 82181, `5000` = 179051, `9124` = 247829,
                 `9125` = 256517)

# The m bits of k, mirrored: 2^m phi_2(k) for k < 2^m.
mirrored <- function(k, m) {
  r <- 0
  for (b in seq_len(m) - 1) r <- r + (k %/% 2^b) %% 2 * 2^(m - 1 - b)
  r
}
# Point k of the sequence in every coordinate of z: frac(phi_2(k) z), as
# (mirrored(k, 20) z mod 2^20) / 2^20.
lattice_rows <- function(k, z) {
  (outer(mirrored(k, 20), z) %% 2^20) / 2^20
}
# The whole vector, from the file it was generated from when the sources are
# at hand, or from the generator's point at index 2^19 (phi_2 = 2^-20).
generating_vector <- function() {
  g <- lattice_generator(9125)
  qmc_skip(g, 2^19)
  drop(qmc_draw(g, 1)) * 2^20
}

test_that("the generating vector is the published one", {
  z <- generating_vector()
  expect_identical(z[as.integer(names(published_z))], unname(published_z))
  expect_true(all(z %% 2 == 1 & z < 2^19))
  file <- test_path("..", "..", "data-raw", "lattice_kuo_9125.tsv")
  skip_if_not(file.exists(file), "the data's sources are not here")
  table <- utils::read.delim(file, comment.char = "#")
  expect_identical(z, as.double(table$z))
})

test_that("the first 2^m points are the lattice frac(i z / 2^m), for every m up to 20", {
  z <- generating_vector()[1:3]
  for (m in 0:20) {
    x <- lattice_points(2^m, 3)
    # Coordinate 1 has z_1 = 1: ordered by it, row i + 1 is point i.
    i <- 0:(2^m - 1)
    expected <- (outer(i, z) %% 2^m) / 2^m
    expect_identical(x[order(x[, 1]), , drop = FALSE], expected, info = paste("m =", m))
    # In the sequence's own order, point k is frac(phi_2(k) z).
    if (m %in% c(0, 1, 7, 20)) {
      expect_identical(x, (outer(mirrored(i, m), z) %% 2^m) / 2^m, info = paste("m =", m))
    }
  }
})

test_that("every coordinate up to 9125 is exact, after skips and in pieces", {
  z <- generating_vector()
  expect_identical(lattice_points(64, 9125), lattice_rows(0:63, z))
  g <- lattice_generator(9125)
  qmc_skip(g, 777777)
  pieces <- rbind(qmc_draw(g, 37), qmc_draw(g, 1), qmc_draw(g, 62))
  expect_identical(pieces, lattice_rows(777777:777876, z))
  # The last points there are.
  qmc_skip(g, 2^20 - 16 - qmc_position(g) + 1)
  expect_identical(qmc_draw(g, 16), lattice_rows((2^20 - 16):(2^20 - 1), z))
  expect_identical(qmc_position(g), 2^20 + 1)
  expect_error(qmc_draw(g, 1), "the generator has only 0 points left")
  # A table of dimensions, each its own generator, across a tile's rows.
  for (d in as.integer(names(published_z))) {
    rows <- if (d <= 100) 5000 else 300
    k <- c(seq_len(rows) - 1, 2^20 - 1)
    h <- lattice_generator(d)
    x <- rbind(qmc_draw(h, rows), {qmc_skip(h, 2^20 - rows - 1); qmc_draw(h, 1)})
    expect_identical(x, lattice_rows(k, z[seq_len(d)]), info = paste("dimension", d))
  }
})

test_that("a shift moves each coordinate by one constant, exactly, and the tent folds it", {
  z <- generating_vector()[1:6]
  plain <- lattice_points(4096, 6)
  g <- lattice_generator(6, "random", seed = 11)
  shifted <- qmc_draw(g, 4096)
  delta <- (shifted - plain) %% 1
  expect_identical(delta, matrix(delta[1, ], 4096, 6, byrow = TRUE))
  expect_identical((shifted - delta) %% 1, plain)
  # Odd multiples of 2^-53: never 0 or 1.
  expect_true(all((shifted * 2^53) %% 2 == 1))
  expect_true(all(shifted > 0 & shifted < 1))
  tent <- qmc_draw(lattice_generator(6, "random", seed = 11, periodise = "tent"), 4096)
  expect_identical(tent, 1 - abs(2 * shifted - 1))
  expect_true(all(tent > 0 & tent < 1))
  expect_identical(lattice_points(4096, 6, "random", seed = 11), shifted)
  expect_identical(lattice_points(8, 2, periodise = "tent"), 1 - abs(2 * lattice_points(8, 2) - 1))
  # Normal points are the normal quantiles of the uniform ones.
  normal <- qmc_draw(lattice_generator(6, "random", seed = 11), 4096, normal = TRUE)
  expect_equal(normal, qnorm(shifted), tolerance = 1e-14)
  # Scrambles: distinct shifts of one lattice, reproducible from the seed.
  s <- qmc_scrambles(g, 3)
  expect_identical(lapply(s, qmc_draw, n = 16), lapply(qmc_scrambles(qmc_clone(g), 3), qmc_draw, n = 16))
  deltas <- lapply(s, function(h) (qmc_draw(qmc_reset(h), 64) - plain[1:64, ]) %% 1)
  for (delta in deltas) expect_identical(delta, matrix(delta[1, ], 64, 6, byrow = TRUE))
  expect_identical(length(unique(lapply(deltas, function(delta) delta[1, ]))), 3L)
})

test_that("randomly shifted lattices are unbiased, each coordinate uniform", {
  smooth <- function(x) {
    p <- rep(1, nrow(x))
    for (j in seq_len(ncol(x))) p <- p * (1 + (x[, j] - 0.5) / j^2)
    p
  }
  corner <- function(x) as.numeric(x[, 1] < 0.3 & x[, 2] < 0.6)  # a discontinuous integrand: 0.18
  for (tent in c("none", "tent")) {
    means <- vapply(1:100, function(seed) {
      x <- lattice_points(1024, 5, "random", seed = seed, periodise = tent)
      c(mean(smooth(x)), mean(corner(x)))
    }, numeric(2))
    for (k in 1:2) {
      truth <- c(1, 0.18)[k]
      se <- sd(means[k, ]) / 10
      expect_lt(abs(mean(means[k, ]) - truth), 4 * se, label = paste(tent, k))
    }
    # The first point is the shift (or its tent): uniform in every
    # coordinate, over the 100 seeds.
    firsts <- vapply(1:100, function(seed) lattice_points(1, 5, "random", seed = seed,
                                                          periodise = tent)[1, ], numeric(5))
    for (j in 1:5) {
      p <- suppressWarnings(stats::ks.test(firsts[j, ], "punif"))$p.value
      expect_gt(p, 0.001, label = paste(tent, "coordinate", j))
    }
  }
})

test_that("lattice generators clone, skip, reset, split, print and serialize", {
  g <- lattice_generator(7, "random", seed = 3, periodise = "tent")
  first <- qmc_draw(g, 512)
  h <- qmc_clone(g)
  expect_identical(qmc_draw(g, 512), qmc_draw(h, 512))
  expect_identical(qmc_draw(qmc_reset(g), 512), first)
  qmc_skip(qmc_reset(g), 256)
  expect_identical(qmc_draw(g, 256), first[257:512, ])
  expect_identical(qmc_position(g), 513)
  parts <- qmc_split(qmc_reset(g), blocks = 4, size = 128)
  expect_identical(do.call(rbind, lapply(parts, qmc_draw, n = 128)), first)
  qmc_skip(g, 512)
  for (copy in list(unserialize(serialize(g, NULL)), unserialize(serialize(g, NULL, ascii = TRUE)))) {
    expect_identical(qmc_draw(copy, 64), qmc_draw(qmc_clone(g), 64))
  }
  printed <- utils::capture.output(print(g))
  expect_identical(printed[1:5], c("<lodiseq lattice generator>", "  dimension:   7",
                                   "  shift:       random", "  periodise:   tent",
                                   "  seed:        3"))
  expect_match(printed, "position:    513 \\(next index 512\\)", all = FALSE)
  expect_match(format(qmc_scrambles(g, 2)[[2]]), "seed:        3 \\(scramble 2\\)", all = FALSE)
  expect_match(format(lattice_generator(2)), "seed:        none", all = FALSE)
})

test_that("lattice arguments, draws and damage are refused clearly", {
  expect_error(lattice_generator(9126), "`dimension` must be a single whole number from 1 to 9125")
  expect_error(lattice_generator(2, "owen"), "`shift` must be \"none\" or \"random\"")
  expect_error(lattice_generator(2, seed = 1), "takes no seed")
  expect_error(lattice_generator(2, periodise = "baker"), "`periodise` must be \"none\" or \"tent\"")
  expect_error(lattice_points(2^20 + 1, 2), "`n` must be")
  expect_error(qmc_scrambles(lattice_generator(2), 2), "`generator` is not scrambled")
  g <- lattice_generator(2, "random", seed = 1)
  expect_error(qmc_skip(g, 2^20 + 1), "left")
  expect_warning(qmc_draw(g, 3), class = "lodiseq_unbalanced_draw")
  expect_warning(lattice_points(3, 2, "random", seed = 1), "a draw of 3 points is not a power of two")
  expect_no_warning(qmc_draw(lattice_generator(2), 3))
  # Infinite normal quantiles: the origin, and with the tent index 1 (1/2 -> 1).
  expect_warning(lattice_points(2, 2, normal = TRUE), class = "lodiseq_infinite_normal")
  tent <- lattice_generator(2, periodise = "tent")
  qmc_skip(tent, 1)
  expect_warning(x <- qmc_draw(tent, 1, normal = TRUE), "index 1 of an unshifted lattice")
  expect_identical(x, matrix(Inf, 1, 2))
  expect_no_warning(qmc_draw(tent, 4, normal = TRUE))
  expect_no_warning(lattice_points(4, 2, "random", seed = 1, normal = TRUE, periodise = "tent"))
  # A damaged generator is refused, whatever the field.
  damages <- list(dimension = 9126L, shift = 2L, periodise = 2L, state = 2^20 + 1, seed = 2,
                  key = 1:4, replicate = -1L, state = NULL)
  for (i in seq_along(damages)) {
    h <- lattice_generator(3, "random", seed = 1)
    if (is.null(damages[[i]])) rm(list = names(damages)[i], envir = h)
    else assign(names(damages)[i], damages[[i]], envir = h)
    expect_error(qmc_draw(h, 4), "`generator` is damaged", info = names(damages)[i])
  }
})

test_that("qmc_integrate on lattices: shifted replicates, tent, tolerances and by hand", {
  smooth <- function(x) {
    p <- rep(1, nrow(x))
    for (j in seq_len(ncol(x))) p <- p * (1 + (x[, j] - 0.5) / j^2)
    p
  }
  r <- qmc_integrate(smooth, 4, 1024, replicates = 8, sequence = "lattice", periodise = "tent",
                     seed = 9)
  expect_identical(r$settings[c("sequence", "scrambling", "periodise")],
                   list(sequence = "lattice", scrambling = "random-shift", periodise = "tent"))
  # The replicates are the scrambles of the lattice generator, each drawn whole.
  scrambles <- qmc_scrambles(lattice_generator(4, "random", seed = 9, periodise = "tent"), 8)
  expect_equal(r$replicate_values, vapply(scrambles, function(g) mean(smooth(qmc_draw(g, 1024))), 1),
               tolerance = 1e-15)
  expect_lt(abs(r$estimate - 1), 4 * r$std_error)
  expect_lt(r$std_error, 1e-6)
  expect_match(format(r), "8 replicates of 1024 lattice points \\(random-shift, tent\\)", all = FALSE)
  # To a tolerance: the stage at 4096 points is the fixed run of 4096.
  unmet <- 0
  t <- withCallingHandlers(
    qmc_integrate(smooth, 4, 256, replicates = 8, sequence = "lattice", seed = 9,
                  periodise = "tent", abs_tol = 1e-12, n_max = 4096),
    lodiseq_tolerance_not_met = function(w) {
      unmet <<- unmet + 1
      invokeRestart("muffleWarning")
    })
  expect_identical(unmet, 1)
  expect_identical(t$stages$n, 2^(8:12))
  fixed <- qmc_integrate(smooth, 4, 4096, replicates = 8, sequence = "lattice", seed = 9,
                         periodise = "tent")
  expect_identical(t$replicate_values, fixed$replicate_values)
  # By hand.
  parts <- lapply(1:8, function(i) qmc_replicate(smooth, 4, 1024, replicate = i, seed = 9,
                                                 sequence = "lattice", periodise = "tent"))
  expect_identical(qmc_combine(parts), r)
  expect_error(qmc_integrate(smooth, 4, 1000, sequence = "lattice"),
               "`n` must be a power of two for lattice points")
  expect_error(qmc_integrate(smooth, 4, 2^21, sequence = "lattice"), "`n` must be")
  expect_error(qmc_integrate(smooth, 9126, 1024, sequence = "lattice"), "`dimension` must be")
  expect_error(qmc_integrate(smooth, 4, 1024, sequence = "lattice", scrambling = "owen"),
               "`scrambling` must be \"random-shift\" \\(or \"random\"\\) for lattice points")
  # The shift has one name in both places it is chosen.
  expect_identical(qmc_integrate(smooth, 4, 256, sequence = "lattice", scrambling = "random",
                                 seed = 1),
                   qmc_integrate(smooth, 4, 256, sequence = "lattice", seed = 1))
  expect_identical(qmc_draw(lattice_generator(3, "random-shift", seed = 2), 8),
                   qmc_draw(lattice_generator(3, "random", seed = 2), 8))
  expect_error(qmc_integrate(smooth, 4, 1024, periodise = "tent"), "`periodise = \"tent\"` is for lattice points")
  expect_error(qmc_integrate(smooth, 4, 1024, sequence = "lattice", periodise = "x"), "`periodise` must be")
  expect_error(qmc_integrate(smooth, 4, 1024, sequence = "lattice", directions = "joe-kuo-2008"),
               "lattice points have none")
  expect_error(qmc_integrate(smooth, 4, 256, sequence = "lattice", abs_tol = 1, growth = 3),
               "`growth` must be 2 for lattice points")
  expect_error(qmc_integrate(smooth, 4, 256, sequence = "lattice", abs_tol = 1, n_max = 1000),
               "`n_max` must be a power of two for lattice points")
})
