# The R functions reach the library through their own native layer; these
# tests hold it to the library's routines, called through .Fortran, and to
# its promises: one table of .Call entries, nothing changed by a refused or
# interrupted call, and generators that survive every serialization.

light <- identical(Sys.getenv("LODISEQ_LIGHT"), "true")

test_that("the R functions' library registers .Call entries only, found by symbol", {
  routines <- getDLLRegisteredRoutines("lodiseq_r")
  expect_length(routines$.C, 0L)
  expect_length(routines$.Fortran, 0L)
  expect_length(routines$.External, 0L)
  expect_true(all(c("draw", "skip", "version") %in% names(routines$.Call)))
  expect_false(getLoadedDLLs()[["lodiseq_r"]][["dynamicLookup"]])
  # Forced symbols: no entry is reached by its name as a string.
  expect_error(.Call("version", PACKAGE = "lodiseq_r"))
  expect_identical(lodiseq_version(), .C("version_lodiseq", "", PACKAGE = "lodiseq")[[1]])
})

test_that("Sobol draws equal the library's points, or their own integers', far along and at the end", {
  cases <- expand.grid(mode = 0:3, d = c(1, 2, 3, 40, 41, 1110, 1111),
                       skip = c(0, 123456, 2^29 - 3, 2^30 - 512))
  if (light) cases <- cases[seq(1, nrow(cases), by = 7), ]
  for (i in seq_len(nrow(cases))) {
    case <- cases[i, ]
    seed <- if (case$mode > 0) 4711 + case$d else NULL
    # Scrambled points are checked point by point in R: fewer of them.
    n <- min(if (case$mode > 0) 300 else if (case$d > 100) 512 else 4096, 2^30 - case$skip)
    g <- sobol_generator(case$d, case$mode, seed)
    qmc_skip(g, case$skip)
    got <- suppressWarnings(qmc_draw(g, n))
    where <- paste(names(case), case, collapse = " ")
    # Unscrambled, the library's points (which start at index 1); scrambled,
    # the points of the generator's own integers and low digits.
    want <- if (case$mode == 0) sobol_reference(n, case$d, first = case$skip) else
      sobol_from_integers(g, n, case$skip)
    expect_identical(got, want, info = where)
    expect_identical(qmc_position(g), case$skip + n + 1, info = where)
    qmc_skip(qmc_reset(g), case$skip)
    normal <- suppressWarnings(qmc_draw(g, n, normal = TRUE))
    expect_true(close_to_qnorm(normal, got), info = where)
  }
  g <- sobol_generator(5, "owen", seed = 3)
  qmc_skip(g, 2^30)
  expect_identical(dim(qmc_draw(g, 0)), c(0L, 5L))
  expect_error(qmc_draw(g, 1), "`n` is 1 but the generator has only 0 points left")
})

test_that("Halton draws equal the library's points, far along and at the last index", {
  cases <- expand.grid(d = c(1, 2, 5, 1000, 1111), first = c(0, 10^6, 2147483647 - 40))
  if (light) cases <- cases[seq(1, nrow(cases), by = 5), ]
  for (i in seq_len(nrow(cases))) {
    case <- cases[i, ]
    n <- if (case$first > 2^30) 41 else 3000
    h <- halton_generator(case$d)
    qmc_skip(h, case$first)
    got <- qmc_draw(h, n)
    bases <- halton_call(0, case$d)$bases
    want <- halton_call(n, case$d, bases = bases, offset = as.integer(case$first), init = 0L)
    where <- paste(names(case), case, collapse = " ")
    expect_identical(got, matrix(want$points, n), info = where)
    expect_identical(qmc_position(h), case$first + n + 1, info = where)
    normal <- suppressWarnings(qmc_draw(qmc_skip(qmc_reset(h), case$first), n, normal = TRUE))
    expect_true(close_to_qnorm(normal, got), info = where)
  }
})

test_that("an exhausted Halton generator gives no rows and then a clear error", {
  h <- halton_generator(1)
  qmc_skip(h, 2147483647)
  qmc_skip(h, 1)
  expect_identical(qmc_draw(h, 0), matrix(numeric(0), 0, 1))
  expect_identical(qmc_position(h), 2147483649)
  expect_identical(h$state, 2147483647L)
  expect_error(qmc_draw(h, 1), "`n` is 1 but the generator has only 0 points left")
  expect_error(qmc_skip(h, 1), "only 0 points left")
})

