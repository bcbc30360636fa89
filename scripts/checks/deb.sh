#!/usr/bin/env bash
# Builds the Debian package and checks it as a user of a Debian machine meets it: installed
# with apt-get, started from its menu entry, removed again with nothing of it left. Needs
# root (CI runs as root). Packages that the install brought in are removed with it, so that
# the machine is as it was; a machine that already has velqora installed is left alone.
# Outside CI, a machine where it cannot run (not root) skips it with a word.
#   bash scripts/checks/deb.sh [BUILD]      (BUILD: a configured build folder, default build/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-${LINVEX_BUILD_DIR:-$here/build}}" && pwd)
id=example.velqora.Velqora

fail() { echo "deb-check: $*" >&2; exit 1; }
cannot() {
  [ "${CI:-}" = true ] && fail "$*"
  echo "deb-check: skipped: $*"
  exit 0
}
[ "$(id -u)" -eq 0 ] || cannot "needs root (apt-get install)"
[ -f "$build/CPackConfig.cmake" ] || fail "no build in $build (bash scripts/linvex.sh build)"
if dpkg-query -W -f='${Status}' velqora 2>/dev/null | grep -q 'install ok installed'; then
  cannot "velqora is installed on this machine already; not touching it"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
debs=("$work"/out/velqora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
echo "package: $(basename "$deb")"
# libpq is loaded only when a server is connected, so no executable names it: the package must.
depends=$(dpkg-deb -f "$deb" Depends)
grep -Eq '(^|, )libpq5( |,|$)' <<<"$depends" || fail "the package does not depend on libpq5: $depends"

dpkg-query -W -f='${Package}\n' | sort >"$work/before"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install failed"; }
dpkg-query -W -f='${Package}\n' | sort >"$work/after"
brought=$(comm -13 "$work/before" "$work/after" | grep -vx velqora || true)

status=0
check() { if ! "$@"; then echo "deb-check: failed: $*" >&2; status=1; fi; }
for f in /usr/bin/linvex /usr/bin/linvex-window /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/256x256/apps/$id.png /usr/share/icons/hicolor/scalable/apps/$id.svg \
         /usr/share/velqora/LinvexDB.mdb /usr/share/man/man1/linvex.1.gz; do
  check test -f "$f"
done
check desktop-file-validate /usr/share/applications/$id.desktop
check test "$(/usr/bin/linvex --version)" = "Velqora 5.0"

# Started as the menu starts it (the entry's Exec line), as a new user: the catalogue is made.
home="$work/home"
mkdir -p "$home"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop | sed 's/ %[fFuU]//g')
# The subshell becomes the program (exec), so that $! is the program itself and ends with it.
(cd "$home" && exec env -u LINVEX_HOME HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
   XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen $exec_line >"$work/run.log" 2>&1) &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -f "$home/data/Velqora/Database/LinvexDB.mdb" ] && break; sleep 0.2; done
sleep 1
check kill -0 "$pid"
kill -TERM "$pid" 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
ended() { ! kill -0 "$pid" 2>/dev/null; }
check ended
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
check test -f "$home/data/Velqora/Database/LinvexDB.mdb"

apt-get remove -y -q velqora >>"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get remove failed"; }
if [ -n "$brought" ]; then
  # shellcheck disable=SC2086
  apt-get remove -y -q $brought >>"$work/install.log" 2>&1 || status=1
fi
check test ! -e /usr/bin/linvex
check test ! -e /usr/bin/linvex-window
check test ! -e /usr/share/velqora
check test ! -e /usr/share/applications/$id.desktop
check test -z "$(dpkg-query -W -f='${Status}' velqora 2>/dev/null | grep 'ok installed')"

[ $status -eq 0 ] && echo "deb-check: the package installs, starts from its menu entry and uninstalls cleanly"
exit $status
