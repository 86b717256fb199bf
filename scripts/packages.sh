# The Debian packages each task needs; sourced by scripts/run and scripts/test.
BUILD_PACKAGES=(g++ cmake ninja-build)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libfast-float-dev libfmt-dev
               libmpfr-dev clang libclang-rt-14-dev clang-format clang-tidy)
# The window, Qt 6 Widgets on X11, with a font for it; and what its end-to-end runs drive it with.
WINDOW_PACKAGES=(qt6-base-dev libxcb1-dev fonts-dejavu-core)
E2E_PACKAGES=(xvfb openbox xdotool xclip x11-utils x11-apps netpbm)
BUILD_PACKAGES+=("${WINDOW_PACKAGES[@]}")
TEST_PACKAGES+=("${WINDOW_PACKAGES[@]}" "${E2E_PACKAGES[@]}")
