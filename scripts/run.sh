#!/usr/bin/env bash
# Installs what is missing, builds, prepares the embedded default database on
# the first run and starts zentrova2.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No graphical display (DISPLAY is not set): run it as 'xvfb-run -a bash scripts/run.sh', or on a desktop session." >&2
    exit 2
fi

bash "$root/scripts/deps.sh"
BUILD_DIR=$root/build bash "$root/scripts/build.sh"
bin=$root/build/bin
"$bin/zentrova-tool" db init-default
exec "$bin/zentrova2"
