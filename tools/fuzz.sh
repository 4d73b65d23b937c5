#!/usr/bin/env bash
# Builds fuzz targets with clang and libFuzzer into build-fuzz/ and runs them for a number
# of seconds (default 60) on a copy of their seed corpora, so the corpora in the tree stay
# as they are. Findings are written to build-fuzz/ as <target>-crash-* files. The
# targets: reader (the reader and the printer, the default; corpus tests/fuzz/corpus),
# words (the words that share and grow their characters),
# eval (the evaluator running a line of instructions),
# bmp (the BMP reader), lgw (the image file reader), icon (the icon and picture-pair
# readers), paint_files (the image editor's icon and palette readers), paint_lgw (the
# image editor's reading of image files for editing, the phase list and the preview),
# paint_settings (the image editor's settings file) and project (the project file reader,
# which needs most of the program built),
# whose corpora are tests/fuzz/<target>_corpus; the tests replay every corpus. `all`
# builds all but project and runs them side by side, each for the seconds given, and fails
# if any of them finds a fault (its log is build-fuzz/<target>.log); CI runs it.
# Usage: tools/fuzz.sh [target|all] [seconds] [more libFuzzer arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
targets=(reader)
case ${1:-} in
  reader | words | eval | bmp | lgw | icon | paint_files | paint_lgw | paint_settings | project) targets=("$1"); shift ;;
  all) targets=(reader words eval bmp lgw icon paint_files paint_lgw paint_settings); shift ;;
esac
seconds=${1:-60}
shift || true
build=$here/build-fuzz

source "$here/tools/clang.sh"
mapfile -t packages < <(packages_of "$here/tools/packages.txt")
install_missing_packages "${packages[@]}"
version=$(ensure_clang)

# -O1 with line tables only, as libFuzzer's guide suggests: quick to build, quick to run,
# and the reports still name file and line.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="clang++-$version" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DTAVRINO_FUZZ=ON -DTAVRINO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

symbolizer=$(command -v "llvm-symbolizer-$version" || command -v llvm-symbolizer || true)
run_target() {
  local target=$1 seeds corpus
  shift
  seeds=$here/tests/fuzz/corpus
  [ "$target" = reader ] || seeds=$here/tests/fuzz/${target}_corpus
  corpus=$(mktemp -d "$build/corpus-$target.XXXXXX")
  cp "$seeds"/* "$corpus"/
  echo "Fuzzing $target for $seconds s on $corpus"
  ASAN_SYMBOLIZER_PATH=$symbolizer ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -artifact_prefix="$build/$target-" "$@" "$corpus"
}

if [ "${#targets[@]}" -eq 1 ]; then
  run_target "${targets[0]}" "$@"
  exit
fi
pids=()
for target in "${targets[@]}"; do
  run_target "$target" "$@" >"$build/$target.log" 2>&1 &
  pids+=("$!")
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
done
for target in "${targets[@]}"; do
  grep -h "^Done [0-9]* runs" "$build/$target.log" | sed "s/^/$target: /" || true
done
for target in "${failed[@]}"; do
  echo "== $target found a fault: =="
  tail -n 40 "$build/$target.log"
done
[ "${#failed[@]}" -eq 0 ]
