#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; does nothing when all are present.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev libsqlite3-dev
  nlohmann-json3-dev libcurl4-openssl-dev libstb-dev libcli11-dev fonts-dejavu-core
  fonts-material-design-icons-iconfont
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri sqlite3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another package manager run (an unattended upgrade on a fresh machine) may hold the lock: wait.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q "${missing[@]}"
