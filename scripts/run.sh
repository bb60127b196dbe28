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
# Whether the X server DISPLAY names answers. On a fresh machine xdpyinfo is not installed yet: a
# local display is then there when its socket is.
x_display_answers() {
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  case "$DISPLAY" in
    :* | unix:*)
      local number=${DISPLAY#*:}
      [ -S "/tmp/.X11-unix/X${number%%.*}" ]
      ;;
    *) return 0 ;;
  esac
}
# Qt tries the platforms QT_QPA_PLATFORM names in turn, by default Wayland and then X11. Without
# a Wayland plug-in installed (Debian's Qt has none of its own) a Wayland session is no display
# for the station, nor is QT_QPA_PLATFORM=xcb without an X server; offscreen, vnc and the like
# need none.
platform_shows() {
  case "$1" in
    xcb*) [ -n "${DISPLAY:-}" ] && x_display_answers ;;
    wayland*)
      [ -n "${WAYLAND_DISPLAY:-}" ] &&
        compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null
      ;;
    "") return 1 ;;
    *) return 0 ;;
  esac
}
shows=
IFS=';' read -ra platforms <<<"${QT_QPA_PLATFORM:-wayland;xcb}"
for platform in "${platforms[@]}"; do
  if platform_shows "$platform"; then
    shows=1
    break
  fi
done
if [ -z "$shows" ]; then
  if [ -n "${QT_QPA_PLATFORM:-}" ] && [[ ";$QT_QPA_PLATFORM" != *";xcb"* ]]; then
    no_display "no platform that QT_QPA_PLATFORM=$QT_QPA_PLATFORM names can be used here."
  elif [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
    no_display "DISPLAY is empty: the station shows its windows on an X display, not on Wayland."
  elif [ -z "${DISPLAY:-}" ]; then
    no_display "no display is set (DISPLAY is empty)."
  else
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