# Every call that changes a generator, with what it leaves.
changes <- list(
  draw = function(g) qmc_draw(g, 512),
  normal = function(g) qmc_draw(g, 256, normal = TRUE),
  skip = function(g) qmc_skip(g, 123456),
  reset = function(g) qmc_reset(g))

# Where a call made in environment `from` finds `name` (testthat evaluates
# the tests in an environment of its own, with a namespace of its own).
function_home <- function(name, from) {
  while (!exists(name, envir = from, inherits = FALSE)) from <- parent.env(from)
  from
}

test_that("an interrupt anywhere in a change leaves the generator before or after it", {
  for (make in list(function() sobol_generator(6, "owen-faure-tezuka", seed = 11),
                    function() sobol_generator(3, "nested-uniform", seed = 11, order = 2),
                    function() halton_generator(6),
                    function() lattice_generator(6, "random", seed = 11))) {
    for (change in names(changes)) {
      g <- make()
      qmc_draw(g, 512)
      before <- qmc_clone(g)
      after <- qmc_clone(g)
      changes[[change]](after)
      fun <- c("qmc_draw", "qmc_draw", "qmc_skip", "qmc_reset")[match(change, names(changes))]
      home <- function_home(fun, environment(changes[[change]]))
      # An interrupt condition raised on entry and on exit of the function.
      for (where in c("entry", "exit")) {
        h <- qmc_clone(g)
        interrupt <- quote(signalCondition(structure(class = c("interrupt", "condition"),
                                                     list(message = "", call = NULL))))
        if (where == "entry") {
          suppressMessages(trace(fun, tracer = interrupt, where = home, print = FALSE))
        } else {
          suppressMessages(trace(fun, exit = interrupt, where = home, print = FALSE))
        }
        outcome <- tryCatch({changes[[change]](h); "completed"}, interrupt = function(e) "interrupted")
        suppressMessages(untrace(fun, where = home))
        expect_identical(outcome, "interrupted")
        expected <- if (where == "entry") before else after
        expect_identical(h$state, expected$state, info = paste(class(g)[1], change, where))
        expect_identical(qmc_draw(h, 4), qmc_draw(qmc_clone(expected), 4))
      }
    }
  }
})

# Runs work(setup()) in a child R session and interrupts it (SIGINT) `wait`
# seconds after it started: what the child saw, and how long after the
# signal it stopped.
interrupted <- function(setup, work, wait = 0.3) {
  marker <- tempfile()
  on.exit(unlink(marker))
  child <- callr::r_bg(function(setup, work, marker) {
    library(lodiseq)
    env <- setup()
    file.create(marker)
    outcome <- tryCatch({work(env); "completed"}, interrupt = function(e) "interrupted")
    list(outcome = outcome, stopped = Sys.time(), env = as.list(env))
  }, list(setup = setup, work = work, marker = marker), libpath = .libPaths())
  while (!file.exists(marker) && child$is_alive()) Sys.sleep(0.01)
  Sys.sleep(wait)
  sent <- Sys.time()
  child$interrupt()
  child$wait(60000)
  result <- child$get_result()
  result$latency <- as.double(difftime(result$stopped, sent, units = "secs"))
  result
}

test_that("a real interrupt of a long draw leaves the generator as it was", {
  skip_on_cran()
  skip_if(light)
  skip_if_not_installed("callr")
  for (kind in c("sobol", "halton", "lattice")) {
    setup <- function(kind) function() {
      g <- switch(kind, sobol = lodiseq::sobol_generator(1000, "owen", seed = 5),
                  halton = lodiseq::halton_generator(1000),
                  lattice = lodiseq::lattice_generator(1000, "random", seed = 5))
      # A draw of 2^17 from a multiple of it: a net, or a shifted lattice.
      lodiseq::qmc_skip(g, 2^17)
      env <- new.env()
      env$g <- g
      env$before <- lodiseq::qmc_clone(g)
      env
    }
    result <- interrupted(setup(kind), function(env) lodiseq::qmc_draw(env$g, 2^17, normal = TRUE))
    expect_identical(result$outcome, "interrupted", info = kind)
    expect_identical(result$env$g$state, result$env$before$state, info = kind)
  }
})

