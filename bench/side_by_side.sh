#!/usr/bin/env bash
# Times our programs and the peer programs (sc, ssconvert, LibreOffice) on the
# same work in one run, and prints per workload: our median, the fastest peer's
# median and their ratio (ours / peer; below 1 means we are faster), then the
# steps (differences of two workloads) and the floors.
#
# usage: BUILD=build-release bash bench/side_by_side.sh   (from the project's top folder;
#        measure a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
# env:   BUILD     a build of the project (default: build in the current folder):
#                  plix2, plix3, plix4, PLIX.MSG, optionally the *_bench programs
#        ROUNDS    rounds of the whole set (default 3), RUNS runs of each
#                  command per round and workload (default 10), WARMUP
#                  hyperfine warm-up runs per call (default 2)
#        SKIP_LO=1 leaves LibreOffice out (about 1 to 2 s a run; round 1 only)
#        BENCH=0   skips the in-process benchmarks of the build
#        KEEP=1    keeps the work folder (printed at the end)
#        OUT=FILE  also writes the tables (markdown) to FILE
#        SESSIONS=default  runs our programs with TMPDIR unset (a session
#                  directory, where one is needed, goes where a user's does,
#                  /dev/shm); by default TMPDIR is the work folder (a disk).
#                  Either way the small workloads (start, round trips, 1k,
#                  print) are also run as "self_mem", with TMPDIR unset, in the
#                  same hyperfine call: the temporary directory on disk and in
#                  memory side by side.
# needs: hyperfine, sc, ssconvert (gnumeric), python3, cc; soffice optional;
#        /usr/bin/time for peak memory
#
# The workloads come from bench/gen_side_by_side.py (see its docstring): G1K
# (1000 cells), G4K, G16K grids; S1K..S16K sort sheets (column A a key); F16K
# (8192 formulas).  Our runs are key scripts for plix2 (PLIX_KEYS): each is
# checked once before timing (status 0, the saved cell count, output present).
# Timing goes in rounds; in each round a workload is one hyperfine call with
# our command first, then the peers' and the floors', and ratios are taken
# within a round.  Everything is written to a fresh temporary folder.  At the
# end the page faults of one run each (minor faults, /usr/bin/time) of a
# start, a round trip and the floors are counted.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${BUILD:-build}
BUILD=$(cd "$BUILD" && pwd)
ROUNDS=${ROUNDS:-3}
RUNS=${RUNS:-10}
WARMUP=${WARMUP:-2}
SKIP_LO=${SKIP_LO:-0}
BENCH=${BENCH:-1}
for tool in hyperfine sc ssconvert python3 cc; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is missing" >&2; exit 2; }
done
[ -x "$BUILD/plix2" ] && [ -x "$BUILD/plix4" ] && [ -x "$BUILD/plix3" ] && [ -f "$BUILD/PLIX.MSG" ] ||
  { echo "side_by_side: no plix2/plix3/plix4/PLIX.MSG in $BUILD" >&2; exit 2; }
HAVE_LO=0
if [ "$SKIP_LO" != 1 ] && command -v soffice >/dev/null; then HAVE_LO=1; fi

W=$(mktemp -d)
if [ "${KEEP:-0}" = 1 ]; then trap 'echo "work folder kept: $W" >&2' EXIT; else trap 'rm -rf "$W"' EXIT; fi
mkdir -p "$W/keys" "$W/json" "$W/tmp" "$W/lohome" "$W/floor"
cp "$BUILD/PLIX.MSG" "$W/PLIX.MSG"   # our programs open it for update: keep the build untouched
export PLIX_MSG=$W/PLIX.MSG TMPDIR=$W/tmp PLIX_CLOCK="1990-03-05 14:07:09"
unset PLIX_PRINTER PLIX_PROFILE
if [ "${SESSIONS:-}" = default ]; then unset TMPDIR; fi

# ---- workloads -------------------------------------------------------------
python3 "$HERE/gen_side_by_side.py" "$W/in"
cd "$W/in"
k() { printf '%s' "$2" > "$W/keys/$1"; }
RT=20   # round trips in the round-trip script
REC=10  # recomputations in the recompute script
k start '/Q'
k trip "$(for _ in $(seq $RT); do printf '%s' '/A{Esc}{Esc}'; done)/Q"
for t in 1K 4K 16K; do
  k "load$t" "/LG$t.CAL{Enter}{Enter}/Q"
  k "save$t" "/LG$t.CAL{Enter}{Enter}/SOUT.CAL {Enter}O/Q"
  k "sort$t" "/LS$t.CAL{Enter}{Enter}/A{Enter}{Enter}{Enter}{Enter}/SOUT.CAL {Enter}O/Q"
