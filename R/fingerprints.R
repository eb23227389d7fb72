# Fingerprints: what tells one integrand, its arguments or a sealed object
# from another, computed natively from the bytes R serializes them to.

fingerprint <- function(x) .Call(C_fingerprint, x)

# The integrand as code: its formals and body without the source references
# R attaches (which name the file and lines it was read from) or the byte
# code it compiles to, and the values it finds in the function that made it
# (a closure from a factory, `make_f(a = 5)`): the same integrand gives the
# same fingerprint in every session that defines it. The values of its
# free variables in the global environment are not part of it: pass them
# in `...` to have them compared.
integrand_fingerprints <- function(f, arguments) {
  c(f = fingerprint(function_form(f, enclosure = TRUE)),
    arguments = fingerprint(lapply(arguments, function(v) {
      if (is.function(v)) function_form(v, enclosure = TRUE) else v
    })))
}

function_form <- function(f, enclosure) {
  if (is.primitive(f)) return(f)
  list(formals = formals(f), body = plain_code(body(f)),
       enclosed = if (enclosure) enclosed_values(f))
}

# Code without source references, in calls and in the functions they
# define (whose fourth part is the reference).
plain_code <- function(x) {
  if (!is.language(x) || is.name(x)) return(x)
  attr(x, "srcref") <- NULL
  attr(x, "wholeSrcref") <- NULL
  attr(x, "srcfile") <- NULL
  if (is.call(x) && identical(x[[1L]], as.name("function")) && length(x) == 4L) x[[4L]] <- NULL
  for (i in seq_along(x)) x[i] <- list(plain_code(x[[i]]))
  x
}

# The values f's body names in the environment of the function that made
# it, in an order that does not depend on the locale; functions as code,
# environments (which change as they are used) left out.
enclosed_values <- function(f) {
  home <- environment(f)
  shared <- is.null(home) || identical(home, globalenv()) || identical(home, baseenv()) ||
    identical(home, emptyenv()) || isNamespace(home) || nzchar(environmentName(home))
  if (shared) return(NULL)
  used <- sort(intersect(all.names(body(f)), ls(home, all.names = TRUE, sorted = FALSE)),
               method = "radix")
  lapply(mget(used, envir = home), function(v) {
    if (is.function(v)) function_form(v, enclosure = FALSE) else if (!is.environment(v)) v
  })
}

# A seal over an object's class and parts: an object edited after it was
# made no longer matches it.
seal <- function(x) {
  x$check <- NULL
  x$check <- seal_of(x)
  x
}

is_sealed <- function(x) {
  is.list(x) && is.character(x$check) && length(x$check) == 1L && identical(x$check, seal_of(x))
}

seal_of <- function(x) {
  x$check <- NULL
  fingerprint(list("lodiseq", class(x), unclass(x)))
}
