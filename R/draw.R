#' @rdname generators
#' @export
qmc_draw <- function(generator, n, normal = FALSE) .Call(C_draw, generator, n, normal)

#' @rdname generators
#' @export
qmc_skip <- function(generator, n) invisible(.Call(C_skip, generator, n))
