# A first look at lodiseq through its R interface: a few Sobol points,
# uniform and normal, a continued and a skipped sequence, and the figure of
# two-dimensional projections in man/figures/.
library(lodiseq)

cat("lodiseq", lodiseq_version(), "\n\n")

cat("The first 8 Sobol points in 3 dimensions:\n")
print(sobol_points(8, 3))

cat("\nThe same points mapped to the standard normal distribution:\n")
print(sobol_points(8, 3, normal = TRUE), digits = 10)

g <- sobol_generator(4, scrambling = "owen-faure-tezuka", seed = 4711)
cat("\nA scrambled generator, before and after drawing 5 points:\n")
print(g)
print(qmc_draw(g, 5))
print(g)

cat("\nSkipping 1000 points and drawing 2 gives the rows 1006 and 1007 of one long draw:\n")
qmc_skip(g, 1000)
print(identical(qmc_draw(g, 2), sobol_points(1007, 4, "owen-faure-tezuka", 4711)[1006:1007, ]))

cat("\nHalton points in 5 dimensions:\n")
print(halton_points(4, 5))

source(file.path("tools", "make_figure.R"))
