#' @rdname generators
#' @export
format.lodiseq_generator <- function(x, ...) {
  info <- .Call(C_info, x)
  number <- function(v) format(v, scientific = FALSE, big.mark = ",")
  details <- if (info$kind == "Sobol") {
    c(paste0("  scrambling:  ", info$scrambling),
      paste0("  seed:        ", if (is.na(info$seed)) "none" else format(info$seed, scientific = FALSE)))
  } else {
    d <- info$dimension
    bases <- .Call(C_halton_bases, if (d > 6L) c(1:5, d) else seq_len(d))
    shown <- if (d > 6L) c(bases[1:5], "...", bases[6]) else bases
    c(paste0("  bases:       ", paste(shown, collapse = ", ")),
      "  scrambling:  none",
      "  seed:        none")
  }
  c(paste0("<lodiseq ", info$kind, " generator>"),
    paste0("  dimension:   ", info$dimension),
    details,
    paste0("  position:    ", number(info$position), " (next index ", number(info$position - 1), ")"),
    paste0("  points left: ", number(info$left)))
}

#' @rdname generators
#' @export
print.lodiseq_generator <- function(x, ...) {
  cat(format(x, ...), sep = "\n")
  invisible(x)
}
