#!/usr/bin/env bash
# Peak resident memory of the whole program on a large catalogue.
#   bash bench/memory.sh [N_SITES]     (default 100000 sites; the limit is 150 MB up to 100,000
#                                       sites and 400 MB above, 1,000,000 sites among them)
# Builds build/bin/linvex and build/bench/linvex_bench (LINVEX_BUILD_DIR picks another build
# folder), makes the catalogue in a temporary program folder, starts the program offscreen
# on it, waits until its window is up and the program has gone idle, reads VmHWM from
# /proc/PID/status, ends the program and prints the figure. Exits 1 when over the limit.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
sites=${1:-100000}
if [ "$sites" -le 100000 ]; then limit_bytes=150000000; else limit_bytes=400000000; fi
limit_text="$((limit_bytes / 1000000)) MB"

# shellcheck source=bench/build.sh
. "$here/bench/build.sh"
build_for_bench

tmp=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# A program folder of its own, and settings, data and runtime folders that are not the user's.
mkdir -p "$tmp/home/Database" "$tmp/config" "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp "$("$build/bench/linvex_bench" --cached-catalogue "$sites")" "$tmp/home/Database/LinvexDB.mdb"

# The backing-store category logs once the window is created; that is "the window is up".
LINVEX_HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen \
QT_LOGGING_RULES="qt.qpa.backingstore.debug=true" \
  "$build/bin/linvex" 2>"$tmp/log" &
pid=$!

deadline=$((SECONDS + 120))
until grep -q "qt.qpa.backingstore" "$tmp/log"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "linvex ended before its window was up:" >&2
    cat "$tmp/log" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "linvex did not show its window within 120 s" >&2
    exit 1
  fi
  sleep 0.1
done

# Then wait until it is idle in its event loop (no CPU time used for a whole second), so that
# the first paint and everything the start-up posted are done.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
idle_deadline=$((SECONDS + 30))
last=$(cpu_ticks)
quiet=0
while [ "$quiet" -lt 10 ] && [ "$SECONDS" -lt "$idle_deadline" ]; do
  sleep 0.1
  now=$(cpu_ticks)
  if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
  last=$now
done
[ "$quiet" -ge 10 ] || echo "note: linvex was still using CPU 30 s after its window came up" >&2

hwm_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

bytes=$((hwm_kb * 1024))
awk -v sites="$sites" -v hwm="$hwm_kb" -v rss="$rss_kb" 'BEGIN {
  printf "linvex on %d sites, window up: peak resident memory (VmHWM) %d kB = %.1f MB (%.1f MiB); resident now %d kB\n",
         sites, hwm, hwm * 1024 / 1e6, hwm / 1024, rss }'
if [ "$bytes" -gt "$limit_bytes" ]; then
  echo "over the limit of $limit_text"
  exit 1
fi
echo "within the limit of $limit_text"
