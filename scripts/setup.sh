#!/usr/bin/env bash
# Installs the Debian packages Vantoro needs, then configures and builds it.
#   scripts/setup.sh            install + build (release)
#   scripts/setup.sh --run      ... then start the game in a window
#   scripts/setup.sh --test     ... then run every test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config xxd
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev nlohmann-json3-dev libstb-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri
  help2man lintian appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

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
  *) echo "setup: unknown option $1 (use --run or --test)" >&2; exit 2 ;;
esac
