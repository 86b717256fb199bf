# The Debian packages each task needs; sourced by scripts/run and scripts/test.
BUILD_PACKAGES=(g++ cmake ninja-build)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libfast-float-dev libfmt-dev
               libmpfr-dev clang libclang-rt-14-dev clang-format clang-tidy)
