#!/bin/sh
# fuzz/run_fuzz.sh [-j WORKERS] [-c CORPUS] [-o FINDINGS] TARGET SECONDS [BUILD_DIR]:
# builds one libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own (build-fuzz
# beside the sources unless BUILD_DIR is given) and runs it for SECONDS
# seconds.  TARGET is
#   parser        the formula translator (fuzz/parser_fuzz.cpp); the grown
#                 corpus is kept in BUILD_DIR/parser_corpus
#   evaluator     the formula evaluator and the recomputation
#                 (fuzz/evaluator_fuzz.cpp); the grown corpus is kept in
#                 BUILD_DIR/evaluator_corpus
#   sheet_reader  the sheet file reader, through Load and the cell store
#                 (fuzz/sheet_reader_fuzz.cpp); the grown corpus is kept in
#                 BUILD_DIR/sheet_corpus, seeded with the sample sheets of
#                 examples/
#   dif_reader, mail_merge_reader, csv_reader, database_reader
#                 the side-format readers, through Load's reading
#                 (fuzz/side_reader_fuzz.h); the corpus is kept in
#                 BUILD_DIR/TARGET_corpus, the DIF and CSV ones seeded with
#                 the files of other programs in tests/files/interop
#                 (PLIX_INTEROP names another place)
#   workbook_reader  the workbook (.XLSX) reader and the formula translations
#                 both ways (fuzz/workbook_reader_fuzz.cpp); the corpus is kept
#                 in BUILD_DIR/workbook_corpus, seeded with the workbooks of
#                 tests/convert/interop and a few parts
#   profile_reader  the profile reader and its round trip through the
#                 profile writer (fuzz/profile_reader_fuzz.cpp); the grown
#                 corpus is kept in BUILD_DIR/profile_corpus
#   printout      the printout's renderer and its PDF (fuzz/printout_fuzz.cpp);
#                 the grown corpus is kept in BUILD_DIR/printout_corpus
# -j WORKERS runs that many fuzzing processes side by side (default 1); each
# keeps its files in memory, so they share nothing but the corpus.
# -c CORPUS takes the corpus from (and grows it in) CORPUS instead.
# -o FINDINGS is where findings (crash-*, timeout-*, leak-* files) land;
# default BUILD_DIR/findings-TARGET.  The workers' logs (fuzz-N.log) go to
# BUILD_DIR/logs-TARGET.  Relative paths are taken from the directory the
# script is started in.  CXX may name the compiler; otherwise clang++ is
# taken, or else the newest clang++-N on the PATH.
set -eu

usage() {
  echo "usage: $0 [-j WORKERS] [-c CORPUS] [-o FINDINGS] TARGET SECONDS [BUILD_DIR]" >&2
  echo "  TARGET: parser (the formula translator), evaluator (the formula evaluator)," >&2
  echo "          sheet_reader (the sheet file reader), profile_reader (the profile" >&2
  echo "          reader), dif_reader, mail_merge_reader, csv_reader or database_reader" >&2
  echo "          (the side-format readers), printout (the printout's renderer)," >&2
  echo "          workbook_reader (the .XLSX reader)" >&2
  echo "  SECONDS: how long the fuzzer runs, a whole number of 1 or more" >&2
  echo "  BUILD_DIR: the fuzz build directory (default: build-fuzz beside the sources)" >&2
  echo "  -j WORKERS: fuzzing processes side by side (default 1)" >&2
  echo "  -c CORPUS: the corpus directory (default: in BUILD_DIR)" >&2
  echo "  -o FINDINGS: where findings land (default: BUILD_DIR/findings-TARGET)" >&2
  exit 2
}

