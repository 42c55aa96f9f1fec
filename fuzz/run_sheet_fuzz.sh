#!/bin/sh
# fuzz/run_sheet_fuzz.sh SECONDS [BUILD_DIR]: builds the sheet file reader's
# libFuzzer target (fuzz/sheet_reader_fuzz.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in a build directory of its own (build-fuzz
# beside the sources unless BUILD_DIR is given, the same one fuzz/run_fuzz.sh
# uses) and runs it for SECONDS seconds.  Findings (crash-*, timeout-*,
# leak-* files) land in that build directory; the grown corpus is kept in
# BUILD_DIR/sheet_corpus.  The sample sheets of examples/ are the first seeds.
set -eu

if [ $# -lt 1 ] || ! [ "$1" -ge 1 ] 2>/dev/null; then
  echo "usage: $0 SECONDS [BUILD_DIR]" >&2
  exit 2
fi
seconds=$1
src=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$src/build-fuzz}

# The project needs clang 15 or later: clang 14 has no std::source_location
# with the GNU C++ library.  CXX may name the compiler; otherwise the newest
# clang++-N on the PATH is taken, then clang++.
clang_major() {
  "$1" --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1
}
cxx=${CXX:-}
if [ -z "$cxx" ]; then
  for v in 21 20 19 18 17 16 15; do
    if command -v "clang++-$v" >/dev/null 2>&1; then cxx=clang++-$v; break; fi
  done
fi
[ -n "$cxx" ] || cxx=clang++
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "run_sheet_fuzz.sh: clang++ is missing. Install it with:" >&2
  echo "    sudo apt-get install clang-16 libclang-rt-16-dev" >&2
  exit 2
fi
major=$(clang_major "$cxx")
if [ -z "$major" ] || [ "$major" -lt 15 ]; then
  echo "run_sheet_fuzz.sh: $cxx is clang ${major:-?}; the project needs clang 15 or later" >&2
  echo "(std::source_location).  Install one with:" >&2
  echo "    sudo apt-get install clang-16 libclang-rt-16-dev" >&2
  exit 2
fi

# libFuzzer's runtime comes in a package of its own.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    2>"$probe/errors"; then
  echo "run_sheet_fuzz.sh: $cxx -fsanitize=fuzzer does not link: clang's libFuzzer runtime is missing." >&2
  echo "Install it with:" >&2
  echo "    sudo apt-get install libclang-rt-$major-dev" >&2
  sed -n '1,5p' "$probe/errors" >&2
  exit 2
fi

generator=""
if command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
# shellcheck disable=SC2086
cmake -S "$src" -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DPLIX_SANITIZE=ON -DPLIX_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target sheet_reader_fuzz

corpus=$build/sheet_corpus
mkdir -p "$corpus"
# Seeds: each is a control byte (mode and options, see the target) and a
# file.  The sample sheets under every mode, and a few small files.
n=0
seed() {
  n=$((n + 1))
  [ -f "$corpus/seed$n" ] || { printf '%s' "$1"; cat; } >"$corpus/seed$n"
}
for sheet in "$src"/examples/*.CAL; do
  [ -f "$sheet" ] || continue
  for control in A B C D I J K L; do seed "$control" <"$sheet"; done
done
printf 'PLIX 3.0\r\n1\r\n1\r\nV\r\n5\r\n5\r\nEND\r\n11\r\nEND\r\n1\r\n1\r\n' | seed A
printf 'TRIVOLA\r\n2\r\n3\r\nFR2Y1NYNYBYY\r\n-1E-15\r\nSUM(A1:B2)+PAGE(3)\r\nEND\r\n' | seed B
printf 'PLIX\n1\n2\nT       Y\nEND\nX.CAL A1\n3\n1\nV\n1E62\n\n' | seed C

cd "$build"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ./sheet_reader_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -dict="$src/fuzz/sheet.dict" "$corpus"
