# Replicates by hand: qmc_replicate() records what it integrated, and
# qmc_combine() makes only replicates of one integral, as made, into a result.

parts_of <- function(f, ..., replicates = 1:3, n = 64, seed = 1) {
  lapply(replicates, function(r) qmc_replicate(f, 2, n, ..., replicate = r, seed = seed))
}

test_that("replicates of another integrand, or of other arguments for it, are refused", {
  f <- function(x, a = 1) a * exp(x[, 1] + x[, 2])
  g <- function(x, a = 1) a * exp(x[, 1] - x[, 2])
  good <- parts_of(f, a = 1)
  expect_identical(qmc_combine(good), qmc_integrate(f, 2, 64, a = 1, replicates = 3, seed = 1))
  cases <- list(
    list(parts = c(good[1:2], parts_of(g, a = 1, replicates = 3)), says = "its integrand `f`"),
    list(parts = c(good[1:2], parts_of(f, a = 5, replicates = 3)), says = "the arguments given to `f`"),
    list(parts = c(good[1:2], parts_of(f, replicates = 3)), says = "the arguments given to `f`"),
    list(parts = c(good[1:2], parts_of(f, a = 1, replicates = 3, seed = 2)), says = "`seed`"),
    list(parts = c(good[1:2], list(qmc_replicate(f, 2, 64, a = 1, replicate = 3, seed = 1,
                                                 scrambling = "owen-faure-tezuka"))),
         says = "`scrambling`"))
  for (case in cases) {
    expect_error(qmc_combine(case$parts),
                 paste0("replicate 3 differs from replicate 1 in ", case$says), fixed = TRUE)
  }
  # Closures from one factory differ by the values they were made with.
  make <- function(a) function(x) a * x[, 1]
  expect_error(qmc_combine(c(parts_of(make(1), replicates = 1:2), parts_of(make(5), replicates = 3))),
               "differs from replicate 1 in its integrand `f`")
  expect_no_error(qmc_combine(c(parts_of(make(1), replicates = 1:2), parts_of(make(1), replicates = 3))))
})

test_that("the same integrand read in another session, or compiled, is the same integrand", {
  code <- "function(x, b) {\n  w <- function(y) y[, 1] * b\n  w(x) + x[, 2]\n}"
  # Source references name the file and lines the code came from; byte code
  # is what R's compiler made of it: neither is the integrand.
  here <- eval(parse(text = code, keep.source = TRUE))
  there <- eval(parse(text = paste0("\n\n\n", code), keep.source = TRUE, srcfile = "job.R"))
  compiled <- compiler::cmpfun(eval(parse(text = code, keep.source = FALSE)))
  parts <- c(parts_of(here, b = 2, replicates = 1), parts_of(there, b = 2, replicates = 2),
             parts_of(compiled, b = 2, replicates = 3))
  expect_identical(qmc_combine(parts), qmc_integrate(here, 2, 64, b = 2, replicates = 3, seed = 1))
  # A replicate carried through serialization, as a scheduler's job returns it.
  moved <- unserialize(serialize(parts, NULL))
  expect_identical(qmc_combine(moved), qmc_combine(parts))
})

test_that("a replicate edited after it was made is refused, naming it", {
  f <- function(x) exp(x[, 1])
  parts <- parts_of(f)
  edits <- list(
    relabelled = function(p) { p$replicate <- 4; p },
    rescaled = function(p) { p$means <- p$means * 2; p },
    reseeded = function(p) { p$settings$seed <- 2; p },
    reshaped = function(p) { p$means <- p$means[-1, , drop = FALSE]; p },
    renamed = function(p) { p$outputs <- "value"; p })
  for (name in names(edits)) {
    damaged <- parts
    damaged[[2]] <- edits[[name]](damaged[[2]])
    expect_error(qmc_combine(damaged),
                 "`replicates[[2]]` is not what qmc_replicate() made: it was changed", fixed = TRUE,
                 label = name)
  }
  # Re-set consistently, every replicate: still refused.
  reseeded <- lapply(parts, edits$reseeded)
  expect_error(qmc_combine(reseeded), "`replicates[[1]]` is not what qmc_replicate() made",
               fixed = TRUE)
  expect_output(print(parts[[1]]), "replicate 1 of an integral: 64 points in 2 dimensions, seed 1")
})
