#!/usr/bin/env bash
# Installs what Quillet and its libraries need to build, test, benchmark and fuzz,
# from Debian 12's own packages. Run as root. Safe to run again: when every package
# is already present it returns at once without touching apt.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  # build
  g++ cmake ninja-build ccache pkg-config lld
  # Qt 6 Widgets and print support (Qt Test comes with it), a font for the offscreen platform
  # and the image format plug-ins (TIFF) for scanned sheets; Qt's own texts in Russian
  qt6-base-dev qt6-5compat-dev fonts-dejavu-core qt6-image-formats-plugins qt6-translations-l10n
  # the fonts the workbook templates are laid out in
  fonts-liberation2
  # a real window to look at: Xvfb and a screenshot tool
  xvfb x11-utils xdotool imagemagick
  # Boost 1.74: the headers and the compiled regex, filesystem and system
  libboost1.74-dev libboost-regex1.74-dev libboost-filesystem1.74-dev libboost-system1.74-dev
  # files, XML, JSON, zip, crypto
  libpugixml-dev nlohmann-json3-dev zlib1g-dev libzip-dev libxml2-dev libxslt1-dev libssl-dev
  # databases: unixODBC with the PostgreSQL and FreeTDS drivers, a PostgreSQL 15 server
  unixodbc unixodbc-dev odbc-postgresql tdsodbc postgresql
  # tests, benchmarks, fuzzing
  googletest libgtest-dev libgmock-dev libbenchmark-dev libspdlog-dev libmuparser-dev zip unzip
  # the yardstick of the workbook engine's benchmark
  libxlsxwriter-dev
  # locale sources: tests build a Russian locale privately (decimal comma) with localedef
  locales
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
)
# CI prints a filled protocol for real once: LibreOffice converts it, poppler reads the PDF back.
if [ -n "${CI:-}" ]; then
  PACKAGES+=(libreoffice-calc-nogui poppler-utils)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "install-deps: missing packages (${missing[*]}); run this script as root" >&2
    exit 1
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "install-deps: installed ${#missing[@]} package(s): ${missing[*]}"
fi

# Debian registers psqlODBC with CommLog=1, which leaves a log file in /tmp for every
# process that connects; turn it off in the system driver list.
if [ -w /etc/odbcinst.ini ] && grep -q '^CommLog=1$' /etc/odbcinst.ini; then
  sed -i 's/^CommLog=1$/CommLog=0/' /etc/odbcinst.ini
fi
exit 0
