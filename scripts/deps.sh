#!/usr/bin/env bash
# Installs the Debian 12 packages Zentrova needs to build, run and test,
# when any is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase qt6-translations-l10n libgl-dev
    qt6-charts-dev libqt6opengl6-dev
    firebird-dev firebird3.0-server-core firebird3.0-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    desktop-file-utils
    clang clang-format libclang-rt-14-dev
    xvfb xauth x11-utils openbox xdotool poppler-utils
    fonts-liberation2
    libcurl4-openssl-dev libsodium-dev minisign python3-pyftpdlib curl
)
if [ "${1:-}" = "--server" ]; then
    packages+=(firebird3.0-server)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null; then
    SUDO=(sudo)
else
    echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
