# Every 2^m consecutive Sobol points that start at a multiple of 2^m form a
# (t, m, s)-net, in every scrambling mode: counted here in elementary
# intervals, for every coordinate and for pairs of coordinates, with each
# pair's t computed from the unscrambled generator matrices.

# Row r (digit r) of coordinate j's generating matrix, restricted to the
# first m digits and the first m index bits: bit c is digit r of column
# c + 1 (the columns' first 21 digits are the first of their three parts).
generator_rows <- function(net, d, j, m) {
  v <- array(net$columns, c(53, d, 3))[seq_len(m), j, 1]
  vapply(seq_len(m), function(r) {
    as.integer(sum(bitwAnd(bitwShiftR(v, 21L - r), 1L) * 2^(seq_len(m) - 1)))
  }, integer(1))
}

rank_gf2 <- function(rows) {
  rank <- 0L
  while (length(rows) > 0) {
    pivot <- rows[1]
    rows <- rows[-1]
    if (pivot == 0L) next
    rank <- rank + 1L
    top <- bitwShiftL(1L, floor(log2(pivot)))
    rows <- ifelse(bitwAnd(rows, top) != 0L, bitwXor(rows, pivot), rows)
  }
  rank
}

# The smallest t for which the first p rows of one matrix and the first
# m - t - p rows of the other are independent for every p.
pair_t <- function(a, b, m) {
  for (t in 0:m) {
    if (all(vapply(0:(m - t), function(p) {
      rank_gf2(c(a[seq_len(p)], b[seq_len(m - t - p)])) == m - t
    }, logical(1)))) return(t)
  }
}

# Every elementary interval of volume 2^(t - m) in the projection holds 2^t.
balanced <- function(x, y, m, t) {
  all(vapply(0:(m - t), function(p) {
    q <- m - t - p
    cells <- floor(x * 2^p) * 2^q + floor(y * 2^q)
    all(tabulate(cells + 1, 2^(m - t)) == 2^t)
  }, logical(1)))
}

test_that("aligned blocks of 2^m points are nets in every mode", {
  set.seed(11)
  cases <- list(list(d = 2, m = c(4, 9)), list(d = 5, m = c(6, 12)), list(d = 40, m = c(7)),
                list(d = 1111, m = c(8)),
                list(d = 40, m = c(7), directions = "joe-kuo-2008"),
                list(d = 21201, m = c(6), directions = "joe-kuo-2008"))
  # Under valgrind, the widest start of all is too slow to take 16 times.
  if (identical(Sys.getenv("LODISEQ_LIGHT"), "true")) cases <- cases[-length(cases)]
  for (case in cases) {
    set <- if (is.null(case$directions)) "joe-kuo-2003" else case$directions
    plain <- .Call(lodiseq:::C_sobol_net, sobol_generator(case$d, directions = set))
    pairs <- if (case$d <= 5) t(combn(case$d, 2)) else
      rbind(c(1, 2), c(case$d - 1, case$d), c(1, case$d), t(replicate(8, sort(sample(case$d, 2)))))
    for (m in case$m) {
      rows <- vector("list", case$d)
      for (j in unique(c(pairs))) rows[[j]] <- generator_rows(plain, case$d, j, m)
      # Every randomisation: the 30-digit ones of version 3.0.0, the digital
      # shift, the linear and the nested uniform scramble.
      for (mode in 0:6) {
        for (seed in c(1, 987654321)) {
          g <- sobol_generator(case$d, mode, seed = if (mode) seed, directions = set)
          for (block in c(0, 3)) {
            qmc_skip(qmc_reset(g), block * 2^m)
            x <- qmc_draw(g, 2^m)
            where <- sprintf("%s, d %d, m %d, mode %d, seed %s, block %d", set, case$d, m, mode,
                             seed, block)
            # Every coordinate: one point in each interval of length 2^-m.
            cells <- floor(x * 2^m) + 1 + rep((seq_len(case$d) - 1) * 2^m, each = 2^m)
            expect_true(all(tabulate(cells, case$d * 2^m) == 1), info = where)
            for (i in seq_len(nrow(pairs))) {
              j <- pairs[i, 1]
              k <- pairs[i, 2]
              t <- pair_t(rows[[j]], rows[[k]], m)
              expect_true(balanced(x[, j], x[, k], m, t), info = paste(where, "pair", j, k, "t", t))
            }
          }
          if (mode == 0) break  # an unscrambled sequence has no seed
        }
      }
    }
  }
})

test_that("scrambled estimates converge faster than n^-1.4 on a smooth integrand", {
  # A product of exp(x_j / j), normalised to integral 1, in 5 dimensions; 30
  # scrambles per size. The RMSE of the 28 smallest errors of 30 is not ruled
  # by the rare scramble that leaves a digit fixed.
  w <- 1 / (1:5)
  f <- function(x) {
    p <- rep(1, nrow(x))
    for (j in 1:5) p <- p * exp(x[, j] * w[j]) * w[j] / (exp(w[j]) - 1)
    p
  }
  sizes <- 2^(6:11)
  for (mode in c("owen", "owen-faure-tezuka")) {
    rmse <- vapply(sizes, function(n) {
      errors <- vapply(1:30, function(s) mean(f(sobol_points(n, 5, mode, seed = s))) - 1, 1)
      sqrt(mean(sort(errors^2)[1:28]))
    }, 1)
    slope <- unname(coef(lm(log(rmse) ~ log(sizes)))[2])
    expect_lt(slope, -1.4, label = paste(mode, "slope"))
  }
})
