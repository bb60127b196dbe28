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

# The station is a window program: without a display Qt aborts it (exit 134, "Reinstalling the
# application may fix this problem") after the whole build. Say so first, and how to give it one.
no_display() {
  cat >&2 <<EOF
run.sh: $1
The station is a window program and needs a display. On a machine without one, run it under a
virtual X server:

    xvfb-run -a -s "-screen 0 1600x1000x24" ./scripts/run.sh

or start one and point DISPLAY at it:

    Xvfb :99 -screen 0 1600x1000x24 &
    DISPLAY=:99 ./scripts/run.sh

To see the window there, take a screenshot: DISPLAY=:99 import -window root station.png
EOF
  exit 1
}
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  [ -n "${DISPLAY:-}" ] || no_display "no display is set (DISPLAY is empty)."
  if command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
    no_display "the display $DISPLAY cannot be reached."
  fi
fi

"$root/scripts/install-deps.sh"
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"

bin="$root/build/run/bin"
demo="$root/build/run/demo"
"$bin/qor-demo" "$demo"
QOR_REGISTRY_DIR="$demo/registry" exec "$bin/Quillet" "$@"