done
k rec0 '/LF16K.CAL{Enter}{Enter}/Q'
k recN "/LF16K.CAL{Enter}{Enter}$(for _ in $(seq $REC); do printf '%s' '{F9}'; done)/Q"
k recE "/LF16K.CAL{Enter}{Enter}$(for i in $(seq 2 $((REC + 1))); do printf '%s' "$i{Enter}"; done)/QY"   # A1 typed: each entry recomputes
k dif2csv '/LG16K.DIF{Enter}{Enter}{Enter}/SOUT.CSV {Enter}O{Enter}{Enter}/Q'
k print16K '/LG16K.CAL{Enter}{Enter}/P{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}O/Q'

# ---- floors: cat, a C read loop, a C++ line reader, static program starts ---
cat > "$W/floor/readfile.c" <<'EOF'
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char** argv) {
  static char buf[1 << 16];
  long n = 0, r;
  int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 2;
  while ((r = read(fd, buf, sizeof buf)) > 0) n += r;
  return n > 0 ? 0 : 1;
}
EOF
cat > "$W/floor/lineread.cpp" <<'EOF'
#include <fstream>
#include <string>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string line;
  long n = 0;
  while (std::getline(in, line)) n += static_cast<long>(line.size()) + 1;
  return n > 0 ? 0 : 1;
}
EOF
printf 'int main(void) { return 0; }\n' > "$W/floor/true.c"
cat > "$W/floor/nolibc.c" <<'EOF'
void _start(void) { __asm__ volatile("mov $60, %eax\n xor %edi, %edi\n syscall"); }
EOF
cc -O2 -static -o "$W/floor/readfile" "$W/floor/readfile.c"
cc -O2 -static -o "$W/floor/true_static" "$W/floor/true.c"
cc -O2 -o "$W/floor/true_dynamic" "$W/floor/true.c"
cc -O2 -static -nostdlib -o "$W/floor/nolibc" "$W/floor/nolibc.c"
LINEREAD=
if command -v c++ >/dev/null; then
  c++ -O2 -o "$W/floor/lineread" "$W/floor/lineread.cpp" && LINEREAD=$W/floor/lineread
fi

# ---- checks: every key script does what it says ---------------------------
cells() { python3 - "$1" <<'EOF'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
i, n = 1, 0
while i < len(lines) and lines[i] != b"END":
    n, i = n + 1, i + 5
print(n)
EOF
}
play() {  # play KEYS: one run, status 0 or the screen and exit
  local rc=0
  PLIX_KEYS="$W/keys/$1" PLIX_SCREEN="$W/screen.$1" "$BUILD/plix2" </dev/null >/dev/null 2>&1 || rc=$?
  [ "$rc" = 0 ] || { echo "side_by_side: key script $1 ended with status $rc; screen:" >&2; cat "$W/screen.$1" >&2; exit 1; }
}
# The first Save, Print and CSV save must find their files (as sheets) so that
# every timed run meets the same question, Overwrite: make them once.
printf '%s' '/LG1K.CAL{Enter}{Enter}/SOUT.CAL {Enter}/SOUT.CSV {Enter}{Enter}{Enter}/P{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}/Q' > "$W/keys/first"
rm -f OUT.CAL OUT.CSV OUT.PRN
play first
[ -s OUT.CAL ] && [ -s OUT.CSV ] && [ -s OUT.PRN ] || { echo "side_by_side: the first save/print wrote nothing" >&2; exit 1; }
play start
play trip
for t in 1K 4K 16K; do
  case $t in 1K) n=1000 ;; 4K) n=4096 ;; 16K) n=16384 ;; esac
  play "load$t"
  play "save$t";  got=$(cells OUT.CAL); [ "$got" = "$n" ] || { echo "side_by_side: save$t saved $got cells, not $n" >&2; exit 1; }
  play "sort$t";  got=$(cells OUT.CAL); [ "$got" = "$n" ] || { echo "side_by_side: sort$t saved $got cells, not $n" >&2; exit 1; }
  cmp -s OUT.CAL "S$t.CAL" && { echo "side_by_side: sort$t left the rows as they were" >&2; exit 1; }
