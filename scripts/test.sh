#!/usr/bin/env bash
# Installs what is missing, builds, starts the local Firebird server and runs
# every test through CTest; then the same tests again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets
# briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" --server
bash "$root/scripts/firebird-server.sh"

export QT_QPA_PLATFORM=offscreen

BUILD_DIR=$root/build bash "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j2

if [ "${ZENTROVA_SKIP_SANITIZE:-}" != 1 ]; then
    BUILD_DIR=$root/build-asan BUILD_TYPE=Debug CC=clang CXX=clang++ bash "$root/scripts/build.sh" \
        -DZENTROVA_SANITIZE=ON -DZENTROVA_BUILD_BENCH=OFF -DZENTROVA_BUILD_FUZZ=ON
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$root/build-asan" --output-on-failure -j2
fi
