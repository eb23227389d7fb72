# Redraws the README's figure, man/figures/projections.png (or the file
# named), with tools/projections.R. `make figure` runs it from the
# repository root with lodiseq installed: Rscript tools/make_figure.R [output.png]
source(file.path("tools", "projections.R"))
output <- commandArgs(trailingOnly = TRUE)
output <- if (length(output)) output[1] else file.path("man", "figures", "projections.png")
draw_projections(output)
cat("wrote", output, "\n")
