#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<name>/, each an executable named fuzz_<name>) and runs each
# for a fixed time. Usage: scripts/fuzz.sh [seconds per target, default 60] [target name ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true

"$root/scripts/install-deps.sh"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin="$root/build/fuzz/bin"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find "$bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sed 's/^fuzz_//' | sort)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets built"
  exit 0
fi

status=0
for t in "${targets[@]}"; do
  corpus="$root/build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/$t/seeds" ] && seeds=("$root/fuzz/$t/seeds")
  echo "== fuzz_$t for ${seconds}s"
  if ! "$bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$root/build/fuzz/crash-$t-" "$corpus" "${seeds[@]}"; then
    echo "fuzz_$t found a failure (see build/fuzz/crash-$t-*)"
    status=1
  fi
done
exit $status
