#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Compiler cache entries hold paths relative to the checkout, so a clone in another folder
# reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

"$root/scripts/install-deps.sh"
cmake --preset release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"

station="$root/build/release/bin/Quillet"
if [ -x "$station" ]; then
  exec "$station" "$@"
fi
echo "The manual entry station is not built yet: this build holds its libraries only."
echo "Built libraries are in $root/build/release/bin:"
ls -1 "$root/build/release/bin"
