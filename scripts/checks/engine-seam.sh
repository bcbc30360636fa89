#!/usr/bin/env bash
# The store's seam: only the two engines (store/SqliteEngine.*, store/ServerEngine.*) know
# which engine the catalogue is on, and the store (store/AdoDatabase.cpp) chooses one when it
# connects. Fails when code elsewhere asks which engine it is on or reaches past the
# interface: a call of OnServer() or Server() on the store, a cast or type test on an engine,
# an engine's own class or header, a data source's engine read from its settings, or the
# raw SQLite connection of the store. Tests may
# reach under the store through its Handle(); nothing else may. Called with the build folder
# as $1, which it does not need.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"

status=0
# pattern, then the pathspecs it may stand in, then a line of what it means.
check() {
  local what=$1 pattern=$2
  shift 2
  local found rc=0
  found=$(git grep -n -E "$pattern" -- "*.cpp" "*.h" "*.in" "$@") || rc=$?
  # git grep: 0 found, 1 nothing found, anything else it could not look.
  if [ $rc -gt 1 ]; then
    echo "engine seam: git grep failed in $here" >&2
    exit 2
  fi
  if [ -n "$found" ]; then
    echo "engine seam: $what" >&2
    echo "$found" >&2
    status=1
  fi
}

engines=(':!store/SqliteEngine.*' ':!store/ServerEngine.*' ':!store/Engine.*')

check "no code asks the store which engine it is on" \
  '\bOnServer\(|(store|Store|m_store|m_pStore)(\(\))?(\.|->)Server\(\)'
check "no code tests an engine's type" \
  '(dynamic_cast|static_cast|typeid)[^;]*(Engine|SqliteEngine|ServerEngine)\b' \
  "${engines[@]}"
check "only the store chooses an engine" \
  '#include "store/SqliteEngine\.h"|\bSqliteEngine\b|\bServerEngine::|unique_ptr<ServerEngine>' \
  "${engines[@]}" ':!store/AdoDatabase.cpp' ':!store/CatalogueBackup.cpp'
check "the engine behind the store is the store's own" \
  '\bConnectedEngine\(|\bFileHandle\(' \
  "${engines[@]}" ':!store/*'
check "only the store tells a server's data source from a file's (and the server's own set-up)" \
  '\bReadServerSource\(' \
  ':!store/*' ':!tests/*' ':!app/StoreModes.cpp'
check "the store's SQLite connection is for tests only" \
  '(store|Store|m_store|m_pStore)(\(\))?(\.|->)Handle\(\)' \
  ':!tests/*' ':!store/*'

[ $status = 0 ] && echo "engine seam: ok"
exit $status
