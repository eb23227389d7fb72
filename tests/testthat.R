library(testthat)
library(lodiseq)

test_check("lodiseq")
