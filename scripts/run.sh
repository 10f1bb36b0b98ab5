#!/usr/bin/env bash
# Installs what is missing, makes a Release build and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"
if [ -x build/release/bin/marvolt ]; then
  exec build/release/bin/marvolt "$@"
fi
echo "run: the program has no windows yet; the libraries, tests and benchmarks are built (build/release)."
