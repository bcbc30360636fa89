#!/usr/bin/env bash
# The bookmark-file reader under libFuzzer for a bounded time (LINVEX_FUZZ_SECONDS, default 60).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exec bash "$here/scripts/fuzz.sh" "${LINVEX_FUZZ_SECONDS:-60}"
