#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, only
# those that are missing. Called by scripts/play.sh and scripts/test.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libgles-dev libegl-dev
  # The desktop session test: a private X server, a window manager, keys and
  # mouse from outside, window geometry and screenshots of the screen.
  xvfb openbox xdotool x11-utils imagemagick
)
# The fuzz target is built with clang's libFuzzer.
if [[ "${PS_WITH_FUZZ:-0}" == 1 ]]; then packages+=(clang); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
