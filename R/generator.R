#' Quasi-random generators: Sobol and Halton sequences
#'
#' A generator holds the state of one low-discrepancy sequence. Draws
#' continue where the last one stopped, so a long sequence can be produced
#' in pieces that are, bit for bit, the rows of one long draw.
#'
#' `sobol_generator()` starts a Sobol sequence in up to 1111 dimensions
#' (direction numbers of Joe and Kuo, points in Gray-code order). Its
#' `scrambling` randomises it by random binary matrices: `"owen"` multiplies
#' each coordinate's digits by its own random lower-triangular matrix and adds
#' a random digital shift; `"faure-tezuka"` multiplies them by one random
#' upper-triangular matrix shared by all coordinates; `"owen-faure-tezuka"`
#' applies both in turn. The codes 0 to 3 name the same modes. A scrambled
#' sequence is reproducible from its dimension, scrambling and seed.
#'
#' `halton_generator()` starts a Halton sequence: coordinate `j` of point `i`
#' is the radical inverse of `i` in the `j`-th prime.
#'
#' The first point handed out is never the origin: it is point 1 of the
#' sequence (for Sobol, 0.5 in every coordinate when unscrambled).
#'
#' @param dimension The number of coordinates: 1 to 1111 for Sobol, at least
#'   1 for Halton.
#' @param scrambling One of `"none"`, `"owen"`, `"faure-tezuka"` or
#'   `"owen-faure-tezuka"`, or the code 0 to 3.
#' @param seed The seed of the scrambling, a whole number in the 32-bit range.
#'   `NULL` takes one from R's random number generator, so that [set.seed()]
#'   makes scrambled sequences reproducible; the generator keeps and shows the
#'   seed it used. Seeds 0, 2147483647 and -2147483647 give the unscrambled
#'   sequence.
#' @param generator A generator made by `sobol_generator()` or
#'   `halton_generator()`.
#' @param n The number of points.
#' @param normal `TRUE` maps every coordinate to the standard normal
#'   distribution by the inverse normal approximation of Odeh and Evans,
#'   clamping the uniform value to \[1e-6, 0.999999\] first.
#' @param x A generator.
#' @param ... Ignored.
#'
#' @return `sobol_generator()`, `halton_generator()` and `qmc_clone()` return
#'   a generator.
#'   `qmc_draw()` returns an `n` x `dimension` numeric matrix, one point per
#'   row. `qmc_skip()` and `qmc_reset()` return the generator, invisibly.
#'   `qmc_position()` returns the index of the next point: 1 for a new or
#'   reset generator, increased by every point drawn or skipped.
#'
#' @details
#' A generator is an environment: drawing, skipping and resetting change it
#' in place, and assigning it to another name does not copy it: both names
#' refer to the same sequence. `qmc_clone()` makes an independent copy at the
#' same position. A generator holds only plain data, so [saveRDS()] and
#' [readRDS()] carry it to another session, where it continues identically.
#'
#' A Sobol sequence yields at most 1073741823 points after it is started or
#' reset; a Halton index stays at most 2147483647. `qmc_draw()` and
#' `qmc_skip()` refuse to go further, and every argument is checked before
#' the generator is touched, so a refused call changes nothing.
#'
#' With `normal = TRUE` a Sobol coordinate whose uniform value reaches a clamp
#' bound keeps the bound in its running state, and the coordinate continues
#' from it, in this draw and in later ones.
#'
#' `qmc_skip()` moves a Sobol generator by any number of points in the same
#' time: after the index moves from c to c + n, each coordinate is combined
#' with the direction integers at the bits of gray(c) XOR gray(c + n), where
#' gray(k) = k XOR (k >> 1). It gives exactly the state that drawing and
#' discarding `n` uniform points would leave, so independent workers can each
#' produce one block of a long sequence; see [sobol_points()].
#'
#' @references
#' Antonov, I. A. and Saleev, V. M. (1979) An economic method of computing
#' LP-tau sequences. \emph{USSR Computational Mathematics and Mathematical
#' Physics} 19(1), 252--256.
#'
#' Faure, H. and Tezuka, S. (2002) Another random scrambling of digital
#' (t,s)-sequences. In \emph{Monte Carlo and Quasi-Monte Carlo Methods 2000},
#' Springer, 242--256.
#'
#' Halton, J. H. (1960) On the efficiency of certain quasi-random sequences of
#' points in evaluating multi-dimensional integrals. \emph{Numerische
#' Mathematik} 2, 84--90.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. \emph{ACM Transactions on Mathematical
#' Software} 29(1), 49--57.
#'
#' Owen, A. B. (1995) Randomly permuted (t,m,s)-nets and (t,s)-sequences. In
#' \emph{Monte Carlo and Quasi-Monte Carlo Methods in Scientific Computing},
#' Springer, 299--317.
#'
#' @examples
#' g <- sobol_generator(3)
#' qmc_draw(g, 4)
#' qmc_draw(g, 4)          # continues with points 5 to 8
#' qmc_position(g)         # 9
#'
#' qmc_reset(g)
#' qmc_skip(g, 4)          # the same state as drawing 4 points
#' qmc_draw(g, 4)
#'
#' fork <- qmc_clone(g)    # an independent copy at the same position
#' identical(qmc_draw(fork, 2), qmc_draw(g, 2))
#'
#' set.seed(1)
#' s <- sobol_generator(2, scrambling = "owen")
#' s                       # shows the seed taken from R's generator
#' qmc_draw(s, 3, normal = TRUE)
#'
#' h <- halton_generator(2)
#' qmc_draw(h, 6)
#' @name generators
NULL

