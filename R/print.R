#' @rdname generators
#' @export
format.lodiseq_generator <- function(x, ...) {
  check_generator(x)
  number <- function(v) format(v, scientific = FALSE, big.mark = ",")
  lines <- if (x$kind == "sobol") {
    c("<lodiseq Sobol generator>",
      paste0("  dimension:   ", x$dimension),
      paste0("  scrambling:  ", SCRAMBLINGS[x$scrambling + 1L]),
      paste0("  seed:        ", if (is.na(x$seed)) "none" else format(x$seed, scientific = FALSE)))
  } else {
    bases <- x$bases
    shown <- if (length(bases) > 6L) {
      paste(c(bases[1:5], "...", bases[length(bases)]), collapse = ", ")
    } else {
      paste(bases, collapse = ", ")
    }
    c("<lodiseq Halton generator>",
      paste0("  dimension:   ", x$dimension),
      paste0("  bases:       ", shown),
      "  scrambling:  none",
      "  seed:        none")
  }
  c(lines,
    paste0("  next index:  ", number(next_index(x))),
    paste0("  points left: ", number(points_left(x))))
}

#' @rdname generators
#' @export
print.lodiseq_generator <- function(x, ...) {
  cat(format(x, ...), sep = "\n")
  invisible(x)
}
