#!/usr/bin/env bash
# The project's test command: installs what is missing, builds with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, runs the
# network game tests again in a Release build, then runs each fuzz target for a
# short bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

# Every source is formatted as .clang-format says: an unformatted line fails here.
find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Both builds fail on any compiler warning, so none slips back in.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARVOLT_SANITIZE=ON -DMARVOLT_BENCH=ON -DMARVOLT_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600

# The network and window game tests once more in the build players run (a race
# the sanitizers' slowness hides shows at full speed), and the whole seed sweeps.
# All of the Release build is made, so that a warning only its optimiser sees
# fails here too.
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARVOLT_BENCH=ON -DMARVOLT_WERROR=ON
cmake --build build/release-tests -j "$jobs"
ctest --test-dir build/release-tests --output-on-failure -j "$jobs" --timeout 600 \
  -R '^(NetPeer|LanGame|NetworkGameLoop|LobbyCore|ConnectForm|LeagueClient|SeedSweepWhole)'

# Fuzzers are built with clang (libFuzzer) in a build of their own.
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMARVOLT_SANITIZE=ON -DMARVOLT_FUZZ=ON -DMARVOLT_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target fuzzers
seconds=${FUZZ_SECONDS:-20}
# Inputs as long as their real seeds (a saved game, a 100 x 100 grid, codec text
# past a 32 KB block, a good block with 16 patches, a league reply's head at its
# 64 KiB framing limit), so that a short run mutates
# real structure instead of growing it from a few bytes.
declare -A max_len=([fuzz_saved_game]=120000 [fuzz_map_grid]=10003 [fuzz_codec_roundtrip]=33000
  [fuzz_net_dispatch]=66 [fuzz_http_reply]=70000)
for target in build/fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  limit=()
  [ -n "${max_len[$name]:-}" ] && limit=(-max_len="${max_len[$name]}")
  "$target" -max_total_time="$seconds" -print_final_stats=0 "${limit[@]}" "$corpus" "${seeds[@]}" 2>build/fuzz/$name.log \
    || { tail -50 build/fuzz/$name.log; echo "fuzz: $name found a fault"; exit 1; }
done
echo "all tests and fuzz runs passed"
