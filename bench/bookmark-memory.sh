#!/usr/bin/env bash
# Peak resident memory of `linvex --import-bookmarks` on a bookmark file of N_LINKS links
# (default 100,000): the generated catalogue of that size is exported by the program itself
# (one folder per channel and per section: 1,100 folders at 100,000), then imported into a
# catalogue without those sites, with its address space limited to 2.5 GB. Prints the file's
# size, the figure and the time; exit status 1 when the import fails or its peak is above
# twice the file's size plus 200 MB.
#   bash bench/bookmark-memory.sh [N_LINKS]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
links=${1:-100000}
address_space=2500000000

if ! command -v /usr/bin/time >/dev/null || ! command -v prlimit >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends time util-linux
fi
# shellcheck source=bench/build.sh
. "$here/bench/build.sh"
build_for_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work/full/Database"
cp "$("$build/bench/linvex_bench" --cached-catalogue "$links")" "$work/full/Database/LinvexDB.mdb"
"$build/bench/linvex_bench" --make-catalogue "$work/empty/Database/LinvexDB.mdb" 0 >/dev/null
LINVEX_HOME=$work/full "$build/bin/linvex" --export-bookmarks "$work/bookmarks.html" >/dev/null
bytes=$(stat -c %s "$work/bookmarks.html")
limit_kb=$((2 * bytes / 1024 + 200 * 1024))
status=0
LINVEX_HOME=$work/empty /usr/bin/time -f '%M %e' -o "$work/rss" \
  prlimit --as=$address_space "$build/bin/linvex" --import-bookmarks "$work/bookmarks.html" \
  >/dev/null || status=$?
read -r kb seconds < <(tail -1 "$work/rss")
echo "import of $links links from a file of $((bytes / 1048576)) MB under an address space of" \
  "$((address_space / 1000000)) MB: peak resident memory $((kb / 1024)) MB" \
  "(limit $((limit_kb / 1024)) MB), $seconds s"
if [ "$status" -ne 0 ]; then
  echo "the import failed (exit status $status)" >&2
  exit 1
fi
[ "$kb" -le "$limit_kb" ]
