#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its tools need.
# Runs `apt-get update` once, and only when something is missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev
  libhidapi-dev libudev-dev libcjson-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb iputils-ping fonts-liberation2 fonts-wqy-microhei poppler-utils unzip
  # A test runs the editor and the simulator in a network namespace of its
  # own (unshare from util-linux), whose loopback it brings up with ip.
  iproute2
  ccache lld
  # The Debian package (cpack, its dependencies through dpkg-shlibdeps) and
  # the checks of the desktop entry and the AppStream file.
  dpkg-dev file desktop-file-utils appstream
)
# The fuzz build (ORVANE_FUZZ=ON, scripts/fuzz.sh) needs clang with its
# libFuzzer run time; the ordinary build and CI do not.
if [ "${ORVANE_FUZZ:-OFF}" = "ON" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "${PACKAGES[@]}"
fi
