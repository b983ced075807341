#!/usr/bin/env bash
# Builds the content loader fuzzer with clang (in a build folder of its own) and runs it for a
# bounded time. Exits 77, which CTest counts as skipped, when clang or libFuzzer is missing.
# Usage: run_fuzzer.sh SOURCE_DIR BUILD_DIR [SECONDS | build-only]
set -euo pipefail
src="$1"
build="$2"
seconds="${3:-20}"

clang="$(command -v clang++-14 || command -v clang++ || true)"
if [[ -z "$clang" ]]; then
  echo "clang++ not found: fuzzing skipped"
  exit 77
fi
mkdir -p "$build"
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! echo "$probe" | "$clang" -x c++ -fsanitize=fuzzer - -o "$build/probe" 2>/dev/null; then
  echo "$clang cannot build libFuzzer targets: fuzzing skipped"
  exit 77
fi

if ! cmake -S "$src/tests/fuzz/project" -B "$build" -DCMAKE_CXX_COMPILER="$clang" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEFIRE_SOURCE_DIR="$src" >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
[[ "$seconds" == build-only ]] && exit 0

# New inputs go to the first folder; the checked-in seeds are read only.
mkdir -p "$build/corpus" "$build/crashes"
exec "$build/fuzz_content_loader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
  -dict="$src/tests/fuzz/content.dict" -artifact_prefix="$build/crashes/" -print_final_stats=1 \
  "$build/corpus" "$src/tests/fuzz/corpus/content"