#' @rdname generators
#' @export
sobol_generator <- function(dimension, scrambling = "none", seed = NULL) {
  dimension <- check_whole(dimension, "dimension", 1, MAX_SOBOL_DIMENSION)
  mode <- check_scrambling(scrambling)
  seed <- if (is.null(seed)) {
    if (mode == 0L) NA_real_ else as.double(sample.int(2147483646L, 1L))
  } else {
    check_seed(seed)
  }
  g <- new.env(parent = emptyenv())
  g$kind <- "sobol"
  g$dimension <- as.integer(dimension)
  g$scrambling <- mode
  g$seed <- seed
  sobol_start(g)
  class(g) <- c("lodiseq_sobol", "lodiseq_generator")
  g
}

#' @rdname generators
#' @export
halton_generator <- function(dimension) {
  dimension <- check_whole(dimension, "dimension", 1, MAX_HALTON_DIMENSION,
                           "the prime bases must fit 32-bit integers")
  g <- new.env(parent = emptyenv())
  g$kind <- "halton"
  g$dimension <- as.integer(dimension)
  halton_start(g)
  class(g) <- c("lodiseq_halton", "lodiseq_generator")
  g
}

# Stops unless `g` is a generator whose arrays have the types and sizes the
# library needs; a tampered one must never reach a native call.
check_generator <- function(g) {
  if (!inherits(g, "lodiseq_generator") || !is.environment(g)) {
    abort("`generator` must be a generator made by sobol_generator() or ",
          "halton_generator(), not ", describe(g), ".")
  }
  kind <- get0("kind", g, inherits = FALSE)
  d <- get0("dimension", g, inherits = FALSE)
  fields <- list(kind = kind, dimension = d)
  if (identical(kind, "sobol")) {
    fields <- c(fields, mget(c("scrambling", "seed", "state", "scale", "counter", "directions"),
                             g, ifnotfound = list(NULL)))
  } else if (identical(kind, "halton")) {
    fields <- c(fields, mget(c("bases", "offset"), g, ifnotfound = list(NULL)))
  }
  bad <- function(what) abort("`generator` is damaged: ", what, ".")
  if (!is.character(kind) || length(kind) != 1L || !kind %in% c("sobol", "halton")) {
    bad("its kind must be \"sobol\" or \"halton\"")
  }
  limit <- if (kind == "sobol") MAX_SOBOL_DIMENSION else MAX_HALTON_DIMENSION
  if (!is.integer(d) || length(d) != 1L || is.na(d) || d < 1L || d > limit) {
    bad(sprintf("its dimension must be one integer from 1 to %d", limit))
  }
  is_int <- function(x, n) is.integer(x) && length(x) == n
  if (kind == "sobol") {
    if (!is_int(fields$scrambling, 1L) || !isTRUE(fields$scrambling %in% 0:3)) {
      bad("its scrambling must be one integer from 0 to 3")
    }
    seed <- fields$seed
    if (!is.double(seed) || length(seed) != 1L ||
        !(is.na(seed) || (seed == trunc(seed) && seed >= INTEGER_MIN && seed <= INTEGER_MAX))) {
      bad("its seed must be one 32-bit whole number or NA")
    }
    if (!is.double(fields$state) || length(fields$state) != d ||
        !all(is.finite(fields$state)) || any(fields$state < 0 | fields$state >= 1)) {
      bad(sprintf("its state must be %d doubles in [0, 1)", d))
    }
    if (!identical(fields$scale, 1073741824L)) bad("its scale must be the integer 1073741824")
    counter <- fields$counter
    if (!is_int(counter, 1L) || is.na(counter) || counter < 0L || counter > SOBOL_POINTS) {
      bad("its counter must be one integer from 0 to 1073741823")
    }
    directions <- fields$directions
    if (!is_int(directions, d * 30L) || anyNA(directions) || any(directions < 0L) ||
        any(directions >= 1073741824L)) {
      bad(sprintf("its directions must be %d integers in [0, 2^30)", d * 30L))
    }
  } else {
    bases <- fields$bases
    if (!is_int(bases, d) || anyNA(bases) || any(bases < 2L)) {
      bad(sprintf("its bases must be %d integers of at least 2", d))
    }
    offset <- fields$offset
    if (!is_int(offset, 1L) || (!is.na(offset) && offset < 1L)) {
      bad("its offset must be one integer from 1 to 2147483647, or NA when exhausted")
    }
  }
  invisible(g)
}

#' @rdname generators
#' @export
qmc_clone <- function(generator) {
  check_generator(generator)
  copy <- list2env(as.list.environment(generator, all.names = TRUE), parent = emptyenv())
  class(copy) <- class(generator)
  copy
}

#' @rdname generators
#' @export
qmc_position <- function(generator) {
  check_generator(generator)
  next_index(generator)
}

#' @rdname generators
#' @export
qmc_reset <- function(generator) {
  check_generator(generator)
  if (generator$kind == "sobol") sobol_start(generator) else halton_start(generator)
  invisible(generator)
}

next_index <- function(g) {
  if (g$kind == "sobol") return(g$counter + 1)
  if (is.na(g$offset)) HALTON_LAST_INDEX + 1 else as.double(g$offset)
}

points_left <- function(g) {
  if (g$kind == "sobol") SOBOL_POINTS - g$counter else HALTON_LAST_INDEX + 1 - next_index(g)
}
