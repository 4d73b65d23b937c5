#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer into build-fuzz/ and runs it for a number
# of seconds (default 60) on a copy of its seed corpus, so the corpus in the tree stays as
# it is. Findings are written to build-fuzz/ as crash-* files. The targets: reader (the
# reader and the printer, the default; corpus tests/fuzz/corpus), bmp (the BMP reader)
# lgw (the image file reader) and icon (the icon and picture-pair readers), whose
# corpora are tests/fuzz/<target>_corpus.
# Usage: tools/fuzz.sh [target] [seconds] [more libFuzzer arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=reader
case ${1:-} in
  reader | bmp | lgw | icon) target=$1; shift ;;
esac
seconds=${1:-60}
shift || true
build=$here/build-fuzz

source "$here/tools/clang.sh"
mapfile -t packages < <(packages_of "$here/tools/packages.txt")
install_missing_packages "${packages[@]}"
version=$(ensure_clang)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="clang++-$version" \
  -DTAVRINO_FUZZ=ON -DTAVRINO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j"$(nproc)"

seeds=$here/tests/fuzz/corpus
[ "$target" = reader ] || seeds=$here/tests/fuzz/${target}_corpus
corpus=$(mktemp -d "$build/corpus.XXXXXX")
cp "$seeds"/* "$corpus"/
echo "Fuzzing $target for $seconds s on $corpus"
symbolizer=$(command -v "llvm-symbolizer-$version" || command -v llvm-symbolizer || true)
ASAN_SYMBOLIZER_PATH=$symbolizer ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -artifact_prefix="$build/" "$@" "$corpus"
