# Set-up, build and tests of lodiseq. `make demo` and `make test` each work
# on a fresh Debian/Ubuntu machine: they install what is missing first.

VERSION := $(shell sed -n 's/^Version: *//p' DESCRIPTION)
TARBALL := build/lodiseq_$(VERSION).tar.gz
R_LIB := $(CURDIR)/.lib
SOURCES := DESCRIPTION NAMESPACE configure cleanup \
           $(wildcard R/*.R man/*.Rd man/figures/* tests/*.R tests/testthat/*.R) \
           $(shell find src -name '*.cpp' -o -name '*.h' -o -name 'Makevars*' -o -name '*.def')

R_PACKAGES := r-base-dev r-cran-testthat r-cran-callr r-cran-future.apply
# R CMD check --as-cran: the PDF manual, the HTML manual and the configure
# script's portability check.
CHECK_PACKAGES := texlive-latex-base texlive-latex-recommended texlive-fonts-recommended \
                  tidy devscripts qpdf
CPP_PACKAGES := g++ cmake libgtest-dev python3
# Every C++ test build; each must reproduce every known value bit for bit.
CPP_FLAVOURS := O2 native

# NOT_CRAN: run the tests that start worker processes, skipped on CRAN.
RTEST = NOT_CRAN=true Rscript -e 'testthat::test_dir("tests/testthat", package = "lodiseq", \
          load_package = "installed", stop_on_failure = TRUE)'

.PHONY: all setup setup-r setup-check setup-cpp install demo figure test test-cpp test-r \
        test-r-native check clean

all: install

setup: setup-r setup-check setup-cpp
setup-r:
	sh tools/setup.sh $(R_PACKAGES)
setup-check:
	sh tools/setup.sh $(CHECK_PACKAGES)
setup-cpp:
	sh tools/setup.sh $(CPP_PACKAGES)

$(TARBALL): $(SOURCES)
	mkdir -p build
	cd build && R CMD build --no-build-vignettes --no-manual ..

$(R_LIB)/lodiseq/DESCRIPTION: $(TARBALL)
	mkdir -p $(R_LIB)
	R CMD INSTALL --library=$(R_LIB) $(TARBALL)

install: setup-r $(R_LIB)/lodiseq/DESCRIPTION

demo: setup-cpp install
	R_LIBS=$(R_LIB) Rscript tools/demo.R

figure: install
	R_LIBS=$(R_LIB) Rscript tools/make_figure.R

test: setup test-cpp test-r test-r-native check

build/cpp-O2/CMakeCache.txt: CPP_FLAGS = -O2
build/cpp-native/CMakeCache.txt: CPP_FLAGS = -O3 -march=native
build/cpp-%/CMakeCache.txt:
	cmake -S . -B build/cpp-$* -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$(CPP_FLAGS)"

test-cpp: setup $(CPP_FLAVOURS:%=build/cpp-%/CMakeCache.txt)
	for flavour in $(CPP_FLAVOURS); do \
	  cmake --build build/cpp-$$flavour -j2 && \
	  ctest --test-dir build/cpp-$$flavour --output-on-failure || exit 1; \
	done

test-r: install
	sh tests/cpp/check_exports.sh $(R_LIB)/lodiseq/libs/lodiseq.so tests/cpp/exported_symbols.txt
	R_LIBS=$(R_LIB) $(RTEST)

# The package as a user building with aggressive flags gets it.
test-r-native: setup-r $(TARBALL)
	mkdir -p build/lib-native
	printf 'CXX17FLAGS = -O3 -march=native\n' > build/native.mk
	R_MAKEVARS_USER=$(CURDIR)/build/native.mk \
	  R CMD INSTALL --library=build/lib-native $(TARBALL)
	R_LIBS=$(CURDIR)/build/lib-native $(RTEST)

# R CMD check --as-cran on the built tarball; a WARNING or an ERROR fails.
# This machine has no network: the checks that would query CRAN or a time
# server are turned off, and the manual is set in Times (R's default font
# for it, inconsolata, is not in Debian's smaller TeX packages).
check: setup-r setup-check $(TARBALL)
	cd build && rm -rf lodiseq.Rcheck && \
	  R_RD4PDF=times,hyper _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_SYSTEM_CLOCK_=false \
	  R CMD check --as-cran $(notdir $(TARBALL)) || exit 1; \
	  status=$$(grep '^Status:' lodiseq.Rcheck/00check.log); echo "R CMD check: $$status"; \
	  case "$$status" in *WARNING*|*ERROR*) exit 1;; esac

clean:
	rm -rf build .lib
