#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the station on the demo
# scheme: the demo tool writes, where they are missing, a registry store in the build tree (demo
# department, scheme file) and settings.xml beside the programs; the station then reads that store
# alone, and no database is used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Compiler cache entries hold paths relative to the checkout, so a clone in another folder
# reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

"$root/scripts/install-deps.sh"
cmake --preset release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"

bin="$root/build/release/bin"
demo="$root/build/release/demo"
"$bin/qor-demo" "$demo"

station="$bin/Quillet"
if [ -x "$station" ]; then
  QOR_REGISTRY_DIR="$demo/registry" exec "$station" "$@"
fi
echo "The manual entry station is not built yet: the demo settings are ready in $demo."