test_that("wide draws and wide generators answer an interrupt at once, changing nothing", {
  skip_on_cran()
  skip_if(light)
  skip_if_not_installed("callr")
  # 3e8 values in 300 rows: the draw is cut across its columns too.
  result <- interrupted(function() {
    env <- new.env()
    env$h <- lodiseq::halton_generator(1e6)
    lodiseq::qmc_skip(env$h, 7)
    env
  }, function(env) lodiseq::qmc_draw(env$h, 300))
  expect_identical(result$outcome, "interrupted")
  expect_lt(result$latency, 0.5)
  expect_identical(result$env$h$state, 6L)
  # The primes of 10^8 coordinates, up to 2038074743: the search stops too.
  result <- interrupted(function() new.env(), function(env) env$h <- lodiseq::halton_generator(1e8))
  expect_identical(result$outcome, "interrupted")
  expect_lt(result$latency, 0.5)
  expect_null(result$env$h)
})

test_that("generators survive every serialization format exactly", {
  g <- sobol_generator(9, "owen", seed = 77)
  qmc_draw(g, 1024, normal = TRUE)
  h <- halton_generator(5)
  qmc_skip(h, 10^9)
  l <- qmc_scrambles(lattice_generator(4, "random", seed = 2^52 + 1, periodise = "tent"), 3)[[3]]
  qmc_skip(l, 1000)
  # A nested-scrambled net of order 3, far along: its state is a double.
  o <- qmc_scrambles(sobol_generator(2, "nested-uniform", seed = 2^60, order = 3), 2)[[2]]
  qmc_skip(o, 2^20 + 12345)
  formats <- list(xdr = list(), ascii = list(ascii = TRUE), native = list(ascii = FALSE, xdr = FALSE),
                  version2 = list(version = 2), ascii2 = list(ascii = TRUE, version = 2))
  for (name in names(formats)) {
    restored <- unserialize(do.call(serialize, c(list(list(g, h, l, o), NULL), formats[[name]])))
    expect_identical(qmc_draw(restored[[1]], 64), qmc_draw(qmc_clone(g), 64), info = name)
    expect_identical(qmc_draw(restored[[2]], 50), qmc_draw(qmc_clone(h), 50), info = name)
    expect_identical(qmc_draw(restored[[3]], 8), qmc_draw(qmc_clone(l), 8), info = name)
    expect_identical(suppressWarnings(qmc_draw(restored[[4]], 9)),
                     suppressWarnings(qmc_draw(qmc_clone(o), 9)), info = name)
  }
  fields <- mget(c("state", "start", "directions", "seed"), envir = g)
  file <- tempfile()
  on.exit(unlink(file))
  dput(fields, file)
  expect_identical(dget(file), fields)
})

test_that("a generator restored before the package is attached prints as a generator", {
  skip_on_cran()
  skip_if_not_installed("callr")
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(sobol_generator(2, "owen", seed = 1), file)
  printed <- callr::r(function(file) utils::capture.output(print(readRDS(file))),
                      list(file = file), libpath = .libPaths())
  expect_identical(printed[1:4], c("<lodiseq Sobol generator>", "  dimension:   2",
                                   "  scrambling:  owen", "  seed:        1"))
})

test_that("a field that answers differently on each read is refused", {
  for (g in list(sobol_generator(3), halton_generator(3), lattice_generator(3))) {
    good <- g$state
    reads <- 0
    rm("state", envir = g)
    makeActiveBinding("state", function(value) {
      reads <<- reads + 1
      if (reads == 1) good else 1L
    }, g)
    expect_error(qmc_draw(g, 5), "`generator` is damaged: its state is an active or locked binding")
    expect_identical(reads, 0)
  }
  g <- sobol_generator(2)
  lockBinding("state", g)
  expect_error(qmc_skip(g, 1), "its state is an active or locked binding")
})
