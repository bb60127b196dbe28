#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# starts the throwaway servers the tests need and runs every test. Exit status 0 means all passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh"

preset=asan
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ -n "${CI:-}" ] && [ -x "$root/scripts/check-format.sh" ]; then
  "$root/scripts/check-format.sh"
fi

cmake --preset "$preset" -DQOR_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

# Servers the tests talk to are started here and stopped on any exit.
cleanup() { :; }
trap 'cleanup' EXIT
if [ -x "$root/scripts/test-servers.sh" ]; then
  # shellcheck source=/dev/null
  source "$root/scripts/test-servers.sh"
  start_test_servers
  cleanup() { stop_test_servers; }
fi

ctest --preset "$preset" -j "$(nproc)" --timeout 600