done
play rec0; play recN; play recE
play dif2csv
[ "$(tr -d '\r' < OUT.CSV | wc -l)" = 256 ] || { echo "side_by_side: DIF to CSV did not write 256 rows" >&2; exit 1; }
play print16K
[ "$(wc -c < OUT.PRN)" -gt 100000 ] || { echo "side_by_side: print of 16k wrote too little" >&2; exit 1; }
sc -q s16k.sc s16k.sort 2>/dev/null; [ -s s16k.out.sc ] || { echo "side_by_side: sc sort wrote nothing" >&2; exit 1; }
sc -q g16k.sc g16k.write 2>/dev/null; [ -s g16k.out.txt ] || { echo "side_by_side: sc write wrote nothing" >&2; exit 1; }
# Check that sc computes the formula sheet: its last SUM (BL256) as the file has it.
printf 'let A0 = 1\nrecalc\neval BL255\n' > evalBL
want=$(tr -d '\r' < F16K.CAL | awk 'NR > 1 && (NR - 2) % 5 == 0 && $0 == "64" { c = NR } NR == c + 1 && $0 == "256" { r = NR } NR == r + 2 && r { print; exit }')
got=$(sc -q f16k.sc evalBL 2>/dev/null | tail -1)
[ "$got" = "$want" ] || { echo "side_by_side: sc gives BL255 = '$got', the sheet file '$want'" >&2; exit 1; }

# ---- timing ----------------------------------------------------------------
HF=(hyperfine -N --warmup "$WARMUP" --runs "$RUNS" --style none)
LO=(soffice --headless --convert-to csv --outdir lo)
STF="ssconvert -T Gnumeric_stf:stf_assistant -O \"separator=' ' format=preserve quoting-mode=never\""  # text, as shown
run() {  # run ROUND NAME KEYS [PEER_NAME PEER_COMMAND ...]
  local round=$1 name=$2 keys=$3; shift 3
  local args=(-n ours "$BUILD/plix2")
  case $name in start|trip|*_1k|print_16k) args+=(-n self_mem "env -u TMPDIR $BUILD/plix2") ;; esac
  while [ $# -gt 0 ]; do args+=(-n "$1" "$2"); shift 2; done
  HOME="$W/lohome" PLIX_KEYS="$W/keys/$keys" "${HF[@]}" --export-json "$W/json/$name.r$round.json" "${args[@]}" \
    >>"$W/hyperfine.log" 2>&1 || { echo "side_by_side: hyperfine failed on $name:" >&2; tail -20 "$W/hyperfine.log" >&2; exit 1; }
}
echo "timing: $ROUNDS rounds of $RUNS runs per command (warm-up $WARMUP) ..." >&2
{
  echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), load average before $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "peers: sc $(dpkg-query -W -f='${Version}' sc 2>/dev/null || echo '?'), $(ssconvert --version 2>/dev/null | head -1)$( [ "$HAVE_LO" = 1 ] && echo ", $(soffice --version 2>/dev/null | head -1)"); $(hyperfine --version)"
  echo "ours: $(file -b "$BUILD/plix2" | cut -d, -f1-5 | sed 's/BuildID.*//'); sessions in $( [ -n "${TMPDIR:-}" ] && echo "the work folder ($(df -T "$TMPDIR" | awk 'NR==2 {print $2}'))" || echo "the default place"); $ROUNDS rounds x $RUNS runs per command and workload"
} > "$W/machine.txt"
if [ "$HAVE_LO" = 1 ]; then  # LibreOffice makes its profile in the first run
  HOME="$W/lohome" "${LO[@]}" tiny.csv >/dev/null 2>&1 || true
