#' @rdname generators
#' @export
format.lodiseq_generator <- function(x, ...) {
  info <- .Call(C_info, x)
  number <- function(v) format(v, scientific = FALSE, big.mark = ",")
  bases <- if (info$kind == "Halton") {
    d <- info$dimension
    shown <- .Call(C_halton_bases, if (d > 6L) c(1:5, d) else seq_len(d))
    if (d > 6L) shown <- c(shown[1:5], "...", shown[6])
    paste0("  bases:       ", paste(shown, collapse = ", "))
  }
  details <- c(bases,
               paste0("  scrambling:  ", info$scrambling),
               paste0("  seed:        ",
                      if (is.na(info$seed)) "none" else format(info$seed, scientific = FALSE)),
               if (info$kind == "Sobol") paste0("  directions:  ", info$directions))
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
