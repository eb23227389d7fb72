# R CMD INSTALL copies only the shared object named after the package; this
# installs both libraries and the objects' symbol tables, which R CMD check
# reads for its compiled-code check.
libs <- paste0(c("lodiseq", "lodiseq_r"), SHLIB_EXT)
dest <- file.path(R_PACKAGE_DIR, paste0("libs", R_ARCH))
dir.create(dest, recursive = TRUE, showWarnings = FALSE)
file.copy(libs, dest, overwrite = TRUE)
if (file.exists("symbols.rds")) file.copy("symbols.rds", dest, overwrite = TRUE)
