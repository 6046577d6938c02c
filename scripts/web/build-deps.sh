#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer and Bullet for the browser, from Debian's source packages, with emscripten.
#   scripts/web/build-deps.sh DIR
# Unpacks the sources into DIR/src (apt-get source, so the deb-src line must be enabled: see
# scripts/setup.sh --web) and installs static libraries and headers into DIR/prefix. Each library is
# built once: a stamp in DIR names the recipe it was built with (this script, the source package's
# version, emscripten's), and only a changed recipe builds it again. Bullet builds beside SDL2: most of
# their time is cmake's one-at-a-time checks. Nothing comes from emscripten's network ports.
set -euo pipefail
dir=$(realpath -m "$1")
mkdir -p "$dir/src" "$dir/prefix"
prefix=$dir/prefix
jobs=${VANTORO_WEB_JOBS:-$(nproc)}
# Debian's emscripten runs its JS tools with the system node; these find Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
recipe="$(sha256sum "$0" | cut -c1-16) emscripten-$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"')"

# A stamp holds the recipe its library was built with; an old or missing one means build again.
built() { [ "$(cat "$dir/$1.stamp" 2>/dev/null)" = "$2" ]; }

fetch() { # source package -> unpacked folder
  local pkg=$1 found
  found=$(find "$dir/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  if [ -z "$found" ]; then
    echo "web-deps: apt-get source $pkg" >&2
    if ! (cd "$dir/src" && apt-get source -qq "$pkg" >/dev/null 2>"$dir/src/$pkg.log"); then
      cat "$dir/src/$pkg.log" >&2
      echo "web-deps: cannot get the source of $pkg: enable Debian's deb-src lines (scripts/setup.sh --web)" >&2
      exit 1
    fi
    found=$(find "$dir/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  fi
  echo "$found"
}

build() { # name source-folder cmake-args...
  local name=$1 src=$2
  shift 2
  echo "web-deps: building $name" >&2
  rm -rf "$dir/build-$name"
  emcmake cmake -S "$src" -B "$dir/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/build-$name.log" 2>&1 || { tail -n 40 "$dir/build-$name.log" >&2; exit 1; }
}

build_bullet() {
  local bullet key
  bullet=$(fetch bullet)
  key="$recipe $(basename "$bullet")"
  built bullet "$key" && return 0
  rm -f "$dir/bullet.stamp"
  # Collision, dynamics and linear maths only: the game uses no soft bodies, demos or extras.
  build bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF
  cmake --build "$dir/build-bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$dir/build-bullet.log" 2>&1 || { tail -n 40 "$dir/build-bullet.log" >&2; exit 1; }
  rm -rf "$prefix/include/bullet"
  mkdir -p "$prefix/include/bullet" "$prefix/lib"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$dir/build-bullet" -name "lib$lib.a" | head -n1)" "$prefix/lib/"
  done
  echo "$key" >"$dir/bullet.stamp"
}

build_sdl() {
  local sdl mixer key
  sdl=$(fetch libsdl2)
  key="$recipe $(basename "$sdl")"
  if ! built sdl2 "$key"; then
    rm -f "$dir/sdl2.stamp" "$dir/sdl2_mixer.stamp"
    build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
    cmake --build "$dir/build-sdl2" -j "$jobs" >>"$dir/build-sdl2.log" 2>&1 &&
      cmake --install "$dir/build-sdl2" >>"$dir/build-sdl2.log" 2>&1 || { tail -n 40 "$dir/build-sdl2.log" >&2; exit 1; }
    echo "$key" >"$dir/sdl2.stamp"
  fi

  mixer=$(fetch libsdl2-mixer)
  # A new SDL2 builds the mixer again: its key holds SDL2's.
  key="$key $(basename "$mixer")"
  built sdl2_mixer "$key" && return 0
  rm -f "$dir/sdl2_mixer.stamp"
  # Our sounds are synthesised: no codec libraries, only the built-in WAVE reader.
  build sdl2_mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake --build "$dir/build-sdl2_mixer" -j "$jobs" >>"$dir/build-sdl2_mixer.log" 2>&1 &&
    cmake --install "$dir/build-sdl2_mixer" >>"$dir/build-sdl2_mixer.log" 2>&1 || { tail -n 40 "$dir/build-sdl2_mixer.log" >&2; exit 1; }
  echo "$key" >"$dir/sdl2_mixer.stamp"
}

build_bullet &
bullet_job=$!
trap 'kill "$bullet_job" 2>/dev/null || true' EXIT
build_sdl
wait "$bullet_job"
trap - EXIT
echo "web-deps: SDL2, SDL2_mixer and Bullet ready in $prefix" >&2