fi
F=$W/floor
for round in $(seq 1 "$ROUNDS"); do
  echo "  round $round" >&2
  run "$round" start start sc "sc -q empty.sc" ssconvert "ssconvert tiny.csv tiny.out.csv" \
      floor_static "$F/true_static" floor_dynamic "$F/true_dynamic" floor_nolibc "$F/nolibc"
  run "$round" trip trip sc "sc -q empty.sc noop20"
  for t in 1K 4K 16K; do
    l=$(echo "$t" | tr K k)
    fl=(floor_cat "cat G$t.CAL" floor_read "$F/readfile G$t.CAL")
    [ -n "$LINEREAD" ] && fl+=(floor_getline "$LINEREAD G$t.CAL")
    run "$round" "load_$l" "load$t" sc "sc -q g$l.sc" sc_get "sc -q empty.sc g$l.get" "${fl[@]}"
    run "$round" "load_save_$l" "save$t" sc "sc -q g$l.sc g$l.put" ssconvert "ssconvert G$t.DIF g$l.out.csv"
    run "$round" "load_sort_save_$l" "sort$t" sc "sc -q s$l.sc s$l.sort"
  done
  run "$round" rec0 rec0 sc "sc -q f16k.sc"
  run "$round" recN recN sc "sc -q f16k.sc recalc$REC"
  run "$round" recE recE sc "sc -q f16k.sc f16k.entry10"
  peers=(ssconvert "ssconvert G16K.DIF g16k.dif.csv")
  if [ "$HAVE_LO" = 1 ] && [ "$round" = 1 ]; then peers+=(soffice "${LO[*]} G16K.DIF"); fi
  run "$round" dif2csv_16k dif2csv "${peers[@]}" floor_cat "cat G16K.DIF" floor_read "$F/readfile G16K.DIF"
  peers=(sc "sc -q g16k.sc g16k.write" ssconvert_txt "$STF G16K.DIF g16k.stf.txt")
  if [ "$round" = 1 ]; then peers+=(ssconvert_pdf "ssconvert -T Gnumeric_pdf:pdf_assistant G16K.DIF g16k.pdf"); fi
  run "$round" print_16k print16K "${peers[@]}"
done

# ---- peak memory (one run each, /usr/bin/time) -----------------------------
peak() {  # peak KEYS COMMAND...: the largest resident size in KiB
  if [ ! -x /usr/bin/time ]; then echo 0; return; fi
  HOME="$W/lohome" PLIX_KEYS="$W/keys/$1" /usr/bin/time -f '%M' -o "$W/peak" "${@:2}" >/dev/null 2>&1 </dev/null || true
  tail -1 "$W/peak"
}
{
  echo "start $(peak start "$BUILD/plix2") sc $(peak start sc -q empty.sc) ssconvert $(peak start ssconvert tiny.csv tiny.out.csv)"
  for t in 1K 4K 16K; do
    l=$(echo "$t" | tr K k)
    echo "load_$l $(peak "load$t" "$BUILD/plix2") sc $(peak start sc -q "g$l.sc")"
    echo "load_save_$l $(peak "save$t" "$BUILD/plix2") sc $(peak start sc -q "g$l.sc" "g$l.put") ssconvert $(peak start ssconvert "G$t.DIF" "g$l.out.csv")"
    echo "load_sort_save_$l $(peak "sort$t" "$BUILD/plix2") sc $(peak start sc -q "s$l.sc" "s$l.sort")"
  done
  echo "recN $(peak recN "$BUILD/plix2") sc $(peak start sc -q f16k.sc recalc$REC)"
  echo "recE $(peak recE "$BUILD/plix2") sc $(peak start sc -q f16k.sc f16k.entry10)"
  echo "dif2csv_16k $(peak dif2csv "$BUILD/plix2") ssconvert $(peak start ssconvert G16K.DIF g16k.dif.csv)"
  echo "print_16k $(peak print16K "$BUILD/plix2") sc $(peak start sc -q g16k.sc g16k.write)"
} > "$W/peaks.txt"

# ---- page faults (one run each, minor faults) ------------------------------
faults() {  # faults KEYS COMMAND...
  if [ ! -x /usr/bin/time ]; then echo 0; return; fi
  PLIX_KEYS="$W/keys/$1" /usr/bin/time -f '%R' -o "$W/faults" "${@:2}" >/dev/null 2>&1 </dev/null || true
  tail -1 "$W/faults"
}
{
  echo "start $(faults start "$BUILD/plix2")"
  echo "trip $(faults trip "$BUILD/plix2")"
  echo "sc_start $(faults start sc -q empty.sc)"
  echo "floor_static $(faults start "$F/true_static")"
  echo "floor_dynamic $(faults start "$F/true_dynamic")"
} > "$W/faults.txt"

