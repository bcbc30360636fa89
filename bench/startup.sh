#!/usr/bin/env bash
# Start-up to the first painted window, on the first start of a day (a daily backup due).
#   bash bench/startup.sh [N_SITES] [RUNS]    (default 1000000 sites, 5 runs of each size)
# Builds build/bin/linvex and build/bench/linvex_bench (LINVEX_BUILD_DIR picks another build
# folder) and takes the generated catalogues of 1,000 and of N_SITES sites from the benchmarks'
# cache. Starts its own Xvfb; each run gets a fresh program folder with a copy of the
# catalogue and no backups, so that the day's backup is due, and its own settings, data and
# runtime folders. The time runs from the start of the process to the first flush of the main
# window's painted backing store to the screen (Qt's qt.widgets.painting log, stamped to the
# millisecond); then the run waits for the day's backup to be written, which proves it was
# due, and ends the program. Runs at the two sizes alternate; the fastest of each counts.
# Prints both and exits 1 above the limit: 1.5 x the time at 1,000 sites plus 300 ms.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
sites=${1:-1000000}
runs=${2:-5}
reference=1000

command -v Xvfb >/dev/null || { echo "startup.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
# shellcheck source=bench/build.sh
. "$here/bench/build.sh"
build_for_bench

tmp=$(mktemp -d)
xvfb=
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

small=$("$build/bench/linvex_bench" --cached-catalogue "$reference")
large=$("$build/bench/linvex_bench" --cached-catalogue "$sites")

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
display=:$(head -n1 "$tmp/display")

# One start on a fresh copy of the catalogue; prints the milliseconds to the first paint.
start_once() {
  local catalogue=$1 run=$tmp/run
  rm -rf "$run"
  mkdir -p "$run/home/Database" "$run/config" "$run/data" "$run/runtime"
  chmod 700 "$run/runtime"
  cp "$catalogue" "$run/home/Database/LinvexDB.mdb"
  # On the disk before the start, as a catalogue in use for a while is.
  sync "$run/home/Database/LinvexDB.mdb"
  local start=$EPOCHREALTIME
  LINVEX_HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
  XDG_RUNTIME_DIR="$run/runtime" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES="qt.widgets.painting=true" \
  QT_MESSAGE_PATTERN="%{time yyyy-MM-ddThh:mm:ss.zzz} %{message}" \
    "$build/bin/linvex" >"$run/log" 2>&1 &
  pid=$!
  local painted= deadline=$((SECONDS + 60))
  until painted=$(grep -m1 -E '^[^ ]+ Flushing QRegion.* of CMainFrame' "$run/log"); do
    kill -0 "$pid" 2>/dev/null || { echo "startup.sh: linvex ended before it painted:" >&2; tail -20 "$run/log" >&2; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "startup.sh: no window painted within 60 s" >&2; exit 1; }
    sleep 0.01
  done
  local at
  at=$(date -d "${painted%% *}" +%s.%3N)
  # The day's backup was due: it is written once the window is up.
  deadline=$((SECONDS + 180))
  until compgen -G "$run/home/backups/LinvexDB-*.mdb" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "startup.sh: the day's backup was not written within 180 s" >&2; exit 1; }
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  awk -v a="$start" -v b="$at" 'BEGIN { printf "%d\n", (b - a) * 1000 + 0.5 }'
}

best_small=
best_large=
for ((i = 0; i < runs; i++)); do
  s=$(start_once "$small")
  l=$(start_once "$large")
  echo "run $((i + 1)): $reference sites $s ms, $sites sites $l ms"
  if [ -z "$best_small" ] || [ "$s" -lt "$best_small" ]; then best_small=$s; fi
  if [ -z "$best_large" ] || [ "$l" -lt "$best_large" ]; then best_large=$l; fi
done

awk -v s="$best_small" -v l="$best_large" -v n="$sites" -v r="$reference" -v runs="$runs" 'BEGIN {
  limit = 1.5 * s + 300
  printf "first painted window, first start of the day, fastest of %d: %d sites %d ms, %d sites %d ms; limit %d ms\n",
         runs, r, s, n, l, limit
  exit l > limit ? 1 : 0 }'
