#!/usr/bin/env bash
# Applies the PostgreSQL schema every library ships (<folder>/sql/*.xml, patch-script format) to a
# database, lowest library first, each patch once.
#   scripts/apply-schema.sh <build folder> [connection string]   (default: $QOR_DB_CONN)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: apply-schema.sh <build folder> [connection string]}
export QOR_DB_CONN=${2:-${QOR_DB_CONN:-}}
[ -n "$QOR_DB_CONN" ] || { echo "apply-schema: no connection string" >&2; exit 2; }

# Library order: a library's tables may refer to those of the libraries before it.
scripts=()
for folder in util scheme net participantdata appealdata appeals; do
  for f in "$root/$folder"/sql/*.xml; do
    [ -e "$f" ] && scripts+=("$f")
  done
done
[ ${#scripts[@]} -gt 0 ] || exit 0
ASAN_OPTIONS=detect_leaks=0 "$build/bin/qor-schema" apply - "${scripts[@]}"
