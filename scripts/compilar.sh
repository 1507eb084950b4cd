#!/bin/sh
# One configure, one build with every core. ccache keyed on paths relative to the checkout, so a fresh
# clone of the same code reuses what an earlier build compiled.
# usage: scripts/compilar.sh [target...]   (PELLURIX_JOBS: parallel jobs, default every core)
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$raiz"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros,pch_defines}"
ccache --max-size=5G >/dev/null 2>&1 || true
# PELLURIX_WERROR=ON (the test command sets it) turns warnings into errors.
if [ ! -f "$raiz/build/build.ninja" ]; then
  cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLURIX_WERROR="${PELLURIX_WERROR:-OFF}"
else
  cmake "$raiz/build" -DPELLURIX_WERROR="${PELLURIX_WERROR:-OFF}" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$raiz/build" --parallel "${PELLURIX_JOBS:-$(nproc)}" --target "$@"
else
  cmake --build "$raiz/build" --parallel "${PELLURIX_JOBS:-$(nproc)}"
fi
