#!/usr/bin/env bash
# Installs the Debian packages Vantoro needs, then configures and builds it.
#   scripts/setup.sh            install + build (release)
#   scripts/setup.sh --run      ... then start the game in a window
#   scripts/setup.sh --test     ... then run every test
#   scripts/setup.sh --web      the browser page instead: build/web/page (serve it with
#                               node scripts/web/serve.mjs)
#   scripts/setup.sh --web-test ... then play it in chromium (tests/web)
# VANTORO_JOBS=N builds the page with N jobs instead of one a core.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: all packages present"
  fi
}

# The page's libraries are built from Debian's source packages: apt needs deb-src lines for the
# suites it already uses.
enable_debian_sources() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  echo "setup: enabling Debian's source packages (deb-src)"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    # Debian's own archive only (signed with its keyring): other vendors may publish no sources.
    [ -f "$f" ] && grep -q 'debian-archive-keyring' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" | $SUDO tee "/etc/apt/sources.list.d/vantoro-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/vantoro-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

case "${1:-}" in
  --web | --web-test)
    # nodejs runs emscripten's tools and the test; the header-only libraries come from the -dev packages.
    WEB_PACKAGES=(cmake ninja-build xxd dpkg-dev emscripten nodejs node-acorn npm nlohmann-json3-dev libstb-dev
                  libfmt-dev fonts-dejavu-core)
    if [ "$1" = --web-test ]; then WEB_PACKAGES+=(chromium); fi
    # A node that is not Debian's (with npm of its own) is kept.
    if command -v npm >/dev/null; then WEB_PACKAGES=("${WEB_PACKAGES[@]/npm}"); fi
    if command -v node >/dev/null; then WEB_PACKAGES=("${WEB_PACKAGES[@]/nodejs}"); fi
    install_missing ${WEB_PACKAGES[@]}
    enable_debian_sources
    # VANTORO_JOBS shares a busy machine; the libraries' build follows it.
    export VANTORO_WEB_JOBS=${VANTORO_WEB_JOBS:-${VANTORO_JOBS:-$(nproc)}}
    # Each phase's time goes to the log: CI's budget is watched by phase.
    SECONDS=0
    cmake --preset web >/dev/null
    echo "setup: configured, with the page's libraries, in ${SECONDS} s"
    SECONDS=0
    cmake --build --preset web -j "${VANTORO_JOBS:-$(nproc)}" --target vantoro
    echo "setup: the page built in ${SECONDS} s; it is in build/web/page; serve it with: node scripts/web/serve.mjs build/web/page 8080"
    if [ "$1" = --web-test ]; then
      SECONDS=0
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
      node --test tests/web/ || { echo "setup: the browser test failed after ${SECONDS} s" >&2; exit 1; }
      echo "setup: the browser test passed in ${SECONDS} s"
    fi
    exit 0
    ;;
esac

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config xxd
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev nlohmann-json3-dev libstb-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri
  help2man lintian appstream
)

install_missing "${PACKAGES[@]}"

jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

case "${1:-}" in
  --run)
    shift
    exec build/release/vantoro "$@"
    ;;
  --test)
    # Rendering tests need a display: use the one we have, or a virtual one.
    if [ -z "${DISPLAY:-}" ]; then
      exec xvfb-run -a -s "-screen 0 1280x1280x24" ctest --preset release -j "$jobs"
    fi
    exec ctest --preset release -j "$jobs"
    ;;
  "") ;;
  *) echo "setup: unknown option $1 (use --run, --test, --web or --web-test)" >&2; exit 2 ;;
esac
