#!/usr/bin/env bash
# Installs the Debian packages Pacery needs to build and test, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev libchafa-dev libglib2.0-dev libpng-dev libfreetype-dev fonts-pc
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux clang libclang-rt-14-dev clang-format clang-tidy
  xvfb
  xterm
  imagemagick
  xdotool
  fonts-dejavu-core
  zlib1g-dev
  libxxhash-dev
  syncthing curl
  libexpat1-dev expat
  libzip-dev libgeographiclib-dev
  dosfstools
  libsdl2-dev libx11-dev
  dpkg-dev man-db groff-base lintian
  gnumeric
  xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
