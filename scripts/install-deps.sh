#!/usr/bin/env bash
# Installs the Debian 12 packages the trainer, its server, tests and benchmarks
# need. Does nothing when all of them are present already. Given package names,
# installs those instead (for tools a script needs only for itself).
set -euo pipefail

packages=("$@")
((${#packages[@]})) || packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  zlib1g-dev libzip-dev libsodium-dev libmicrohttpd-dev libcurl4-openssl-dev
  fonts-dejavu-core xvfb xauth openbox xdotool x11-utils imagemagick
  libbenchmark-dev libgtest-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
