# Every argument of the R functions is checked by their native layer, where
# it is read, before any work; a failed check stops with a message that
# names the argument and what is allowed, and ends with what was given, in
# the words of describe().

# A short description of what the caller passed, for error messages: "NULL",
# "1.5", "\"owen\"", "a numeric vector of length 2", "an integer 2 x 2
# matrix", "a factor of length 3", "an object of class foo".
describe <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.environment(x)) return("an environment")
  if (is.function(x)) return("a function")
  if (is.symbol(x)) return(paste0("the symbol `", as.character(x), "`"))
  if (is.call(x)) return("an unevaluated call")
  a <- function(word) paste(if (grepl("^[aeiou]", word)) "an" else "a", word)
  type <- if (is.list(x)) "list" else if (is.double(x)) "numeric" else typeof(x)
  count <- format(length(x), scientific = FALSE)
  if (is.matrix(x) && !is.object(x)) {
    return(sprintf("%s %s x %s matrix", a(type), format(nrow(x), scientific = FALSE),
                   format(ncol(x), scientific = FALSE)))
  }
  if (is.object(x)) {
    if (length(x) == 1L && is.numeric(x)) return(format(unclass(x), digits = 15))
    return(if (length(x) == 1L) paste("an object of class", class(x)[1L])
           else sprintf("%s of length %s", a(class(x)[1L]), count))
  }
  if (length(x) != 1L) {
    return(if (is.list(x)) sprintf("a list of length %s", count)
           else sprintf("%s vector of length %s", a(type), count))
  }
  if (is.character(x)) return(encodeString(x, quote = "\""))
  if (is.numeric(x) || is.logical(x)) return(format(x, digits = 15))
  if (is.complex(x) || is.raw(x)) return(paste(deparse(x), collapse = ""))
  if (is.list(x)) return("a list of length 1")
  sprintf("%s of length 1", a(type))
}

# A warning of class c(class, "warning", "condition"): the native layer
# raises its warnings through this, before it reads what it then uses.
classed_warning <- function(class, message) {
  warning(structure(class = c(class, "warning", "condition"),
                    list(message = message, call = NULL)))
}

# "1 dimension", "3 dimensions": a count and its unit, as printouts and
# messages say them.
count_of <- function(n, unit) {
  paste(format(n, scientific = FALSE, big.mark = ","), if (n == 1) unit else paste0(unit, "s"))
}
