#!/usr/bin/env bash
# The Debian package installed, started and removed with apt-get: needs root, so a developer
# who is not root is told and the check is left out; in CI it always runs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ "$(id -u)" -ne 0 ] && [ "${CI:-}" != true ]; then
  echo "deb check left out: it installs the package with apt-get and needs root"
  exit 0
fi
LINVEX_BUILD_DIR=${1:-$here/build} exec bash "$here/scripts/deb-check.sh"
