#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# starts the throwaway servers the tests need and runs every test. Exit status 0 means all passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Compiler cache entries hold paths relative to the checkout, so a clone in another folder
# reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

"$root/scripts/install-deps.sh"

preset=asan
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ -n "${CI:-}" ] && [ -x "$root/scripts/check-format.sh" ]; then
  "$root/scripts/check-format.sh"
fi

cmake --preset "$preset" -DQOR_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

# Every fuzz target must keep building and survive a short run; long runs are scripts/fuzz.sh's.
# QOR_FUZZ_SECONDS=0 leaves the stage out for a developer's quick run; CI always runs it.
fuzz_seconds=${QOR_FUZZ_SECONDS:-10}
[ -n "${CI:-}" ] && [ "$fuzz_seconds" = 0 ] && fuzz_seconds=10
if [ "$fuzz_seconds" = 0 ]; then
  echo "test: fuzz stage skipped (QOR_FUZZ_SECONDS=0)"
elif ! "$root/scripts/fuzz.sh" "$fuzz_seconds" > "$root/build/fuzz.log" 2>&1; then
  tail -n 40 "$root/build/fuzz.log"
  echo "test: a fuzz target failed to build or found a fault (build/fuzz.log)" >&2
  exit 1
else
  grep -E '^== |^Done ' "$root/build/fuzz.log" || true
fi

# Servers the tests talk to are started here and stopped on any exit.
cleanup() { :; }
trap 'cleanup' EXIT
if [ ! -f "$root/scripts/test-servers.sh" ] && [ -n "${CI:-}" ]; then
  echo "test: scripts/test-servers.sh is missing" >&2
  exit 1
fi
if [ -f "$root/scripts/test-servers.sh" ]; then
  # shellcheck source=/dev/null
  source "$root/scripts/test-servers.sh"
  start_test_servers
  cleanup() { stop_test_servers; }
  if [ -n "${QOR_TEST_DB_CONN:-}" ]; then
    "$root/scripts/apply-schema.sh" "$root/build/$preset" "$QOR_TEST_DB_CONN"
  fi
fi

ctest --preset "$preset" -j "$(nproc)" --timeout 600
