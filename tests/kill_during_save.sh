#!/bin/bash
# tests/kill_during_save.sh [TRIALS] [BUILD_DIR]: kills a Save with Backup at
# random moments and checks that nothing is ever lost or left behind.
#
# Each trial starts from ONE.CAL (the old sheet) and ONE.BAK (an older
# backup), runs plix2 under strace with every file call delayed by 2 ms
# (so that the kill lands between two calls, not inside one), has it save a
# changed sheet over ONE.CAL with Backup, and sends SIGKILL at a random
# moment of the save (the window is measured by a first run).  Then:
#   - ONE.CAL must be the old sheet or the new one, byte for byte;
#   - when it is the new one, ONE.BAK must be the old sheet;
#   - the next save in the directory (another session saving TWO.CAL) must
#     leave no temporary file (PLIX????.$$$), and what it keeps under a plain
#     name (PLIX$nn.CAL) must be the new sheet, whole.
# Prints a line per failed trial and a summary; exits 1 when any trial
# failed.  TRIALS defaults to 1000 (about ten minutes), BUILD_DIR to build/
# beside this script's folder.  Needs strace.  Not part of the test run: a
# person runs it.
set -u

trials=${1:-1000}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$here/build}" && pwd)
plix2="$build/plix2"
[ -x "$plix2" ] || { echo "no $plix2: build first" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed (apt-get install -y strace)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/plix-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" PLIX_MSG="$build/PLIX.MSG"
mkdir -p "$TMPDIR" "$work/ref"
cd "$work" || exit 2
unset PLIX_MACHINE PLIX_SCREEN PLIX_DRIVE_C

delay=2000  # microseconds per file call
strace_plix() {  # strace_plix KEYS LOG: plix2 under strace, its pid in pid
  PLIX_KEYS="$1" strace -f -ttt -o "$2" -e trace=%file,%desc \
    -e inject=%file,%desc:delay_exit=$delay \
    sh -c 'echo $$ > pid; exec "$0"' "$plix2" >/dev/null 2>&1
}

# The old sheet, the older backup and the keys of the save.
printf '111{Enter}/SONE.CAL{Enter}' > ref/old.keys
PLIX_KEYS=ref/old.keys "$plix2" >/dev/null 2>&1
mv ONE.CAL ref/OLD
printf 'an older backup\r\n' > ref/OLDER
printf '222{Enter}/SONE.CAL{Enter}B' > ref/save.keys
printf '333{Enter}/STWO.CAL{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}' > ref/next.keys

reset_files() {
  rm -f ONE.CAL ONE.BAK TWO.CAL PLIX*.CAL PLIX*.\$\$\$ pid
  cp ref/OLD ONE.CAL
  cp ref/OLDER ONE.BAK
}

# A first run, whole: the new sheet, and where the save lies in time.
reset_files
strace_plix ref/save.keys ref/whole.log
cp ONE.CAL ref/NEW
cmp -s ONE.BAK ref/OLD || { echo "the save without a kill did not keep the backup" >&2; exit 1; }
window=$(awk '
  NR == 1 { start = $2 }
  /execve\(.*plix4/ && !save { save = $2 }
  save && /O_TMPFILE|PLIX....\.\$\$\$/ && !from { from = $2 }
  /execve\(.*plix2/ && from && !to { to = $2 }
  END { printf "%d %d\n", (from - start) * 1000000, (to - start) * 1000000 }' ref/whole.log)
read -r from to <<< "$window"
[ "$to" -gt "$from" ] || { echo "cannot find the save in the trace" >&2; exit 2; }
to=$(( to + (to - from) / 4 ))  # a little past the hand-back, where the save is complete
echo "the save runs from ${from}us to ${to}us after the start; $trials kills at random moments of it"

failed=0 kept=0 newName=0 oldName=0 landedAfter=0
for ((i = 1; i <= trials; i++)); do
  reset_files
  # A moment of the save, in microseconds (two 15-bit random numbers).
  at=$(( from + ( (RANDOM << 15 | RANDOM) % (to - from) ) ))
  (strace_plix ref/save.keys /dev/null; exit 0) 2>/dev/null &  # no "Killed" notice
  tracer=$!
  sleep "$(printf '%d.%06d' $((at / 1000000)) $((at % 1000000)))"
  if [ -s pid ] && kill -KILL "$(cat pid)" 2>/dev/null; then :; else landedAfter=$((landedAfter + 1)); fi
  wait "$tracer" 2>/dev/null

  problem=""
  if cmp -s ONE.CAL ref/NEW; then
    newName=$((newName + 1))
    cmp -s ONE.BAK ref/OLD || problem="ONE.CAL is new but ONE.BAK is not the old sheet"
  elif cmp -s ONE.CAL ref/OLD; then
    oldName=$((oldName + 1))
  else
    problem="ONE.CAL is neither the old sheet nor the new one"
  fi

  # The next save in the directory sweeps what the killed one left.
  PLIX_KEYS=ref/next.keys "$plix2" >/dev/null 2>&1
  left=$(ls PLIX????.\$\$\$ 2>/dev/null)
  [ -z "$left" ] || problem="$problem; left after the next save: $left"
  for f in PLIX\$??.CAL; do
    [ -e "$f" ] || continue
    kept=$((kept + 1))
    cmp -s "$f" ref/NEW || problem="$problem; $f is not the new sheet"
  done
  [ -e TWO.CAL ] || problem="$problem; the next save did not save"
  if [ -n "$problem" ]; then
    failed=$((failed + 1))
    echo "trial $i (kill at ${at}us): $problem"
  fi
done
sessions=$(ls "$TMPDIR" | wc -l)
echo "$trials trials: $failed failed; the name held the old sheet $oldName times, the new one $newName times;"
echo "the next save kept $kept unfinished saves under a plain name; $landedAfter kills came after the program ended;"
echo "$sessions session directories left in TMPDIR (the next start sweeps those of killed sessions)"
[ "$failed" -eq 0 ]
