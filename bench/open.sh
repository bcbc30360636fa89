#!/usr/bin/env bash
# A click from the command line against the SQLite shell doing the same: whole processes.
#   bash bench/open.sh [N_SITES] [PAIRS]     (default 10000 sites, 31 pairs; the limit is 2.0 x)
# Builds build/bin/linvex and build/bench/linvex_bench (LINVEX_BUILD_DIR picks another build
# folder), makes the catalogue in a temporary program folder, and times, in pairs whose order
# alternates, `linvex --open ADDRESS` (the browser command `true`, settings in a folder of
# its own) and `sqlite3` running the same guarded count with the store's own settings (rollback
# journal, synchronous = EXTRA) on the same file. Prints the fastest run of each and their
# ratio; exits 1 when a run fails or the ratio is above the limit.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LINVEX_BUILD_DIR:-$here/build}
sites=${1:-10000}
pairs=${2:-31}
limit=2.0

command -v sqlite3 >/dev/null || { echo "open.sh: needs the sqlite3 shell (apt-get install sqlite3)" >&2; exit 1; }
# shellcheck source=bench/build.sh
. "$here/bench/build.sh"
build_for_bench

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Database" "$tmp/config/Local AppWizard-Generated Applications" "$tmp/data"
db=$tmp/home/Database/LinvexDB.mdb
"$build/bench/linvex_bench" --make-catalogue "$db" "$sites" >/dev/null
printf '[Browser]\nCommand=%s\n' "$(command -v true)" \
  >"$tmp/config/Local AppWizard-Generated Applications/Linvex.conf"

# A site that has its address to itself, so that both count it.
address=$(sqlite3 "$db" "SELECT \"网址\" FROM \"网址大全\" WHERE \"网址\" LIKE 'http%' AND instr(\"网址\", '''') = 0
                         GROUP BY \"网址\" HAVING count(*) = 1 LIMIT 1")
[ -n "$address" ] || { echo "open.sh: no site with an address of its own" >&2; exit 1; }
cat >"$tmp/count.sql" <<SQL
PRAGMA journal_mode = DELETE;
PRAGMA synchronous = EXTRA;
UPDATE "网址大全" SET "点击率" = CASE WHEN CAST("点击率" AS INTEGER) >= 2147483647 THEN 2147483647
  WHEN CAST("点击率" AS INTEGER) < -2147483648 THEN -2147483647 ELSE CAST("点击率" AS INTEGER) + 1 END
  WHERE "网址" = '$address' AND "点击率" IS NOT NULL AND (SELECT count(*) FROM "网址大全" WHERE "网址" = '$address') = 1;
SQL

clicks() { sqlite3 "$db" "SELECT \"点击率\" FROM \"网址大全\" WHERE \"网址\" = '$address'"; }
program() {
  LINVEX_HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
    "$build/bin/linvex" --open "$address" >/dev/null
}
shell() { sqlite3 "$db" <"$tmp/count.sql" >/dev/null; }

# Microseconds of one whole process.
timed() {
  local start=$EPOCHREALTIME
  "$@" || { echo "open.sh: $1 failed" >&2; exit 1; }
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) ))
}

# One of each first: the settings file is registered, the file is in the page cache.
program
shell
before=$(clicks)
times=()
for ((i = 0; i < pairs; i++)); do
  if ((i % 2)); then
    s=$(timed shell); p=$(timed program)
  else
    p=$(timed program); s=$(timed shell)
  fi
  times+=("$p $s")
done
after=$(clicks)
if [ $((after - before)) -ne $((2 * pairs)) ]; then
  echo "open.sh: $((after - before)) clicks counted, not $((2 * pairs))" >&2
  exit 1
fi

# The fastest run of each (on a shared machine noise only adds time) gives the ratio that is
# held to the limit; the median of the pairs' own ratios is printed beside it.
printf '%s\n' "${times[@]}" | awk -v n="$pairs" -v sites="$sites" -v limit="$limit" '
  { p[NR] = $1; s[NR] = $2; r[NR] = $1 / $2
    if (NR == 1 || $1 < bp) bp = $1
    if (NR == 1 || $2 < bs) bs = $2 }
  END {
    for (i = 1; i <= NR; i++) for (j = i + 1; j <= NR; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
    median = r[int((NR + 1) / 2)]
    ratio = bp / bs
    printf "open and count on %d sites, fastest of %d pairs: linvex --open %.2f ms, sqlite3 %.2f ms, ratio %.2f (limit %.1f); median of the pairs'"'"' ratios %.2f\n",
           sites, n, bp / 1000, bs / 1000, ratio, limit, median
    exit ratio > limit ? 1 : 0 }'
