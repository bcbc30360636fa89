#!/usr/bin/env bash
# Set-up, build, run and test of Linvex on Debian 12.
#   bash scripts/linvex.sh run     install what is missing, build, start the program
#   bash scripts/linvex.sh test    install what is missing, then every check: the format check,
#                                  the build with warnings as errors and every test (CTest), the
#                                  unit and UI suites again under the address and
#                                  undefined-behaviour sanitizers, and the bounded extra runs
#   bash scripts/linvex.sh bench   install what is missing, build and run the benchmarks, then
#                                  (given no arguments) the memory, open and start-up scripts
#   bash scripts/linvex.sh build   install what is missing and build
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
mode=${1:-run}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libsqlite3-dev sqlite3 libpq-dev postgresql
          libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk fonts-wqy-zenhei
          libicu-dev libxml2-dev
          qt6-translations-l10n openssl qt6-httpserver-dev qt6-websockets-dev)
# The quick find's reading table: Unicode's Unihan data, unpacked at build time.
packages+=(unicode-data bzip2)
# The install checks: the desktop's validators, the Debian package's tools.
packages+=(desktop-file-utils appstream dpkg-dev file)
# The checks: the format check and the sanitizer runtime.
[ "$mode" = test ] && packages+=(clang-format git)
# The real browsers that make the browser-profile fixtures of the tests.
[ "$mode" = test ] && packages+=(firefox-esr chromium)
# The X session check: a real X server and window manager of its own, and the tools that drive them.
[ "$mode" = test ] && packages+=(xvfb openbox xdotool x11-utils)
# The start-up figure runs the window in an X server of its own; the import's memory figure
# reads its peak with GNU time.
[ "$mode" = bench ] && packages+=(xvfb time)
# Opening a site hands its address to the desktop's opener.
[ "$mode" = run ] && packages+=(xdg-utils)
# shellcheck source=scripts/install-missing.sh
. "$here/scripts/install-missing.sh"
install_missing "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
bench=OFF
[ "$mode" = bench ] && bench=ON
werror=OFF
[ "$mode" = test ] && werror=ON

if [ "$mode" = test ]; then
  # Formatting first: it takes a second and needs no build.
  echo "== format check (.clang-format)"
  (cd "$here" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINVEX_BUILD_BENCH=$bench \
      -DLINVEX_WERROR=$werror ${LINVEX_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    exec "$build/bin/linvex" ;;
  test)
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    status=0
    echo "== every test"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=1
    if [ "${LINVEX_SANITIZER_RUN:-1}" = 1 ]; then
      # The unit and UI suites again under the sanitizers; the suites that drive browsers or a
      # server ran once above.
      echo "== unit and UI suites under the address and undefined-behaviour sanitizers"
      sanitized=${build}-asan
      cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DLINVEX_SANITIZE=ON -DLINVEX_WERROR=ON ${LINVEX_CMAKE_ARGS:-}
      cmake --build "$sanitized" -j "$jobs"
      ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
      UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        ctest --test-dir "$sanitized" --output-on-failure -j "$jobs" -LE external || status=1
    fi
    # Bounded extra runs that features add (fuzzing, packaging): scripts/checks/*.sh, each
    # given the build folder.
    for check in "$here"/scripts/checks/*.sh; do
      [ -e "$check" ] || continue
      echo "== $(basename "$check")"
      bash "$check" "$build" || status=1
    done
    exit $status ;;
  bench)
    status=0
    QT_QPA_PLATFORM=offscreen "$build/bench/linvex_bench" "${@:2}" || status=1
    # Without arguments for Google Benchmark: the whole-program figures too, each with its limit.
    if [ $# -le 1 ]; then
      export LINVEX_BUILD_DIR="$build"
      for figure in "memory.sh 1000000" "bookmark-memory.sh 1000000" "open.sh" "startup.sh"; do
        echo "== bench/$figure"
        # shellcheck disable=SC2086
        bash "$here"/bench/$figure || status=1
      done
    fi
    exit $status ;;
  build) ;;
  *) echo "usage: $0 run|test|bench|build" >&2; exit 2 ;;
esac
