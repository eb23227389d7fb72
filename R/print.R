#' @rdname generators
#' @export
format.lodiseq_generator <- function(x, ...) {
  # A value of class "lodiseq_generator" that is no generator of a known
  # kind: the native layer says so.
  .Call(C_info, x, "x")
}

#' @rdname generators
#' @export
format.lodiseq_sobol <- function(x, ...) {
  info <- .Call(C_info, x, "x")
  generator_lines("Sobol", info, c(
    paste0("  scrambling:  ", info$scrambling),
    seed_line(info$seed, info$replicate),
    paste0("  directions:  ", info$directions),
    if (info$order > 1) paste0("  order:       ", info$order, " (interlaced)")))
}

#' @rdname generators
#' @export
format.lodiseq_halton <- function(x, ...) {
  info <- .Call(C_info, x, "x")
  d <- info$dimension
  shown <- .Call(C_halton_bases, if (d > 6L) c(1:5, d) else seq_len(d))
  if (d > 6L) shown <- c(shown[1:5], "...", shown[6])
  generator_lines("Halton", info, c(
    paste0("  bases:       ", paste(shown, collapse = ", ")),
    paste0("  scrambling:  ", info$scrambling),
    seed_line(info$seed, info$replicate)))
}

#' @rdname generators
#' @export
print.lodiseq_generator <- function(x, ...) {
  .Call(C_info, x, "x")  # a generator, or a clear error
  cat(format(x, ...), sep = "\n")
  invisible(x)
}

# The lines every generator shows, around those of its kind.
generator_lines <- function(kind, info, details) {
  number <- function(v) format(v, scientific = FALSE, big.mark = ",")
  c(paste0("<lodiseq ", kind, " generator>"),
    paste0("  dimension:   ", info$dimension),
    details,
    paste0("  position:    ", number(info$position), " (next index ", number(info$position - 1), ")"),
    paste0("  points left: ", number(info$left)))
}

seed_line <- function(seed, replicate) {
  paste0("  seed:        ", if (is.na(seed)) "none" else format(seed, scientific = FALSE),
         if (!is.na(seed) && replicate > 0) paste0(" (scramble ", replicate, ")"))
}
