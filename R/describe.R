# Every argument of the R functions is checked by their native layer, where
# it is read, before any work; a failed check stops with a message that
# names the argument and what is allowed, and ends with what was given, in
# the words of describe().

# A short description of what the caller passed, for error messages.
describe <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.environment(x)) return("an environment")
  if (is.function(x)) return("a function")
  if (length(x) != 1L) {
    return(sprintf("a %s vector of length %d", class(x)[1L], length(x)))
  }
  if (is.character(x)) return(encodeString(x, quote = "\""))
  if (is.numeric(x) || is.logical(x)) return(format(x, digits = 15))
  sprintf("an object of class %s", class(x)[1L])
}

# The classed warning of a scrambled Sobol draw that is not a block of a net,
# raised by the native layer before the draw.
warn_unbalanced <- function(n, start) {
  why <- if (bitwAnd(n, n - 1L) != 0L) {
    sprintf("a draw of %d points is not a power of two", n)
  } else {
    sprintf("a draw of %d points starts at index %d, not at a multiple of %d", n, start, n)
  }
  warning(structure(
    class = c("lodiseq_unbalanced_draw", "warning", "condition"),
    list(message = paste0("Scrambled Sobol points form nets only in blocks of 2^m points that ",
                          "start at a multiple of 2^m; ", why, ". See 'Getting nets' in ",
                          "?sobol_generator."),
         call = NULL)))
}
