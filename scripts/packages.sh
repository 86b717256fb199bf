# SPDX-License-Identifier: MIT
# The Debian packages each task needs; sourced by scripts/run and scripts/test.
BUILD_PACKAGES=(g++ cmake ninja-build)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev libfast-float-dev libfmt-dev
               libmpfr-dev clang libclang-rt-14-dev clang-format clang-tidy python3-pyflakes)
# The window, Qt 6 Widgets on X11, with a font for it; and what its end-to-end runs drive it with.
WINDOW_PACKAGES=(qt6-base-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core)
E2E_PACKAGES=(xvfb openbox xdotool xclip x11-utils x11-apps netpbm python3-pefile dbus
              at-spi2-core python3-pyatspi)
# The Windows builds (mingw-w64, posix threads; GoogleTest from Debian's sources) and 64-bit Wine
# to run their tests; the 32-bit x86 and aarch64 Linux builds (Debian's cross compilers, which
# can be installed together where g++-multilib and the aarch64 one cannot) and qemu-user to run
# their tests; the WebAssembly build, whose programs run under node. Never 32-bit Wine: this
# machine's kernel runs no 32-bit code, and wine32 breaks the `wine` command; the i686 builds'
# tests run under scripts/wine32-run, which unpacks it privately and emulates it with qemu-i386.
CROSS_PACKAGES=(googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64
                g++-i686-linux-gnu g++-aarch64-linux-gnu qemu-user emscripten nodejs)
BUILD_PACKAGES+=("${WINDOW_PACKAGES[@]}")
TEST_PACKAGES+=("${WINDOW_PACKAGES[@]}" "${E2E_PACKAGES[@]}" "${CROSS_PACKAGES[@]}")
# What a release ships, checked by scripts/package-test: the Debian packages built and installed
# in a throwaway root (mmdebstrap; uidmap for a user's namespace) and linted, the hardening read
# from the programs, the desktop files validated, the Windows zips opened; the PNG icons drawn
# from the SVG; scripts/reproduce's faketime and diffoscope.
PACKAGE_PACKAGES=(devscripts debhelper dpkg-dev lintian man-db desktop-file-utils appstream
                  librsvg2-bin binutils unzip mmdebstrap uidmap faketime diffoscope-minimal)
BUILD_PACKAGES+=(librsvg2-bin)
TEST_PACKAGES+=("${PACKAGE_PACKAGES[@]}")
# The page's tests: Debian's Chromium, headless, and WebKitGTK's MiniBrowser on Xvfb, driven
# through their drivers by Selenium for the system's python3; Firefox ESR over WebDriver BiDi by
# npm's puppeteer-core under node (npm from Debian where the node installed brings none of its own).
BROWSER_PACKAGES=(chromium chromium-driver python3-selenium webkit2gtk-driver firefox-esr xvfb
                  openbox)
command -v npm >/dev/null 2>&1 || BROWSER_PACKAGES+=(npm)
TEST_PACKAGES+=("${BROWSER_PACKAGES[@]}")
# npm, which installs lint's pinned JavaScript tools (tools/js-lint): Debian's, unless the node
# installed already brings its own, with which Debian's npm package cannot be installed.
command -v npm >/dev/null 2>&1 || TEST_PACKAGES+=(npm)
