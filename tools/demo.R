# A first look at lodiseq through its R interface: a few Sobol points,
# uniform and normal, a continued and a skipped sequence, and the README's
# figure of two-dimensional projections, drawn under build/ so that the
# committed one is left as it is (make figure redraws that).
# usage: Rscript tools/demo.R [figure.png]
library(lodiseq)

figure <- commandArgs(trailingOnly = TRUE)
figure <- if (length(figure)) figure[1] else file.path("build", "demo", "projections.png")

cat(sprintf("lodiseq, the package: version %s (packageVersion(\"lodiseq\"))\n",
            format(packageVersion("lodiseq"))))
cat(sprintf("Its compatibility library of native routines: version %s (lodiseq_version())\n\n",
            lodiseq_version()))

cat("The first 8 Sobol points in 3 dimensions, from index 0:\n")
print(sobol_points(8, 3))

g <- sobol_generator(4, scrambling = "owen-faure-tezuka", seed = 4711)
cat("\nA scrambled generator, before and after drawing 8 points:\n")
print(g)
print(qmc_draw(g, 8))
print(g)

cat("\nThe next 8 points mapped to the standard normal distribution:\n")
print(qmc_draw(g, 8, normal = TRUE), digits = 10)

cat("\nSkipping 1008 points and drawing 16 gives rows 1025 to 1040 of one long draw:\n")
qmc_skip(g, 1008)
print(identical(qmc_draw(g, 16), sobol_points(2048, 4, "owen-faure-tezuka", 4711)[1025:1040, ]))

cat("\nHalton points in 5 dimensions:\n")
print(halton_points(4, 5))

cat("\nAn integral with an error bar: E[max(Z1, Z2)] = 1 / sqrt(pi) = 0.5641896 by",
    "30 scrambles of 1024 normal points:\n")
print(qmc_integrate(function(z) pmax(z[, 1], z[, 2]), 2, 1024, normal = TRUE, seed = 1))

source(file.path("tools", "projections.R"))
draw_projections(figure)
cat("\nThe figure of two-dimensional projections:", figure, "\n")
