# Set-up, build and tests of lodiseq. `make demo` and `make test` each work
# on a fresh Debian/Ubuntu machine: they install what is missing first.

VERSION := $(shell sed -n 's/^Version: *//p' DESCRIPTION)
TARBALL := build/lodiseq_$(VERSION).tar.gz
R_LIB := $(CURDIR)/.lib
SOURCES := DESCRIPTION NAMESPACE $(wildcard R/*.R man/*.Rd tests/*.R tests/testthat/*.R) \
           $(shell find src -name '*.cpp' -o -name '*.h' -o -name 'Makevars*' -o -name '*.def')

R_PACKAGES := r-base-dev r-cran-testthat
CPP_PACKAGES := g++ cmake libgtest-dev python3
# Every C++ test build; each must reproduce every known value bit for bit.
CPP_FLAVOURS := O2 native

RTEST = Rscript -e 'testthat::test_dir("tests/testthat", package = "lodiseq", \
          load_package = "installed", stop_on_failure = TRUE)'

.PHONY: all setup setup-r setup-cpp install demo test test-cpp test-r test-r-native clean

all: install

setup: setup-r setup-cpp
setup-r:
	sh tools/setup.sh $(R_PACKAGES)
setup-cpp:
	sh tools/setup.sh $(CPP_PACKAGES)

$(TARBALL): $(SOURCES)
	mkdir -p build
	cd build && R CMD build --no-build-vignettes --no-manual ..

$(R_LIB)/lodiseq/DESCRIPTION: $(TARBALL)
	mkdir -p $(R_LIB)
	R CMD INSTALL --library=$(R_LIB) $(TARBALL)

install: setup-r $(R_LIB)/lodiseq/DESCRIPTION

demo: install
	R_LIBS=$(R_LIB) Rscript tools/demo.R

test: setup test-cpp test-r test-r-native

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

clean:
	rm -rf build .lib
