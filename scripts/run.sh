#!/usr/bin/env bash
# Installs what is missing, builds the station, the demo tool and what they load (the release
# build of preset "run", in build/run: no tests, no benchmarks, and the other presets' folders are
# left as they are) and runs the station on the demo scheme: the demo tool writes, where they are
# missing, a registry store in the build tree (demo department, scheme file) and settings.xml
# beside the programs; the station then reads that store alone, and no database is used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Compiler cache entries hold paths relative to the checkout, so a clone in another folder
# reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

"$root/scripts/install-deps.sh"
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"

bin="$root/build/run/bin"
demo="$root/build/run/demo"
"$bin/qor-demo" "$demo"
QOR_REGISTRY_DIR="$demo/registry" exec "$bin/Quillet" "$@"
