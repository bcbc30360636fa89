#!/usr/bin/env bash
# Peak resident memory of `linvex --import-bookmarks` on a bookmark file of N_LINKS links
# (default 100,000): the generated catalogue of that size is exported by the program itself
# (one folder per channel and per section: 1,100 folders at 100,000), then imported into a
# catalogue without those sites. Prints the figure; exit status 1 above 200 MB.
#   bash bench/bookmark-memory.sh [N_LINKS]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
links=${1:-100000}

command -v /usr/bin/time >/dev/null || {
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends time
}
cmake -S "$here" -B "$build" -DLINVEX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target linvex linvex_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen
"$build/bench/linvex_bench" --make-catalogue "$work/full/Database/LinvexDB.mdb" "$links" >/dev/null
"$build/bench/linvex_bench" --make-catalogue "$work/empty/Database/LinvexDB.mdb" 0 >/dev/null
LINVEX_HOME=$work/full "$build/bin/linvex" --export-bookmarks "$work/bookmarks.html"
LINVEX_HOME=$work/empty /usr/bin/time -f %M -o "$work/rss" \
  "$build/bin/linvex" --import-bookmarks "$work/bookmarks.html"
kb=$(tail -1 "$work/rss")
echo "peak resident memory of an import of $links links: $((kb / 1024)) MB (limit 200 MB)"
[ "$kb" -le $((200 * 1024)) ]
