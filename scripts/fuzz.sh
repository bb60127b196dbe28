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

# The targets run side by side, one a core (QOR_FUZZ_JOBS to choose), each for its own seconds; each
# writes to a log of its own, printed whole in the targets' order once it has finished.
jobs=${QOR_FUZZ_JOBS:-$(nproc)}
logs="$root/build/fuzz/logs"
rm -rf "$logs"
mkdir -p "$logs"
echo "fuzz: ${#targets[@]} targets, $jobs at a time, ${seconds}s each"
run_target() {
  local t=$1 corpus="$root/build/fuzz/corpus/$1" seeds=()
  mkdir -p "$corpus"
  [ -d "$root/fuzz/$t/seeds" ] && seeds=("$root/fuzz/$t/seeds")
  local rc=0
  "$bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$root/build/fuzz/crash-$t-" "$corpus" "${seeds[@]}" > "$logs/$t.log" 2>&1 || rc=$?
  echo "$rc" > "$logs/$t.rc"
}
for t in "${targets[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  echo "== fuzz_$t for ${seconds}s"
  cat "$logs/$t.log"
  if [ "$(cat "$logs/$t.rc" 2>/dev/null)" != 0 ]; then
    echo "fuzz_$t found a failure (see build/fuzz/crash-$t-*)"
    status=1
  fi
done
exit $status
