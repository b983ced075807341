#!/usr/bin/env bash
# Builds one fuzzer with clang (in a build folder of its own) and runs it for a bounded time on its
# corpus, tests/fuzz/corpus/NAME, with tests/fuzz/NAME.dict when there is one. Exits 77, which
# CTest counts as skipped, when clang or libFuzzer is missing.
# Usage: run_fuzzer.sh SOURCE_DIR BUILD_DIR NAME [SECONDS | build-only]
#   NAME: content (fuzz_content_loader), store (fuzz_store_open) or outbox (fuzz_outbox_open)
set -euo pipefail
src="$1"
build="$2"
name="$3"
seconds="${4:-20}"

case "$name" in
  content) target=fuzz_content_loader; max_len=262144 ;;  # room for files nested past the limit
  store) target=fuzz_store_open; max_len=65536 ;;         # a save with a -wal of a few pages
  outbox) target=fuzz_outbox_open; max_len=131072 ;;      # an outbox with a -wal of a few reports
  *) echo "run_fuzzer.sh: unknown fuzzer $name"; exit 2 ;;
esac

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
cc="$(dirname "$clang")/$(basename "$clang" | sed 's/clang++/clang/')"

if ! cmake -S "$src/tests/fuzz/project" -B "$build" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEFIRE_SOURCE_DIR="$src" >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
cmake --build "$build" --target "$target" -j "$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
[[ "$seconds" == build-only ]] && exit 0

# New inputs go to the first folder; the checked-in seeds are read only.
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
  -artifact_prefix="$build/crashes/" -print_final_stats=1)
[[ -f "$src/tests/fuzz/$name.dict" ]] && options+=(-dict="$src/tests/fuzz/$name.dict")
mkdir -p "$build/corpus" "$build/crashes"
exec "$build/$target" "${options[@]}" "$build/corpus" "$src/tests/fuzz/corpus/$name"