# ---- in-process benchmarks of the build, where present ---------------------
if [ "$BENCH" = 1 ]; then
  for b in files_bench arrange_bench recompute_bench handover_bench; do
    [ -x "$BUILD/$b" ] || continue
    (cd "$W/tmp" && "$BUILD/$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_format=json >"$W/json/$b.bench.json" 2>/dev/null) || true
  done
fi

# ---- the tables ------------------------------------------------------------
{
cat "$W/machine.txt"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 - "$W" "$RT" "$REC" <<'EOF'
import glob, json, os, re, statistics, sys
W, RT, REC = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
med = statistics.median
runs, pooled = {}, {}
for p in glob.glob(os.path.join(W, "json", "*.r*.json")):
    m = re.match(r"(.*)\.r(\d+)\.json$", os.path.basename(p))
    name, rnd = m.group(1), int(m.group(2))
    for x in json.load(open(p))["results"]:
        runs.setdefault((name, rnd), {})[x["command"]] = x["median"] * 1e3
        pooled.setdefault(name, {}).setdefault(x["command"], []).extend(t * 1e3 for t in x["times"])
rounds = sorted({r for _, r in runs})
peaks = {}
for line in open(os.path.join(W, "peaks.txt")):
    f = line.split()
    peaks[f[0]] = {"ours": f[1], **{f[i]: f[i + 1] for i in range(2, len(f), 2)}}
def mib(k):
    try: return "%.1f" % (int(k) / 1024.0)
    except (TypeError, ValueError): return "-"
def per_round(fn):
    vals = []
    for r in rounds:
        try:
            v = fn(r)
        except (KeyError, ZeroDivisionError):
            v = None
        if v is not None: vals.append(v)
    return med(vals) if vals else float("nan")
isfloor = lambda k: k.startswith("floor") or k.startswith("self")
label = {"start": "a. start and quit", "trip": "b. %d x /A Esc Esc, quit" % RT,
         "rec0": "e. load F16K (8192 formulas)", "recN": "e. load F16K + %d recomputes (F9; sc recalc)" % REC,
         "recE": "e. load F16K + %d entries in A1 (sc let + recalc)" % REC,
         "dif2csv_16k": "f. DIF 16k to CSV", "print_16k": "g. load + print 16k to a file"}
for s in ("1k", "4k", "16k"):
    label["load_" + s] = "c. load " + s
    label["load_save_" + s] = "c/d. load, save " + s
    label["load_sort_save_" + s] = "d. load, sort, save " + s
order = ["start", "trip"] + ["%s_%s" % (w, s) for w in ("load", "load_save", "load_sort_save")
                             for s in ("1k", "4k", "16k")] + ["rec0", "recN", "recE", "dif2csv_16k", "print_16k"]
print("| workload | ours ms | fastest peer | peer ms | ratio ours/peer | other peers, floors (ms) | ours / peer peak MiB |")
print("|---|---:|---|---:|---:|---|---|")
for name in order:
    if name not in pooled: continue
    p = pooled[name]
    peers = {k: med(v) for k, v in p.items() if k != "ours" and not isfloor(k)}
    best = min(peers, key=peers.get)
    ratio = per_round(lambda r: runs[(name, r)]["ours"] / runs[(name, r)][best])
    rest = ", ".join("%s %.2f" % (k, med(v)) for k, v in sorted(p.items()) if k not in ("ours", best))
    pk = peaks.get(name, {})
    print("| %s | %.2f | %s | %.2f | %.2f | %s | %s / %s |" % (label[name], med(p["ours"]), best, peers[best],
          ratio, rest or "", mib(pk.get("ours")), mib(pk.get(best.split("_")[0]))))
print()
print("Ratio: median over the rounds of (ours / fastest peer) within one hyperfine call; ms: medians of all runs pooled.")
print()
print("Sessions' temporary directory in memory (self_mem: TMPDIR unset), same calls:")
print()
print("| workload | ours ms | self_mem ms | self_mem / fastest peer |")
print("|---|---:|---:|---:|")
for name in order:
    if name not in pooled or "self_mem" not in pooled[name]: continue
    p = pooled[name]
    peers = {k: med(v) for k, v in p.items() if k != "ours" and not isfloor(k)}
    best = min(peers, key=peers.get)
    ratio = per_round(lambda r: runs[(name, r)]["self_mem"] / runs[(name, r)][best])
    print("| %s | %.2f | %.2f | %.2f |" % (label[name], med(p["ours"]), med(p["self_mem"]), ratio))
print()
fl = {}
for line in open(os.path.join(W, "faults.txt")):
    f = line.split()
    if len(f) == 2: fl[f[0]] = f[1]
print("Page faults of one run (minor): start %s, %d round trips %s; sc start %s; static do-nothing %s, dynamic %s" %
      (fl.get("start"), RT, fl.get("trip"), fl.get("sc_start"), fl.get("floor_static"), fl.get("floor_dynamic")))
try:
    print("- start / static do-nothing: %.1f; one round trip (trip - start) / %d: %.0f faults" %
          (int(fl["start"]) / int(fl["floor_static"]), RT, (int(fl["trip"]) - int(fl["start"])) / RT))
except (KeyError, ValueError, ZeroDivisionError):
    pass
print()
def step(a, b, who, div=1.0):
    return per_round(lambda r: (runs[(a, r)][who] - runs[(b, r)][who]) / div)
print("Steps (median over the rounds of a difference of two workloads in one round, ms):")
print()
print("| step | ours | sc | ratio |")
print("|---|---:|---:|---:|")
rows = [("b. one command round trip (/A Esc Esc), (trip - start) / %d" % RT, "trip", "start", RT),
        ("b. /L of 1k: load 1k - start", "load_1k", "start", 1)]
for s in ("1k", "4k", "16k"):
    rows.append(("c. load %s - start" % s, "load_" + s, "start", 1))
for s in ("1k", "4k", "16k"):
    rows.append(("d. save %s: load_save - load" % s, "load_save_" + s, "load_" + s, 1))
    rows.append(("d. sort %s: load_sort_save - load_save" % s, "load_sort_save_" + s, "load_save_" + s, 1))
rows.append(("e. one recompute of 8192 formulas: (recN - rec0) / %d" % REC, "recN", "rec0", REC))
rows.append(("e. one entry in A1 and its recompute: (recE - rec0) / %d" % REC, "recE", "rec0", REC))
rows.append(("g. print 16k: print - load 16k", "print_16k", "load_16k", 1))
for lab, a, b, d in rows:
    o, p = step(a, b, "ours", d), step(a, b, "sc", d)
    print("| %s | %.3f | %.3f | %s |" % (lab, o, p, "%.2f" % (o / p) if p > 0.05 else "n/a (sc step ~0)"))
print()
print("Growth per added cell (microseconds; linear when the two agree):")
print()
print("| workload | ours 1k->4k | ours 4k->16k | sc 1k->4k | sc 4k->16k |")
print("|---|---:|---:|---:|---:|")
for w in ("load", "load_save", "load_sort_save"):
    def gr(who, a, b, cells):
        return per_round(lambda r: (runs[("%s_%s" % (w, b), r)][who] - runs[("%s_%s" % (w, a), r)][who]) * 1e3 / cells)
    print("| %s | %.2f | %.2f | %.2f | %.2f |" % (w, gr("ours", "1k", "4k", 3096), gr("ours", "4k", "16k", 12288),
          gr("sc", "1k", "4k", 3096), gr("sc", "4k", "16k", 12288)))
print()
print("Floors (median ms; same hyperfine calls as the rows named):")
print()
for n in ("start", "load_1k", "load_16k", "dif2csv_16k"):
    if n in pooled:
        f = ", ".join("%s %.2f" % (k, med(v)) for k, v in sorted(pooled[n].items()) if isfloor(k))
        fl = "floor_read" if "floor_read" in pooled[n] else "floor_static"
        print("- %s: ours %.2f; %s; ours / %s %.1f" % (n, med(pooled[n]["ours"]), f, fl,
              per_round(lambda r: runs[(n, r)]["ours"] / runs[(n, r)][fl])))
if "trip" in pooled and "start" in pooled:
    print("- one round trip (trip - start) / %d over the static do-nothing start of the same round: %.1f" % (RT,
          per_round(lambda r: (runs[("trip", r)]["ours"] - runs[("start", r)]["ours"]) / RT / runs[("start", r)]["floor_static"])))
bench = sorted(glob.glob(os.path.join(W, "json", "*.bench.json")))
if bench:
    print()
    print("In-process benchmarks of the build (median of 3 repetitions):")
    print()
    for p in bench:
        try: data = json.load(open(p))
        except ValueError: continue
        for b in data.get("benchmarks", []):
            if b.get("aggregate_name") == "median":
                print("- %-40s %10.3f %s real" % (b["run_name"], b["real_time"], b["time_unit"]))
EOF
} | tee "$W/table.md"
if [ -n "${OUT:-}" ]; then cp "$W/table.md" "$OUT"; fi
