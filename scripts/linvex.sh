#!/usr/bin/env bash
# Set-up, build, run and test of Linvex on Debian 12.
#   bash scripts/linvex.sh run     install what is missing, build, start the program
#   bash scripts/linvex.sh test    install what is missing, build, run every test (CTest)
#   bash scripts/linvex.sh bench   install what is missing, build and run the benchmarks
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
mode=${1:-run}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libsqlite3-dev sqlite3
          libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk fonts-wqy-zenhei
          libicu-dev libxml2-dev
          qt6-translations-l10n)
# The install checks: the desktop's validators, the Debian package's tools.
packages+=(desktop-file-utils appstream dpkg-dev file)
# Opening a site hands its address to the desktop's opener.
[ "$mode" = run ] && packages+=(xdg-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
bench=OFF
[ "$mode" = bench ] && bench=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINVEX_BUILD_BENCH=$bench \
      ${LINVEX_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    exec "$build/bin/linvex" ;;
  test)
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
      ctest --test-dir "$build" --output-on-failure -j "$jobs" ;;
  bench)
    QT_QPA_PLATFORM=offscreen "$build/bench/linvex_bench" "${@:2}" ;;
  build) ;;
  *) echo "usage: $0 run|test|bench|build" >&2; exit 2 ;;
esac
