#!/usr/bin/env bash
# Builds the bookmark-file fuzz target (clang++, libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time on a seed corpus of the test fixtures.
#   bash scripts/fuzz.sh [SECONDS]     default 60; exit status 1 when it finds a fault
# A fault leaves its input in $build/fuzz-artifacts/: make it a fixture of the reader's tests.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-60}

packages=(clang libclang-rt-14-dev cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl-dev
          libsqlite3-dev libicu-dev libxml2-dev)
# shellcheck source=scripts/install-missing.sh
. "$here/scripts/install-missing.sh"
install_missing "${packages[@]}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DLINVEX_FUZZ=ON -DLINVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target linvex_bookmarkfile_fuzzer

# The corpus grows in a folder of the build; the committed fixtures seed it.
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
cp "$here"/tests/bookmarks/fixtures/*.html "$corpus"/
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/bin/linvex_bookmarkfile_fuzzer" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
