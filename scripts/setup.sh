#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kirilon need,
# or, given package names, those packages (with cmake and make).
# Only what is missing is installed; nothing happens on a machine that has it all.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev
  libcli11-dev
  fonts-dejavu-core fonts-liberation fonts-liberation2
  xvfb xauth xdotool x11-utils openbox
  dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi
  e2fsprogs util-linux bsdutils
  dpkg-dev file desktop-file-utils lintian appstream
  clang libclang-rt-14-dev
  manpages-ru
  fortunes-ru uchardet enca
  gettext bash-completion zsh fish
  # Text of other languages for the verdict benchmark (each one missing is left out there).
  fortunes-de fortunes-it fortunes-es fortunes-pl fortunes-cs fortunes-zh
  manpages-de manpages-fr manpages-pl manpages-el manpages-tr manpages-ja manpages-zh
)
if (($#)); then
  packages=(cmake make "$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
