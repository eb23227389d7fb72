# A new folder whose name holds what a shell, R code or an #SBATCH line
# would misread if pasted in unquoted: a space, an apostrophe, a double
# quote, two command substitutions, sbatch's file-name patterns and a comment
# sign. A command that ran would leave a file "pwned" in the working
# directory of whatever ran it.
hostile_folder <- function() {
  folder <- file.path(tempfile("hostile"), "it's \"$(touch pwned)\" `touch pwned` %a%j%% #1")
  dir.create(folder, recursive = TRUE)
  normalizePath(folder)
}

# Whether a command from a folder's name ran anywhere under it (or in the
# session's working directory).
pwned <- function(folder) {
  any(basename(list.files(folder, recursive = TRUE, all.files = TRUE)) == "pwned") ||
    file.exists("pwned")
}
