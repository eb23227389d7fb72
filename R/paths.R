#' Normal samples with a mean and covariance, and Brownian paths
#'
#' `qmc_mvnorm()` draws `n` points of the multivariate normal distribution
#' with mean `mean` and covariance `sigma` from a generator of dimension
#' `length(mean)`: the generator's normal points \eqn{z} (see
#' [qmc_draw()]) mapped to \eqn{\mu + A z} with \eqn{A A^T = \Sigma}, the
#' Cholesky factor, or for a singular (positive semi-definite) covariance
#' the eigenvectors scaled by the square roots of the eigenvalues.
#'
#' `qmc_brownian()` draws `n` paths of a standard Brownian motion at the
#' increasing `times`, one path per row, from a generator of dimension
#' `length(times)`, by one of three constructions with the same
#' distribution but different use of the coordinates: `"forward"` adds the
#' increments in turn (coordinate \eqn{k} makes step \eqn{k});
#' `"bridge"`, the Brownian bridge, sets the end first and then the
#' midpoints of ever shorter intervals, so that the first coordinates carry
#' the path's large scale; `"pca"` uses the eigenvectors of the covariance
#' \eqn{\min(t_i, t_j)}, the first coordinates along the largest
#' eigenvalues. Quasi-Monte Carlo puts its most even coordinates first, so
#' the bridge and PCA constructions make path integrals (option prices)
#' converge much faster: see `vignette("integration", "lodiseq")`.
#'
#' `brownian_matrix()` is the matrix \eqn{A} of a construction, paths being
#' \eqn{z A^T}: \eqn{A A^T} is the covariance of the path.
#'
#' The PCA construction, and a covariance decomposed by its principal
#' components, take at most 1024 dates or dimensions: R's [eigen()], which
#' makes them, cannot be interrupted, and its time grows as the cube of the
#' size (about a second at 1024 with R's own LAPACK, 20 s at 3000). For
#' more, use the bridge (or the Cholesky factor). A covariance near the
#' largest double is decomposed in scaled units, so that its factor is
#' finite.
#'
#' @param generator A generator ([sobol_generator()], [halton_generator()],
#'   [lattice_generator()])
#'   of the right dimension; it moves on by `n` points.
#' @param n The number of points or paths.
#' @param mean The mean vector.
#' @param sigma The covariance matrix: symmetric, positive semi-definite.
#' @param times Increasing positive times.
#' @param method One of `"bridge"`, `"pca"`, `"forward"`.
#' @return An `n` x `length(mean)` or `n` x `length(times)` matrix; for
#'   `brownian_matrix()` a square matrix.
#' @examples
#' g <- sobol_generator(3, "owen", seed = 1)
#' x <- qmc_mvnorm(g, 1024, mean = c(0, 1, 2), sigma = diag(3) + 0.5)
#' round(cov(x), 2)
#'
#' times <- (1:8) / 8
#' paths <- qmc_brownian(sobol_generator(8, "owen", seed = 2), 1024, times)
#' round(cov(paths)[1:3, 1:3], 2)   # min(t_i, t_j)
#' brownian_matrix(c(0.5, 1), "bridge")
#' @export
qmc_mvnorm <- function(generator, n, mean, sigma) {
  mean <- check_finite_vector(mean, "mean")
  d <- length(mean)
  check_covariance(sigma, d)
  check_dimension_of(generator, d, "`mean` has length")
  # The factor first: a covariance refused leaves the generator unmoved.
  factor <- covariance_factor(sigma)
  normal_points(qmc_draw(generator, n, normal = TRUE), mean, factor)
}

#' @rdname qmc_mvnorm
#' @export
qmc_brownian <- function(generator, n, times, method = "bridge") {
  factor <- brownian_matrix(times, method)
  check_dimension_of(generator, length(times), "`times` has length")
  path_points(qmc_draw(generator, n, normal = TRUE), factor)
}

# Standard normal points z (one per row) mapped to mean + A z, and to paths
# z A^T: what qmc_mvnorm(), qmc_brownian() and the measures of
# qmc_integrate() make of them.
normal_points <- function(z, mean, factor) z %*% t(factor) + rep(mean, each = nrow(z))
path_points <- function(z, factor) z %*% t(factor)

check_covariance <- function(sigma, d) {
  if (!is.matrix(sigma) || !is.numeric(sigma) || !identical(dim(sigma), c(d, d)) ||
      !all(is.finite(sigma)) || !isSymmetric(unname(sigma))) {
    argument_error("sigma", sigma, sprintf("a symmetric %d x %d matrix of finite numbers, as `mean` has length %d",
                                           d, d, d))
  }
}

