#' The version of the lodiseq library
#'
#' Asks the native library for its version.
#'
#' @return A character string, such as `"1.0.0"`.
#' @examples
#' lodiseq_version()
#' @export
lodiseq_version <- function() .Call(C_version)
