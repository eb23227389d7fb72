# One long sequence produced in blocks on several workers, each skipping to
# the start of its block, equals one sequential draw bit for bit.

draw_block <- function(g, block, size) {
  lodiseq::qmc_draw(lodiseq::qmc_skip(g, block * size), size)
}

blocks <- 4
size <- 4096

test_that("blocks from base R's parallel workers equal one sequential draw", {
  skip_on_cran()
  skip_if_not_installed("parallel")
  cl <- parallel::makeCluster(2)
  on.exit(parallel::stopCluster(cl))
  parallel::clusterCall(cl, function(paths) invisible(.libPaths(paths)), .libPaths())
  # Each worker builds the same generator from its dimension, scrambling and seed.
  parts <- parallel::parLapply(cl, seq_len(blocks) - 1, function(b, size, draw_block) {
    draw_block(lodiseq::sobol_generator(12, "owen-faure-tezuka", seed = 2024), b, size)
  }, size = size, draw_block = draw_block)
  expect_identical(do.call(rbind, parts),
                   sobol_points(blocks * size, 12, "owen-faure-tezuka", seed = 2024))
  # Or receives one generator, already moved on, and clones it for each of
  # its blocks: a worker that runs several blocks gets one copy for all.
  h <- halton_generator(7)
  qmc_draw(h, 10)
  parts <- parallel::parLapply(cl, seq_len(blocks) - 1, function(b, g, size, draw_block) {
    draw_block(lodiseq::qmc_clone(g), b, size)
  }, g = h, size = size, draw_block = draw_block)
  expect_identical(do.call(rbind, parts), qmc_draw(h, blocks * size))
})

test_that("blocks from future.apply on a multisession plan equal one sequential draw", {
  skip_on_cran()
  skip_if_not_installed("future.apply")
  old_plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old_plan))
  g <- sobol_generator(30, "owen", seed = -7)
  parts <- future.apply::future_lapply(seq_len(blocks) - 1, function(b) {
    draw_block(qmc_clone(g), b, size)
  }, future.seed = NULL)
  expect_identical(do.call(rbind, parts), qmc_draw(g, blocks * size))
})