#' @rdname qmc_mvnorm
#' @export
brownian_matrix <- function(times, method = "bridge") {
  times <- check_finite_vector(times, "times")
  if (times[1] <= 0 || any(diff(times) <= 0)) {
    argument_error("times", times, "positive and increasing")
  }
  method <- check_choice(method, "method", c("bridge", "pca", "forward"))
  m <- length(times)
  switch(method,
    forward = {
      a <- matrix(0, m, m)
      steps <- sqrt(diff(c(0, times)))
      for (i in seq_len(m)) a[i, seq_len(i)] <- steps[seq_len(i)]
      a
    },
    pca = {
      check_pca_size(m, "times", "dates")
      # Times beyond 1e150 would overflow the eigen-decomposition's sums of
      # squares: those are decomposed in units of the last time.
      unit <- if (times[m] > 1e150) times[m] else 1
      e <- eigen(outer(times, times, pmin) / unit, symmetric = TRUE)
      e$vectors %*% diag(sqrt(pmax(e$values, 0)) * sqrt(unit), m)
    },
    bridge = {
      # Row i: W(t_i) as a combination of the coordinates. The end first, then
      # the middle of each interval, level by level (breadth first).
      a <- matrix(0, m, m)
      a[m, 1] <- sqrt(times[m])
      time_of <- function(i) if (i == 0) 0 else times[i]
      row_of <- function(i) if (i == 0) numeric(m) else a[i, ]
      queue <- list(c(0, m))
      k <- 1
      while (length(queue) > 0) {
        ends <- queue[[1]]
        queue <- queue[-1]
        l <- ends[1]
        r <- ends[2]
        if (r - l < 2) next
        i <- l + (r - l) %/% 2
        tl <- time_of(l)
        span <- times[r] - tl
        k <- k + 1
        a[i, ] <- (times[r] - times[i]) / span * row_of(l) + (times[i] - tl) / span * a[r, ]
        # The variance of the midpoint given the ends; for times so large
        # that the product overflows, divided by the span first.
        left <- times[i] - tl
        right <- times[r] - times[i]
        a[i, k] <- if (is.finite(left * right)) sqrt(left * right / span) else sqrt(left / span * right)
        queue <- c(queue, list(c(l, i), c(i, r)))
      }
      a
    })
}

# A with A A^T = sigma: Cholesky, or for a singular sigma its eigenvectors
# scaled by the roots of its eigenvalues.
covariance_factor <- function(sigma) {
  factor <- tryCatch(t(chol(sigma)), error = function(e) NULL)
  if (!is.null(factor)) return(factor)
  principal_factor(sigma)
}

# A with A A^T = sigma from its eigenvectors, largest eigenvalue first.
principal_factor <- function(sigma) {
  check_pca_size(nrow(sigma), "sigma", "dimensions")
  # A covariance near the largest double has eigenvalues beyond it: it is
  # decomposed in units of 4^k (2^-k twice, each exact), and its factor
  # scaled back by 2^k.
  largest <- max(abs(sigma))
  k <- if (largest > 1e150) ceiling(log2(largest) / 2) else 0
  e <- eigen(if (k > 0) sigma * 2^-k * 2^-k else sigma, symmetric = TRUE)
  if (min(e$values) < -1e-10 * max(abs(e$values), 1)) {
    abort("`sigma` must be positive semi-definite; its smallest eigenvalue is ",
          format(min(e$values) * 2^k * 2^k, digits = 6), ".")
  }
  e$vectors %*% diag(sqrt(pmax(e$values, 0)) * 2^k, nrow(sigma))
}

# The most coordinates a principal-component factor is made for: R's
# eigen(), which no interrupt stops, takes about a second at this size
# with R's own LAPACK and grows as its cube (20 s at 3000 dates).
PCA_LARGEST <- 1024

check_pca_size <- function(m, name, unit) {
  if (m > PCA_LARGEST) {
    abort("`", name, "` has ", m, " ", unit, "; the principal-component construction takes at most ",
          PCA_LARGEST, ": its eigen-decomposition cannot be interrupted, and its time grows as the ",
          "cube of the size (seconds at ", PCA_LARGEST, "). Use another construction (\"bridge\" ",
          "for paths, \"cholesky\" for a normal law).")
  }
}

check_dimension_of <- function(generator, d, what) {
  if (generator_dimension(generator) != d) {
    abort("`generator` has ", count_of(generator_dimension(generator), "dimension"), ", but ",
          what, " ", d, ": they must agree.")
  }
}
