#!/usr/bin/env bash
# The layers of the build: the libraries' own target graph (cmake --graphviz over the build
# folder $1) against the order written down in layers.txt. Fails on a cycle, on a library
# that links one of its own line or of a line below it, on a library missing from the order,
# on a library marked * there that reaches Qt Widgets, on the README's copy of the order
# differing from it, and when a header of a library that a target does not link can be
# included (the probes of tests/CMakeLists.txt).
#   bash scripts/checks/layers.sh BUILD            the check
#   bash scripts/checks/layers.sh BUILD --mermaid  prints the libraries' graph (HACKING.md)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$here/build}
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --graphviz="$work/targets.dot" "$build" >"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log" >&2
  echo "layers: cmake --graphviz failed on $build" >&2
  exit 2
}

# nodes: "id name shape"; edges: "from to" by name (every link, private ones included).
sed -n -E 's/^ *"(node[0-9]+)" \[ label = "([^"]+)", shape = ([a-z]+) \];$/\1 \2 \3/p' \
  "$work/targets.dot" >"$work/nodes"
sed -n -E 's/^ *"node[0-9]+" -> "node[0-9]+".*\/\/ (.+) -> (.+)$/\1 \2/p' \
  "$work/targets.dot" >"$work/edges"
# The project's libraries: static ones named linvex_*.
awk '$3 == "octagon" && $2 ~ /^linvex_/ { print $2 }' "$work/nodes" | sort -u >"$work/libraries"
awk 'NR == FNR { lib[$1] = 1; next } ($1 in lib) && ($2 in lib)' \
  "$work/libraries" "$work/edges" | sort -u >"$work/library-edges"

if [ "${2:-}" = --mermaid ]; then
  # Each library over what it links, without the links that a longer way already implies.
  tsort "$work/library-edges" >/dev/null 2>&1 || { echo "layers: the libraries link in a cycle" >&2; exit 1; }
  echo "graph TD"
  awk '
    { out[$1] = out[$1] " " $2; edge[NR, 1] = $1; edge[NR, 2] = $2 }
    function reaches(from, to, skip,    n, outs, i) {
      n = split(out[from], outs, " ")
      for (i = 1; i <= n; i++) {
        if (from == skip && outs[i] == to) continue
        if (outs[i] == to || reaches(outs[i], to, "")) return 1
      }
      return 0
    }
    END {
      for (i = 1; i <= NR; i++)
        if (!reaches(edge[i, 1], edge[i, 2], edge[i, 1])) print "  " edge[i, 1] " --> " edge[i, 2]
    }' "$work/library-edges" | sed 's/linvex_//g'
  exit 0
fi

declare -A layer widgetless
n=0
while read -r line; do
  line=${line%%#*}
  [ -z "${line// /}" ] && continue
  n=$((n + 1))
  set -f # "store*" is a name, not a pattern
  for name in $line; do
    lib=linvex_${name%\*}
    if [ -n "${layer[$lib]:-}" ]; then
      echo "layers: $lib is named twice in layers.txt" >&2
      exit 2
    fi
    layer[$lib]=$n
    [ "$name" != "${name%\*}" ] && widgetless[$lib]=1
  done
  set +f
done <"$here/layers.txt"

status=0
fail() {
  echo "layers: $*" >&2
  status=1
}

while read -r lib; do
  [ -n "${layer[$lib]:-}" ] || fail "$lib is a library of the build but not in layers.txt"
done <"$work/libraries"
for lib in "${!layer[@]}"; do
  grep -qx "$lib" "$work/libraries" || fail "$lib is in layers.txt but not a library of the build"
done

while read -r from to; do
  [ -n "${layer[$from]:-}" ] && [ -n "${layer[$to]:-}" ] || continue
  if [ "${layer[$to]}" -ge "${layer[$from]}" ]; then
    fail "$from links $to, which is not on a line above it in layers.txt"
  fi
done <"$work/library-edges"

# The README quotes the order: the block after its "Dependencies run one way" is layers.txt.
grep -v '^#' "$here/layers.txt" | sed '/^ *$/d' >"$work/order"
awk '/^Dependencies run one way/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next }
     inside' "$here/README.md" >"$work/quoted"
cmp -s "$work/order" "$work/quoted" ||
  fail "the README's dependency paragraph does not quote layers.txt as it is"

# tsort names a loop on its standard error and fails.
if ! tsort "$work/library-edges" >/dev/null 2>"$work/tsort"; then
  fail "the libraries link in a cycle:"
  sed 's/^tsort: /  /' "$work/tsort" >&2
fi

# What each marked library reaches through every link, outside targets included.
for lib in "${!widgetless[@]}"; do
  reached=$(awk -v start="$lib" '
    { next_of[$1] = next_of[$1] " " $2 }
    END {
      queue[1] = start; seen[start] = 1; head = 1; tail = 1
      while (head <= tail) {
        n = split(next_of[queue[head++]], outs, " ")
        for (i = 1; i <= n; i++) if (!(outs[i] in seen)) { seen[outs[i]] = 1; queue[++tail] = outs[i] }
      }
      for (t in seen) print t
    }' "$work/edges")
  if grep -qx 'Qt6::Widgets' <<<"$reached"; then
    fail "$lib reaches Qt6::Widgets, though layers.txt marks it as never doing so"
  fi
done

# The include roots: a header compiles where its library is linked, and nowhere else.
probe() {
  local target=$1 expected=$2
  if cmake --build "$build" --target "$target" >"$work/$target.log" 2>&1; then
    [ "$expected" = compiles ] || fail "$target compiled, though its target does not link the header's library"
  elif [ "$expected" = compiles ]; then
    cat "$work/$target.log" >&2
    fail "$target did not compile"
  elif ! grep -q 'No such file or directory' "$work/$target.log"; then
    cat "$work/$target.log" >&2
    fail "$target failed otherwise than by not finding the header"
  fi
}
probe layers_probe_store_in_store compiles
probe layers_probe_store_in_model fails
probe layers_probe_platform_in_linkcheck fails
probe layers_probe_tidy_in_bookmarks fails

[ $status = 0 ] && echo "layers: ok ($(wc -l <"$work/libraries") libraries, $(wc -l <"$work/library-edges") links, $n layers)"
exit $status
