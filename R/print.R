#' @rdname generators
#' @export
format.lodiseq_sobol <- function(x, ...) {
  info <- .Call(C_sobol_info, x)
  seed <- info[["seed"]]
  c("<lodiseq Sobol generator>",
    paste0("  dimension:   ", info[["dimension"]]),
    paste0("  scrambling:  ", SCRAMBLINGS[info[["scrambling"]] + 1]),
    paste0("  seed:        ", if (is.na(seed)) "none" else format(seed, scientific = FALSE)),
    format_position(info))
}

#' @rdname generators
#' @export
format.lodiseq_halton <- function(x, ...) {
  info <- .Call(C_halton_info, x)
  d <- as.integer(info[["dimension"]])
  shown <- if (d > 6L) {
    bases <- .Call(C_halton_bases, c(1:5, d))
    paste(c(bases[1:5], "...", bases[6]), collapse = ", ")
  } else {
    paste(.Call(C_halton_bases, seq_len(d)), collapse = ", ")
  }
  c("<lodiseq Halton generator>",
    paste0("  dimension:   ", d),
    paste0("  bases:       ", shown),
    "  scrambling:  none",
    "  seed:        none",
    format_position(info))
}

format_position <- function(info) {
  number <- function(v) format(v, scientific = FALSE, big.mark = ",")
  c(paste0("  next index:  ", number(info[["position"]])),
    paste0("  points left: ", number(info[["left"]])))
}

#' @rdname generators
#' @export
print.lodiseq_generator <- function(x, ...) {
  cat(format(x, ...), sep = "\n")
  invisible(x)
}
