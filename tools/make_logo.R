# Draws the package's logo, man/figures/logo.svg: the first 64 points of the
# two-dimensional Sobol sequence, a (0, 6, 2)-net, one point in each of the
# 8 x 8 squares of the grid behind it. The SVG is written as text, so the
# file is the same on every machine.
#
# usage: Rscript tools/make_logo.R OUTPUT
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1) stop("usage: Rscript tools/make_logo.R OUTPUT")
# Every coordinate is a multiple of 1/64: drawn at the middle of its
# interval of 1/64, no point sits on a line of the grid.
x <- lodiseq::sobol_points(64, 2) + 1 / 128
size <- 240
margin <- 20

at <- function(u) sprintf("%.2f", margin + u * (size - 2 * margin))
grid <- sprintf('<line x1="%s" y1="%s" x2="%s" y2="%s"/>',
                c(at((0:8) / 8), rep(at(0), 9)), c(rep(at(0), 9), at((0:8) / 8)),
                c(at((0:8) / 8), rep(at(1), 9)), c(rep(at(1), 9), at((0:8) / 8)))
# In SVG y grows downwards; the unit square's y grows upwards.
dots <- sprintf('<circle cx="%s" cy="%s" r="5"/>', at(x[, 1]), at(1 - x[, 2]))
svg <- c(sprintf('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">',
                 size, size, size, size),
         '<title>lodiseq: 64 Sobol points, one in each square</title>',
         sprintf('<rect width="%d" height="%d" rx="24" fill="#f4f6fa"/>', size, size),
         '<g stroke="#9aa7bd" stroke-width="1.2">', grid, '</g>',
         '<g fill="#2f5d95">', dots, '</g>',
         '</svg>')
writeLines(svg, args[[1]])
