# Builds the documentation site into DESTINATION (build/site) with pkgdown,
# from the package installed where R_LIBS points, and makes it stand alone:
# KaTeX and Font Awesome are copied in from their Debian packages (the
# pages' head loads them from local/), and the search index becomes a
# script, which a page opened from disk can load where it could not fetch
# JSON. Nothing is fetched from the network and nothing is written outside
# DESTINATION.
#
# usage: Rscript tools/build_site.R DESTINATION
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1) stop("usage: Rscript tools/build_site.R DESTINATION")
destination <- normalizePath(args[[1]], mustWork = FALSE)

local_files <- list(
  katex = c("/usr/share/javascript/katex/katex.min.js",
            "/usr/share/javascript/katex/katex.min.css",
            "/usr/share/javascript/katex/contrib/auto-render.js",
            "/usr/share/javascript/katex/fonts"),
  "font-awesome" = c("/usr/share/fonts-font-awesome/css", "/usr/share/fonts-font-awesome/fonts"))
missing <- Filter(Negate(file.exists), unlist(local_files))
if (length(missing)) stop("missing (see the site's set-up): ", paste(missing, collapse = ", "))

unlink(destination, recursive = TRUE)
# pkgdown writes its own bookkeeping beside the sources as it builds; a copy
# of the sources keeps the clone as it was.
sources <- file.path(tempfile("site-src-", tmpdir = dirname(destination)), "lodiseq")
dir.create(sources, recursive = TRUE)
keep <- setdiff(list.files(".", all.files = TRUE, no.. = TRUE), c(".git", ".lib", "build"))
invisible(file.copy(keep, sources, recursive = TRUE))
# With a logo and no favicons pkgdown has a web service draw them: the logo,
# a scalable image, is the favicon.
dir.create(file.path(sources, "pkgdown", "favicon"), recursive = TRUE)
stopifnot(file.copy(file.path(sources, "man", "figures", "logo.svg"),
                    file.path(sources, "pkgdown", "favicon", "favicon.svg")))

# pkgdown looks the package up on CRAN for the sidebar's links when it
# believes it is online: it is told it is not, so that the site is the same
# with a network as without.
options(pkgdown.internet = FALSE)
Sys.setenv(R_PKGDOWN_DEV_MODE = "release")
tryCatch({
  pkgdown::build_site(sources, install = FALSE, new_process = FALSE, preview = FALSE)
  # The sources' copy and the site are both under build/: one rename.
  if (!file.rename(file.path(sources, "build", "site"), destination)) stop("could not move the site")
}, finally = unlink(dirname(sources), recursive = TRUE))

# Dereferenced copies: Debian's KaTeX links its fonts in from another package.
copy_into <- function(files, folder) {
  dir.create(folder, recursive = TRUE, showWarnings = FALSE)
  for (f in files) {
    target <- file.path(folder, if (basename(dirname(f)) == "contrib") "contrib" else "")
    dir.create(target, recursive = TRUE, showWarnings = FALSE)
    if (dir.exists(f)) {
      if (system2("cp", c("-RL", shQuote(f), shQuote(target))) != 0) stop("could not copy ", f)
    } else {
      stopifnot(file.copy(normalizePath(f), file.path(target, basename(f)), overwrite = TRUE))
    }
  }
}
for (name in names(local_files)) copy_into(local_files[[name]], file.path(destination, "local", name))

# The search index as a script (its paths are from the site's root, which
# site.js makes relative to the page).
search_json <- file.path(destination, "search.json")
if (file.exists(search_json)) {
  json <- paste(readLines(search_json, warn = FALSE), collapse = "\n")
  writeLines(paste0("window.lodiseqSearchIndex = ", json, ";"),
             file.path(destination, "search-index.js"))
} else {
  writeLines("window.lodiseqSearchIndex = [];", file.path(destination, "search-index.js"))
}
cat("site built in", destination, "\n")
