# Set-up, build and tests of lodiseq. `make demo` and `make test` each work
# on a fresh Debian/Ubuntu machine: they install what is missing first, and
# leave the clone as they found it (all they make goes to build/ and .lib/).

VERSION := $(shell sed -n 's/^Version: *//p' DESCRIPTION)
TARBALL := build/lodiseq_$(VERSION).tar.gz
R_LIB := $(CURDIR)/.lib
SOURCES := DESCRIPTION NAMESPACE \
           $(wildcard R/*.R man/*.Rd man/figures/* tests/*.R tests/testthat/*.R vignettes/*.Rmd) \
           $(shell find src -name '*.cpp' -o -name '*.h' -o -name 'Makevars*' -o -name '*.def' \
                   -o -name '*.R')

# The Debian packages of each set-up group, from the one list of them,
# tools/debian-packages.txt, which check-packages holds to DESCRIPTION.
debian_packages = $(shell sh tools/debian_packages.sh $(1))
R_PACKAGES = $(call debian_packages,r)
CHECK_PACKAGES = $(call debian_packages,check)
CPP_PACKAGES = $(call debian_packages,cpp)
CLANG_PACKAGES = $(call debian_packages,clang)
CROSS_PACKAGES = $(call debian_packages,cross)
VALGRIND_PACKAGES = $(call debian_packages,valgrind)
WINDOWS_PACKAGES = $(call debian_packages,windows)
BENCH_PACKAGES = $(call debian_packages,bench)
FRESH_PACKAGES = $(call debian_packages,fresh)
SITE_PACKAGES = $(call debian_packages,site)
# Each suite writes its counts, "N passed, N failed, N skipped", to a file
# of its own here (tools/record_counts.sh); .ci/run adds them up.
COUNTS_DIR ?= $(CURDIR)/build/counts
COUNTS = $(COUNTS_DIR)/$(1).txt
RECORD = sh $(CURDIR)/tools/record_counts.sh
BENCH_ROUNDS ?= 7
# BENCH_UPDATE=--update: make bench also rewrites what it measured where the
# help (inst/extdata/) and the site's article (bench/results/) read it.
BENCH_UPDATE ?=
# Every C++ test build; each must reproduce every known value bit for bit.
# "portable" hides SSE2 from the sources, so the forms a processor without
# two-lane doubles runs are built and held to the same bits.
CPP_FLAVOURS := O0 O2 native portable

SANITIZERS := -fsanitize=address,undefined
SANITIZE_FLAGS := -O1 -g -fno-omit-frame-pointer $(SANITIZERS) -fno-sanitize-recover=all
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(patsubst tests/fuzz/%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
R_INCLUDE = $(shell Rscript --vanilla -e 'cat(R.home("include"))')

# The R suite against the package that R_LIBS finds, counted as r-TARGET.
RTEST = sh tools/run_r_tests.sh build/r-tests-$@.log $(call COUNTS,r-$@)

.PHONY: all check-packages setup setup-r setup-check setup-cpp setup-clang setup-cross \
        setup-valgrind install demo figure test test-tools check-docs test-cpp test-r \
        test-r-native test-slurm check test-fresh reliability check-sanitize check-sanitize-r \
        fuzz fuzz-corpus check-aarch64 check-valgrind setup-windows windows setup-bench bench clean \
        setup-site site test-site

all: install

# Before anything is installed: every dependency in DESCRIPTION has its
# Debian package in the list, and no line of the list is stale.
check-packages:
	sh tools/check_debian_packages.sh DESCRIPTION tools/debian-packages.txt tools/debian-exceptions.txt

setup: setup-r setup-check setup-cpp
setup-r: check-packages
	sh tools/setup.sh $(R_PACKAGES)
setup-check: check-packages
	sh tools/setup.sh $(CHECK_PACKAGES)
setup-cpp: check-packages
	sh tools/setup.sh $(CPP_PACKAGES)
setup-clang: setup-cpp
	sh tools/setup.sh $(CLANG_PACKAGES)
setup-cross: setup-cpp setup-r
	sh tools/setup.sh $(CROSS_PACKAGES)
setup-valgrind:
	sh tools/setup.sh $(VALGRIND_PACKAGES)
setup-site: setup-r
	sh tools/setup.sh $(SITE_PACKAGES)
setup-bench: setup-cpp setup-r
	sh tools/setup.sh $(BENCH_PACKAGES)
setup-windows: setup-cpp setup-r
	sh tools/setup.sh $(WINDOWS_PACKAGES)

# R CMD build copies the whole directory before it applies .Rbuildignore:
# build from a copy without the build outputs, which grow large.
$(TARBALL): $(SOURCES)
	rm -rf build/pkg && mkdir -p build/pkg/lodiseq
	tar --exclude=./build --exclude=./.lib --exclude=./.git -cf - . | (cd build/pkg/lodiseq && tar -xf -)
	cd build && R CMD build --no-manual pkg/lodiseq

# Installed beside the library and swapped in (tools/swap_in.py): an R
# session that loads lodiseq from .lib/ meanwhile finds the old package or
# the new one, never none.
$(R_LIB)/lodiseq/DESCRIPTION: $(TARBALL)
	rm -rf $(R_LIB)/.staging && mkdir -p $(R_LIB)/.staging
	R CMD INSTALL --library=$(R_LIB)/.staging $(TARBALL)
	python3 tools/swap_in.py $(R_LIB)/.staging/lodiseq $(R_LIB)/lodiseq
	rm -rf $(R_LIB)/.staging

install: setup-r $(R_LIB)/lodiseq/DESCRIPTION

# The demo's figure goes to build/demo/projections.png; `make figure`
# redraws the README's, man/figures/projections.png.
demo: setup-cpp install
	R_LIBS=$(R_LIB) Rscript tools/demo.R build/demo/projections.png

figure: install
	R_LIBS=$(R_LIB) Rscript tools/make_figure.R man/figures/projections.png
	R_LIBS=$(R_LIB) Rscript tools/make_logo.R man/figures/logo.svg

test: setup test-tools check-docs test-cpp test-r test-r-native check

# The set-up's and CI's own scripts, on small fixtures.
test-tools: setup-r setup-cpp
	sh tests/tools/run.sh $(call COUNTS,tools)

build/cpp-O0/CMakeCache.txt: CPP_FLAGS = -O0
build/cpp-O2/CMakeCache.txt: CPP_FLAGS = -O2
build/cpp-native/CMakeCache.txt: CPP_FLAGS = -O3 -march=native
build/cpp-portable/CMakeCache.txt: CPP_FLAGS = -O2 -U__SSE2__
build/cpp-%/CMakeCache.txt:
	cmake -S . -B build/cpp-$* -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$(CPP_FLAGS)"

# Each test of CTest is one GoogleTest case (or one check), counted from
# CTest's JUnit report.
test-cpp: setup $(CPP_FLAVOURS:%=build/cpp-%/CMakeCache.txt)
	for flavour in $(CPP_FLAVOURS); do \
	  cmake --build build/cpp-$$flavour -j2 || exit 1; \
	  ctest --test-dir build/cpp-$$flavour --output-on-failure \
	    --output-junit $(CURDIR)/build/cpp-$$flavour/ctest.xml; \
	  $(RECORD) $(call COUNTS,cpp-$$flavour) $$? build/cpp-$$flavour/ctest.xml || exit 1; \
	done

test-r: install
	sh tests/cpp/check_exports.sh $(R_LIB)/lodiseq/libs/lodiseq.so tests/cpp/exported_symbols.txt; \
	  $(RECORD) $(call COUNTS,exports-lodiseq) $$?
	sh tests/cpp/check_exports.sh $(R_LIB)/lodiseq/libs/lodiseq_r.so tests/cpp/interface_symbols.txt; \
	  $(RECORD) $(call COUNTS,exports-lodiseq_r) $$?
	R_LIBS=$(R_LIB) $(RTEST)

# man/ and NAMESPACE are what roxygen2 makes of the R sources: regenerated
# in a copy and compared, so that a stale help page fails the tests.
check-docs: setup-r
	rm -rf build/docs && mkdir -p build/docs/lodiseq
	cp -r DESCRIPTION NAMESPACE R man build/docs/lodiseq/
	cd build/docs/lodiseq && Rscript --vanilla -e 'roxygen2::roxygenise(load_code = "source")' > ../roxygen.log 2>&1 || \
	  { cat ../roxygen.log; $(RECORD) $(call COUNTS,docs) 1; }
	diff -r man build/docs/lodiseq/man && diff NAMESPACE build/docs/lodiseq/NAMESPACE || \
	  { echo "man/ or NAMESPACE is stale: run roxygen2::roxygenise(load_code = \"source\")" >&2; \
	    $(RECORD) $(call COUNTS,docs) 1; }
	$(RECORD) $(call COUNTS,docs) 0

# The Slurm tests on a one-node cluster of this machine's own, started for
# them and stopped after, whatever happens (tools/slurm_cluster.sh).
test-slurm: install
	rm -f $(call COUNTS,slurm)
	sh tools/slurm_cluster.sh run env R_LIBS=$(R_LIB) LODISEQ_SLURM_TESTS=true \
	  Rscript tools/run_slurm_tests.R $(call COUNTS,slurm); \
	  $(RECORD) $(call COUNTS,slurm) $$? $(call COUNTS,slurm)

# The package as a user building with aggressive flags gets it.
test-r-native: setup-r $(TARBALL)
	mkdir -p build/lib-native
	printf 'CXX17FLAGS = -O3 -march=native\n' > build/native.mk
	R_MAKEVARS_USER=$(CURDIR)/build/native.mk \
	  R CMD INSTALL --library=build/lib-native $(TARBALL)
	R_LIBS=$(CURDIR)/build/lib-native $(RTEST)

# R CMD check --as-cran on the built tarball; a NOTE, a WARNING or an ERROR
# fails.
# This machine has no network: the checks that would query CRAN or a time
# server are turned off, and the manual is set in Times (R's default font
# for it, inconsolata, is not in Debian's smaller TeX packages). The sources
# are UTF-8: in a locale that is not (a new machine's C), the check would
# switch to en_US.UTF-8, which such a machine lacks, and warn; C.UTF-8 is
# built into the C library.
check: setup-r setup-check $(TARBALL)
	cd build && rm -rf lodiseq.Rcheck && \
	  LC_ALL=C.UTF-8 R_RD4PDF=times,hyper _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_SYSTEM_CLOCK_=false \
	  R CMD check --as-cran $(notdir $(TARBALL)); result=$$?; \
	  status=$$(grep '^Status:' lodiseq.Rcheck/00check.log); echo "R CMD check: $$status"; \
	  case "$$status" in *NOTE*|*WARNING*|*ERROR*|"") result=1;; esac; \
	  $(RECORD) $(call COUNTS,check) $$result

# The README's two commands as a new user runs them, on a minimal Debian of
# this machine's release bootstrapped for them (tools/fresh_machine.sh):
# make demo, then make test, each passing and leaving git status clean.
test-fresh: check-packages
	sh tools/setup.sh $(FRESH_PACKAGES)
	sh tools/fresh_machine.sh

# Sanitizers, fuzzing, another processor and valgrind: no input may crash,
# hang, touch memory it does not own or give other bits elsewhere.
reliability: check-sanitize check-sanitize-r fuzz check-aarch64 check-valgrind

# The library and the C++ tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the concurrency test under ThreadSanitizer.
check-sanitize: setup-clang
	CXX=clang++ cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=None -DLODISEQ_SANITIZED=ON \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZERS)"
	cmake --build build/asan -j2
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build/asan --output-on-failure --output-junit $(CURDIR)/build/asan/ctest.xml; \
	  $(RECORD) $(call COUNTS,cpp-asan) $$? build/asan/ctest.xml
	CXX=clang++ cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=None -DLODISEQ_SANITIZED=ON \
	  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
	  -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
	cmake --build build/tsan -j2 --target api_tests
	rm -f build/tsan/concurrency.xml
	TSAN_OPTIONS=halt_on_error=1 build/tsan/api_tests --gtest_filter='Concurrency.*' \
	  --gtest_output=xml:build/tsan/concurrency.xml; \
	  $(RECORD) $(call COUNTS,cpp-tsan) $$? build/tsan/concurrency.xml

# The package built with AddressSanitizer and UndefinedBehaviorSanitizer by
# R's own compiler, and the whole R suite (hostile input, callbacks and
# interrupts included) run against it; R itself is not instrumented, so
# the sanitizers' runtime is preloaded. A use after free, an access out of
# bounds or undefined behaviour stops the run. (R keeps memory until it
# exits by design: leaks are not checked here but under valgrind.)
R_CXX = $(firstword $(shell R CMD config CXX17))
check-sanitize-r: setup-r $(TARBALL)
	rm -rf build/lib-asan && mkdir -p build/lib-asan
	printf 'CXX17FLAGS = %s\nLDFLAGS = %s\n' "$(SANITIZE_FLAGS)" "$(SANITIZERS)" > build/asan.mk
	R_MAKEVARS_USER=$(CURDIR)/build/asan.mk R CMD INSTALL --no-test-load --library=build/lib-asan $(TARBALL)
	LD_PRELOAD=$$($(R_CXX) -print-file-name=libasan.so) \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  R_LIBS=$(CURDIR)/build/lib-asan $(RTEST)

# Every harness for FUZZ_SECONDS, from the seed corpus in tests/fuzz/corpus;
# what it finds is kept in build/fuzz/findings.
fuzz: setup-clang
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=None -DLODISEQ_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) -fsanitize=fuzzer-no-link" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)"
	cmake --build build/fuzz -j2
	mkdir -p build/fuzz/findings
	for target in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$target tests/fuzz/corpus/$$target && \
	  build/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$target- \
	    build/fuzz/corpus/$$target tests/fuzz/corpus/$$target 2> build/fuzz/$$target.log; \
	  status=$$?; \
	  echo "$$target: $$(sed -n 's/^stat::number_of_executed_units: *//p' build/fuzz/$$target.log) runs, exit $$status"; \
	  $(RECORD) $(call COUNTS,fuzz-$$target) $$status || { tail -40 build/fuzz/$$target.log; exit 1; }; \
	done

# Folds what fuzzing found into the committed seed corpus, minimised.
fuzz-corpus: fuzz
	for target in $(FUZZ_TARGETS); do \
	  rm -rf build/fuzz/merged && mkdir -p build/fuzz/merged && \
	  build/fuzz/$$target -merge=1 build/fuzz/merged tests/fuzz/corpus/$$target \
	    build/fuzz/corpus/$$target 2>/dev/null && \
	  rm -rf tests/fuzz/corpus/$$target && mv build/fuzz/merged tests/fuzz/corpus/$$target; \
	done

# The C++ tests built for 64-bit ARM, where the compiler fuses multiply-add
# unless told not to, and run under qemu-user.
check-aarch64: setup-cross
	cmake -S . -B build/cpp-aarch64 -DCMAKE_TOOLCHAIN_FILE=tests/cpp/aarch64-linux-gnu.cmake \
	  -DLODISEQ_GTEST_SOURCE=/usr/src/googletest -DLODISEQ_R_INCLUDE_DIR=$(R_INCLUDE) \
	  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2
	cmake --build build/cpp-aarch64 -j2
	ctest --test-dir build/cpp-aarch64 --output-on-failure \
	  --output-junit $(CURDIR)/build/cpp-aarch64/ctest.xml; \
	  $(RECORD) $(call COUNTS,cpp-aarch64) $$? build/cpp-aarch64/ctest.xml

# The R suite under valgrind: no invalid access, no definite leak. The tests
# that start worker processes are skipped here (valgrind does not follow
# them), and the hostile-input test samples its values (LODISEQ_LIGHT).
check-valgrind: setup-valgrind install
	rm -f $(call COUNTS,r-valgrind)
	R_LIBS=$(R_LIB) LODISEQ_LIGHT=true R -d "valgrind --error-exitcode=1 --leak-check=full \
	  --errors-for-leak-kinds=definite --show-leak-kinds=definite" --vanilla --quiet --no-echo \
	  -f tools/run_testthat.R --args $(call COUNTS,r-valgrind); \
	  $(RECORD) $(call COUNTS,r-valgrind) $$? $(call COUNTS,r-valgrind)

# lodiseq.dll for Windows x86-64, cross-compiled with mingw-w64 from the same
# sources, linked against an import library for R.dll made from
# tools/windows/R.def. Under wine64: its export table, a program that loads
# it with LoadLibrary beside a recording stub R.dll, and the C++ suites,
# whose cases count from their own reports in build/windows/gtest (named
# relative to it: under wine the programs take no Unix absolute path).
windows: setup-windows
	cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=tests/windows/mingw-w64.cmake \
	  -DLODISEQ_GTEST_SOURCE=/usr/src/googletest -DLODISEQ_R_INCLUDE_DIR=$(R_INCLUDE) \
	  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2
	cmake --build build/windows -j2
	mkdir -p build/wine
	rm -rf build/windows/gtest
	# A fresh prefix is set up by the first program wine runs, in the
	# background: a test started meanwhile may fail to load. Set it up first
	# and wait until the server has finished.
	WINEPREFIX=$(CURDIR)/build/wine WINEDEBUG=-all /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
	WINEPREFIX=$(CURDIR)/build/wine /usr/lib/wine/wineserver -w
	WINEPREFIX=$(CURDIR)/build/wine WINEDEBUG=-all GTEST_OUTPUT=xml:gtest/ \
	  ctest --test-dir build/windows --output-on-failure --output-junit $(CURDIR)/build/windows/ctest.xml; \
	  $(RECORD) $(call COUNTS,windows) $$? build/windows/ctest.xml build/windows/gtest/*.xml

# lodiseq against GSL, Boost.Random, SciPy, memset and, in R, runif and
# double(), alternating round by round; prints medians and the ratios. The
# library is built at -O2, as R builds it by default. Then randomised QMC's
# convergence against SciPy's, the 2008 direction numbers' points against
# SciPy's, an Asian option's variance reductions, what the guaranteed
# rules' bounds cost against the fill of their points, and the stopping
# rules measured on integrands with known values, and convergence by family
# and randomisation.
bench: setup-bench install
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 -DLODISEQ_BENCH=ON
	cmake --build build/bench -j2 --target native_bench
	R_LIBS=$(R_LIB) python3 bench/run_bench.py build/bench/native_bench $(BENCH_ROUNDS) $(BENCH_UPDATE)
	R_LIBS=$(R_LIB) /usr/bin/python3 bench/convergence.py
	R_LIBS=$(R_LIB) /usr/bin/python3 bench/scipy_sobol_2008.py
	R_LIBS=$(R_LIB) Rscript --vanilla bench/asian_option.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/integrate_overhead.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/tolerance.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/lattice_rates.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/higher_order_rates.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/transform_cost.R
	R_LIBS=$(R_LIB) Rscript --vanilla bench/rules_suite.R $(BENCH_UPDATE)
	R_LIBS=$(R_LIB) Rscript --vanilla bench/families.R $(BENCH_UPDATE)

# The documentation site, offline, into build/site: pkgdown from a copy of
# the sources and the installed package, with KaTeX and Font Awesome copied
# in from Debian's packages (tools/build_site.R). Where it may, it builds in
# a network namespace of its own, with no network but the loopback
# (tools/offline.sh), so that anything
# that would reach out fails here and not only on a machine offline.
OFFLINE = $(shell unshare -n true 2>/dev/null && echo sh tools/offline.sh)
site: setup-site install
	R_LIBS=$(R_LIB) $(OFFLINE) Rscript --vanilla tools/build_site.R build/site

# The site in headless Chromium: the home page, every reference page (the
# index and qmc_integrate()'s among them), every article and the
# changelog, each screenshot into
# build/site-shots/; a broken link or image, maths left as TeX, a console
# error or a page wider than the window fails it (tests/site/check_site.py,
# whose own tests run first, on a fixture site). Then what a reader does:
# search from a page opened from disk, the contents, the copy buttons.
SITE_PAGES := index.html reference/index.html reference/qmc_integrate.html 'reference/*.html' \
              'articles/*.html' 'news/*.html'
test-site: site
	python3 tests/site/test_check_site.py > build/site-checker.log 2>&1; \
	  status=$$?; cat build/site-checker.log; \
	  $(RECORD) $(call COUNTS,site-checker) $$status build/site-checker.log
	rm -rf build/site-shots
	$(OFFLINE) python3 tests/site/check_site.py build/site build/site-shots $(SITE_PAGES) > build/site-check.log; \
	  status=$$?; cat build/site-check.log; \
	  $(RECORD) $(call COUNTS,site) $$status build/site-check.log
	python3 tests/site/test_site_behaviour.py build/site > build/site-behaviour.log 2>&1; \
	  status=$$?; cat build/site-behaviour.log; \
	  $(RECORD) $(call COUNTS,site-behaviour) $$status build/site-behaviour.log

clean:
	rm -rf build .lib
