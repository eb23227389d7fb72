# Checks of the arguments that the R-level toolkit (qmc_integrate(),
# qmc_mvnorm(), qmc_brownian()) reads itself; everything the native layer
# reads it checks there. The messages follow the same pattern: the argument,
# what is allowed, and describe()'s words for what was given.

abort <- function(...) stop(paste0(...), call. = FALSE)

argument_error <- function(name, x, allowed) {
  abort("`", name, "` must be ", allowed, ", not ", describe(x), ".")
}

is_plain_number <- function(x) {
  (is.double(x) || is.integer(x)) && !is.object(x) && length(x) == 1L && !is.na(x)
}

check_whole_r <- function(x, name, lower, upper, what = NULL) {
  if (is_plain_number(x) && is.finite(x) && x == trunc(x) && x >= lower && x <= upper) {
    return(as.double(x))
  }
  argument_error(name, x, paste0("a single whole number from ", format(lower, scientific = FALSE),
                                 " to ", format(upper, scientific = FALSE),
                                 if (!is.null(what)) paste0(" (", what, ")")))
}

check_choice <- function(x, name, choices) {
  if (is.character(x) && length(x) == 1L && !is.na(x) && x %in% choices) return(x)
  argument_error(name, x, paste0("one of ", paste0("\"", choices, "\"", collapse = ", ")))
}

check_function <- function(x, name) {
  if (!is.function(x)) argument_error(name, x, "a function")
  x
}

check_probability_level <- function(x) {
  if (is_plain_number(x) && is.finite(x) && x > 0 && x < 1) return(as.double(x))
  argument_error("level", x, "a single number between 0 and 1")
}

# NULL follows the user's future plan when one that runs futures elsewhere
# is set (as packages built on future do: the user chooses where, the code
# what), and otherwise runs the replicates one after the other.
check_backend <- function(x) {
  if (inherits(x, "cluster") && length(x) == 0L) {
    abort("`backend` is a cluster with no workers.")
  }
  if (is.null(x)) return(if (future_plan_set()) "future" else "sequential")
  if (inherits(x, "cluster") || identical(x, "future") || identical(x, "sequential")) return(x)
  argument_error("backend", x, paste0("NULL, a cluster made by parallel::makeCluster(), ",
                                      "\"future\" or \"sequential\""))
}

future_plan_set <- function() {
  isNamespaceLoaded("future") && requireNamespace("future.apply", quietly = TRUE) &&
    !inherits(future::plan("next"), "uniprocess")
}

# Every worker of a cluster has this version of lodiseq: the replicates run
# the package's own code there.
check_workers <- function(cluster) {
  here <- as.character(utils::packageVersion("lodiseq"))
  # Sent without the package's namespace, which a worker lacking it could
  # not restore.
  ask <- function() {
    if (requireNamespace("lodiseq", quietly = TRUE)) as.character(utils::packageVersion("lodiseq"))
    else NA_character_
  }
  environment(ask) <- baseenv()
  there <- unlist(parallel::clusterCall(cluster, ask))
  if (anyNA(there)) {
    abort("lodiseq must be installed on the workers of `backend`: ", sum(is.na(there)), " of ",
          length(there), " cannot load it (see their .libPaths()).")
  }
  if (any(there != here)) {
    abort("The workers of `backend` must have lodiseq ", here, " as this session has; they have ",
          paste(unique(there[there != here]), collapse = ", "), ".")
  }
}

# The facts of the native layer: direction sets and their dimensions, the
# sequences' lengths.
limits <- function() .Call(C_limits)

check_finite_vector <- function(x, name, length = NULL) {
  ok <- (is.double(x) || is.integer(x)) && !is.object(x) && length(x) >= 1L &&
    all(is.finite(x)) && (is.null(length) || length(x) == length)
  if (!ok) {
    argument_error(name, x, paste0("a vector of finite numbers",
                                   if (!is.null(length)) paste0(" of length ", length)))
  }
  as.double(x)
}

generator_dimension <- function(generator) .Call(C_info, generator, "generator")$dimension