# A path given on the command line, made absolute from where we started.
absolute() {
  case $1 in
    /*) printf '%s' "$1" ;;
    *) printf '%s/%s' "$(pwd)" "$1" ;;
  esac
}

workers=1 corpus_arg="" findings_arg=""
while getopts j:c:o: opt; do
  case $opt in
    j) workers=$OPTARG ;;
    c) corpus_arg=$(absolute "$OPTARG") ;;
    o) findings_arg=$(absolute "$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
if ! [ "$workers" -ge 1 ] 2>/dev/null; then
  echo "run_fuzz.sh: WORKERS must be a whole number of 1 or more, not \"$workers\"" >&2
  usage
fi

if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
target=$1
case $target in
  parser) corpus_name=parser_corpus max_len=100 dict=parser.dict ;;
  evaluator) corpus_name=evaluator_corpus max_len=100 dict=parser.dict ;;
  sheet_reader) corpus_name=sheet_corpus max_len=4096 dict=sheet.dict ;;
  dif_reader) corpus_name=dif_reader_corpus max_len=70000 dict=dif.dict ;;
  mail_merge_reader) corpus_name=mail_merge_reader_corpus max_len=4096 dict=csv.dict ;;
  csv_reader) corpus_name=csv_reader_corpus max_len=4096 dict=csv.dict ;;
  database_reader) corpus_name=database_reader_corpus max_len=4096 dict=database.dict ;;
  profile_reader) corpus_name=profile_corpus max_len=2048 dict=profile.dict ;;
  workbook_reader) corpus_name=workbook_corpus max_len=65536 dict=workbook.dict ;;
  printout) corpus_name=printout_corpus max_len=8192 dict=printout.dict ;;
  *) echo "run_fuzz.sh: unknown target \"$target\"" >&2; usage ;;
esac
if ! [ "$2" -ge 1 ] 2>/dev/null; then
  echo "run_fuzz.sh: SECONDS must be a whole number of 1 or more, not \"$2\"" >&2
  usage
fi
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-$src/build-fuzz}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # the fuzzer runs inside it

# The compiler: libFuzzer and its runtime come with clang.
clang_major() {
  "$1" --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1
}
cxx=${CXX:-}
if [ -z "$cxx" ]; then
  if command -v clang++ >/dev/null 2>&1; then
    cxx=clang++
  else
    for v in 21 20 19 18 17 16 15 14; do
      if command -v "clang++-$v" >/dev/null 2>&1; then cxx=clang++-$v; break; fi
    done
  fi
fi
if [ -n "${CXX:-}" ] && ! command -v "$cxx" >/dev/null 2>&1; then
  echo "run_fuzz.sh: CXX names $cxx, which is not there" >&2
  exit 2
fi
if [ -z "$cxx" ]; then
  echo "run_fuzz.sh: clang++ is missing. Install it with:" >&2
  echo "    sudo apt-get install clang" >&2
  exit 2
fi
major=$(clang_major "$cxx")
if [ -z "$major" ]; then
  echo "run_fuzz.sh: $cxx is not clang; libFuzzer needs clang. Install it with:" >&2
  echo "    sudo apt-get install clang" >&2
  exit 2
fi

# libFuzzer's runtime comes in a package of its own.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    2>"$probe/errors"; then
  echo "run_fuzz.sh: $cxx -fsanitize=fuzzer does not link: clang's libFuzzer runtime is missing." >&2
  echo "Install it with:" >&2
  echo "    sudo apt-get install libclang-rt-$major-dev" >&2
  sed -n '1,5p' "$probe/errors" >&2
  exit 2
fi

# The compiler by its full path, as CMake keeps it.  A build directory set up
# with another compiler starts afresh: CMake would otherwise drop the options
# below while it throws its cache away.
cxx=$(command -v "$cxx")
if [ -f "$build/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
generator=""
if command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
# shellcheck disable=SC2086
cmake -S "$src" -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DPLIX_SANITIZE=ON -DPLIX_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target "${target}_fuzz"

corpus=${corpus_arg:-$build/$corpus_name}
findings=${findings_arg:-$build/findings-$target}
logs=$build/logs-$target
mkdir -p "$corpus" "$findings" "$logs"
# seed PREFIX: a seed file of PREFIX and then standard input, unless a seed
# of that number is there already (the corpus grows from run to run).
n=0
seed() {
  n=$((n + 1))
  [ -f "$corpus/seed$n" ] || { printf '%s' "$1"; cat; } >"$corpus/seed$n"
}
case $target in
  parser|evaluator)
    # A few entries, so that the run starts from the language rather than noise.
    for entry in '2+3*4' '-A1' 'SUM(A1:B3)' 'IF A1 THEN 1 ELSE 2' 'IF(A1,IF(B1,1,2),3)' \
        'A1 % B1' 'NPV(0.1,B1:B5)' 'LOOKUP(A1,B1:B5,2)' 'ROUND(A1/3,2)' 'RATE(A1,B1,C1)' \
        'NOT A1 AND B1 OR C1 MOD 2' 'ABS(A1)^2<=RANDOM'; do
      seed "$entry" </dev/null
    done
    ;;
  sheet_reader)
    # Each seed is a control byte (mode and options, see the target) and a
    # file: the sample sheets under every mode, and a few small files.
    for sheet in "$src"/examples/*.CAL; do
      [ -f "$sheet" ] || continue
      for control in A B C D I J K L; do seed "$control" <"$sheet"; done
    done
    printf 'PLIX 3.0\r\n1\r\n1\r\nV\r\n5\r\n5\r\nEND\r\n11\r\nEND\r\n1\r\n1\r\n' | seed A
    printf 'TRIVOLA\r\n2\r\n3\r\nFR2Y1NYNYBYY\r\n-1E-15\r\nSUM(A1:B2)+PAGE(3)\r\nEND\r\n' | seed B
    printf 'PLIX\n1\n2\nT       Y\nEND\nX.CAL A1\n3\n1\nV\n1E62\n\n' | seed C
    ;;
  dif_reader | csv_reader)
    interop=${PLIX_INTEROP:-$src/tests/files/interop}
    ext=dif
    [ "$target" = csv_reader ] && ext=csv
    for file in "$interop/$ext"/*."$ext"; do
      [ -f "$file" ] || continue
      for control in A B I; do seed "$control" <"$file"; done
    done
    if [ "$target" = dif_reader ]; then
      printf 'TABLE\r\n0,1\r\n""\r\nDATA\r\n0,0\r\n""\r\n-1,0\r\nBOT\r\n0,1\r\nV\r\n1,0\r\n"x"\r\n-1,0\r\nBOT\r\n1,0\r\n""\r\n0,5\r\nV\r\n-1,0\r\nEOD\r\n' | seed A
    else
      printf 'a,"b,c",1.5\r\n"say ""hi""",,\r"multi\nline",\xc3\xa9\xe9\r\n' | seed A
    fi
    ;;
  workbook_reader)
    for book in "$src"/tests/convert/interop/*.xlsx; do
      [ -f "$book" ] || continue
      seed ZA <"$book"
    done
    printf '<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s" s="1"><v>0</v></c></row><row r="2"><c r="A2"><f t="shared" ref="A2:A3" si="0">A1*2+SUM(A1:B1)</f></c><c r="A3"><f t="shared" si="0"/></c><c r="B2" t="inlineStr"><is><t>x</t></is></c></row></sheetData><cols><col min="1" max="2" width="12"/></cols>\n--\n<sst><si><t>one</t></si></sst>\n--\n<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.00;(0.00);"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"><alignment horizontal="center"/></xf></cellXfs></styleSheet>\n--\n<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>V 2|1</t></is></c></row></sheetData>' | seed XA
    for f in 'SUM(A1:B3)*-PMT(0.01,12,A1)' 'IF(AND(A1>1,B1<2),1,0)' 'A1-B1*TRUNC(A1/B1)' \
        'N(LOOKUP(A1,D1:D5,OFFSET(D1:D5,0,2)))' 'VLOOKUP(A1,B1:D9,2)' 'ROUND(-(2^2),2)%'; do
      seed "FA$f" </dev/null
    done
    ;;
  mail_merge_reader)
    printf '"a",2+3,4\r\n"in "side" ,x,\r\n,,SUM(A1:B2),"",1E99\n"open\r' | seed A
    printf '"x" ,"y",A1*2\r\n' | seed E
    ;;
  database_reader)
    # Two lengths (HDR, INX), the HDR, the INX, then the DTA: a header of
    # two fields (one numeric) with two-byte keys, three index records (one
    # deleted) and the end mark.
    hdr='NAME\r\n5\r\nAMOUNT      #\r\n4\r\n'
    inx='ANZZ\001\000*XZZ\002\000BOZZ\003\000\177'
    dta='ANNA   12 BOB     7 BORIS  30 '
    printf "\033\000\023\000$hdr$inx$dta" | seed A
    printf "\033\000\023\000$hdr$inx$dta" | seed G
    ;;
  profile_reader)
    printf 'PRINTER NAME Epson  \r\nMAXIMUM COLUMNS 100\r\nMAXIMUM LINES 150\r\n' | seed ''
    printf 'BLACK AND WHITE\r\nHELP COLOR Bright White ON Black\r\nSORT Aa\r\n' | seed ''
    printf 'TRANSLATE [376] TO hello[13]\r\nTRANSLATE PRINT [156] TO [27]R\r\nBRACKETS []\r\n' | seed ''
    printf 'GRAPH1 SCREEN [ 219]\r\nDEFAULT DECIMALS 4\r\nPRINTER OFFSET 3\r\nPROMPT x\r\n' | seed ''
    ;;
  printout)
    # A control byte (the printer type and the paper), then a print job.
    printf 'Name       12.00\r\n\r\n\f' | seed A
    printf '\033P\017wide\r\n\0330\033E\311\315\273\033F\r\n\016x\r\n\f' | seed B
    printf '\035a\036b\037c\033Cu\033D\r\n\f' | seed C
    printf '\033*0\033[\033E12small\033L06\r\n\033E06x\f' | seed D
    printf '\033K\003\000abc\033D\010\020\000\tx\010_\r\n\f' | seed E
    ;;
esac

cd "$logs"
parallel=""
if [ "$workers" -gt 1 ]; then parallel="-workers=$workers -jobs=$workers"; fi
# shellcheck disable=SC2086
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -artifact_prefix="$findings/" -dict="$src/fuzz/$dict" $parallel "$corpus"
