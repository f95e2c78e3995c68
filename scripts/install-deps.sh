#!/usr/bin/env bash
# Installs the Debian packages Emberlode needs to build, play and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  nlohmann-json3-dev
  googletest libgtest-dev libbenchmark-dev
)
if [[ "${1:-}" == "--ci" ]]; then
  # The fuzzer, the offscreen smoke tests, the simulator spread with GNU
  # parallel, the check of the Kubernetes manifest and the validators of the
  # installed desktop entry and AppStream metainfo, and the names check.
  packages+=(clang libclang-rt-dev clang-tidy xvfb xauth parallel python3-yaml desktop-file-utils appstream)
elif [[ "${1:-}" == "--web" ]]; then
  # The web build (scripts/build-web.sh): the compiler, the tools that unpack
  # Debian's source packages, the fonts and data it packages.
  packages=(cmake emscripten dpkg-dev xz-utils fonts-dejavu-core nlohmann-json3-dev)
elif [[ "${1:-}" == "--web-test" ]]; then
  # The browser tests of the web build (web/tests); a Node.js that came
  # with its own npm is kept as it is.
  packages=(chromium)
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "All packages are installed."
  exit 0
fi

SUDO=""
if [[ "$(id -u)" -ne 0 ]]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install (an update notifier, a second terminal) may hold the
# package lock: wait for it rather than fail at once.
lock_wait=300
apt_opts=(-o DPkg::Lock::Timeout="$lock_wait")
echo "Installing ${missing[*]}"
if command -v fuser >/dev/null 2>&1 &&
   $SUDO fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
  echo "Another package install is running; waiting for it to finish (up to $((lock_wait / 60)) minutes)..."
else
  echo "(should another package install start meanwhile, this waits for it, up to $((lock_wait / 60)) minutes)"
fi
$SUDO apt-get "${apt_opts[@]}" update -qq
$SUDO apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
