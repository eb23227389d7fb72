#' The version of the compatibility library
#'
#' The version of the routines of the package's compatibility library
#' `lodiseq`, which R code may call by name (`.Fortran("sobol_f", ...)`):
#' `"1.0.0"`, as its routine `version_lodiseq` reports it. Their results have
#' not changed since that version. The package itself has its own version,
#' `packageVersion("lodiseq")`, which moves with the R functions.
#'
#' @return A character string, `"1.0.0"`.
#' @examples
#' lodiseq_version()
#' @export
lodiseq_version <- function() .Call(C_version)
