# Unscrambled Sobol points with 64 digits, up to 2^53 of them: beyond 2^30
# SciPy's Sobol(d, scramble = FALSE, bits = 64) drawn in sequence, and far
# along the Gray-code definition itself, from the direction numbers written
# out below and their recurrence, in exact integer arithmetic.

# Integers below 2^53, held exactly in doubles, XOR'd in three parts of 18
# bits, which R's bitwXor() takes.
xor53 <- function(a, b) {
  part <- function(x) cbind(x %/% 2^36, (x %/% 2^18) %% 2^18, x %% 2^18)
  p <- matrix(bitwXor(part(a), part(b)), ncol = 3)
  p[, 1] * 2^36 + p[, 2] * 2^18 + p[, 3]
}

# The first eight coordinates' primitive polynomials (bit i the coefficient
# of x^i), degrees and initial direction numbers, from Joe and Kuo's tables.
initial <- list(
  "joe-kuo-2003" = list(c(3, 1, 1), c(7, 2, 1, 1), c(11, 3, 1, 3, 7), c(13, 3, 1, 1, 5),
                        c(19, 4, 1, 3, 1, 1), c(25, 4, 1, 1, 3, 7), c(37, 5, 1, 3, 3, 9, 9)),
  "joe-kuo-2008" = list(c(3, 1, 1), c(7, 2, 1, 3), c(11, 3, 1, 3, 1), c(13, 3, 1, 1, 1),
                        c(19, 4, 1, 1, 3, 3), c(25, 4, 1, 3, 5, 13), c(37, 5, 1, 1, 5, 5, 17)))

# m(1) .. m(53) of a coordinate by Sobol's recurrence.
direction_numbers <- function(row) {
  if (is.null(row)) return(rep(1, 53))
  polynomial <- row[1]
  s <- row[2]
  m <- c(row[-(1:2)], numeric(53 - s))
  for (k in (s + 1):53) {
    value <- xor53(m[k - s], m[k - s] * 2^s)
    for (l in seq_len(s - 1)) {
      if (bitwAnd(polynomial %/% 2^(s - l), 1) == 1) value <- xor53(value, m[k - l] * 2^l)
    }
    m[k] <- value
  }
  m
}

# The points at indices `indices` (below 2^53) of the first d coordinates.
defined_points <- function(indices, d, set) {
  columns <- lapply(c(list(NULL), initial[[set]])[seq_len(d)], function(row) {
    direction_numbers(row) * 2^(52 - 0:52)  # column k: m(k + 1) at digits 1 .. k + 1, of 53
  })
  t(vapply(indices, function(i) {
    bits <- floor(i / 2^(0:53)) %% 2
    gray <- which(xor53(bits[1:53], bits[2:54]) == 1)
    vapply(columns, function(v) Reduce(xor53, v[gray], 0) * 2^-53, 1)
  }, numeric(d)))
}

test_that("skips far along land on the Gray-code definition, to the last index", {
  for (set in names(initial)) {
    for (first in c(2^30 - 3, 2^40, 2^40 + 2^39 + 12345, 2^53 - 16)) {
      g <- sobol_generator(8, directions = set)
      qmc_skip(g, first)
      expect_identical(qmc_draw(g, 16), defined_points(first + 0:15, 8, set),
                       label = paste(set, format(first, scientific = FALSE)))
    }
    expect_identical(format(g)[7], "  points left: 0")
  }
})

test_that("beyond 2^30, unscrambled points are SciPy's 64-digit ones drawn in sequence", {
  stored <- read.table(test_path("fixtures", "sobol_64_scipy.txt"), comment.char = "#",
                       col.names = c("coordinate", "first", "count", "md5"),
                       colClasses = c("integer", "numeric", "numeric", "character"))
  md5 <- function(x) {
    file <- tempfile()
    on.exit(unlink(file))
    writeBin(as.double(x), file, endian = "little")
    unname(tools::md5sum(file))
  }
  light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")
  for (window in split(stored, paste(stored$first, stored$count))) {
    d <- max(window$coordinate)
    if (light && d > 8) next
    g <- sobol_generator(d, directions = "joe-kuo-2008")
    qmc_skip(g, window$first[1])
    x <- qmc_draw(g, window$count[1])
    for (i in seq_len(nrow(window))) {
      expect_identical(md5(x[, window$coordinate[i]]), window$md5[i],
                       label = paste("coordinate", window$coordinate[i]))
    }
  }
})
