#' @rdname generators
#' @export
qmc_draw <- function(generator, n, normal = FALSE) UseMethod("qmc_draw")

#' @export
qmc_draw.lodiseq_sobol <- function(generator, n, normal = FALSE) {
  .Call(C_sobol_draw, generator, check_count(n), check_flag(normal, "normal"))
}

#' @export
qmc_draw.lodiseq_halton <- function(generator, n, normal = FALSE) {
  .Call(C_halton_draw, generator, check_count(n), check_flag(normal, "normal"))
}

#' @export
qmc_draw.default <- function(generator, n, normal = FALSE) not_a_generator(generator)

#' @rdname generators
#' @export
qmc_skip <- function(generator, n) UseMethod("qmc_skip")

#' @export
qmc_skip.lodiseq_sobol <- function(generator, n) {
  invisible(.Call(C_sobol_skip, generator, check_count(n)))
}

#' @export
qmc_skip.lodiseq_halton <- function(generator, n) {
  invisible(.Call(C_halton_skip, generator, check_count(n)))
}

#' @export
qmc_skip.default <- function(generator, n) not_a_generator(generator)
