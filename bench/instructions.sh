#!/usr/bin/env bash
# Instructions under callgrind, which counts alike on a busy machine and an idle one. Start-up
# is taken off: a figure is the count on a log less the count on the log's first 2,000 bytes,
# over the bytes between.
# Usage: bench/instructions.sh   (from the project root, after `cmake --build --preset release`)
# The real exports are read from CORVANE_REAL_LOGS, ../shared/samples/real by default.
# CORVANE_CONVERT names another build's corvane-convert to count, as a baseline; the logs are
# made by this build's tools either way.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/release/bin"
converter=${CORVANE_CONVERT:-$bin/corvane-convert}
work="$root/build/bench"
real_logs=${CORVANE_REAL_LOGS:-$root/../shared/samples/real}
jobs=${JOBS:-$(nproc)}
mkdir -p "$work/counts"
cd "$work"

# The instructions that COMMAND... executes.
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# per_byte LOG COMMAND...: instructions per byte of COMMAND run on LOG; in COMMAND, LOG stands
# for the log and OUT for an output of the call's own, so that calls can run side by side.
per_byte() {
  local log=$1
  shift
  local start="counts/$BASHPID.start" out="counts/$BASHPID.out"
  head -c 2000 "$log" >"$start"
  local args=("${@/#OUT/$out}") whole first
  whole=$(count "${args[@]/#LOG/$log}")
  first=$(count "${args[@]/#LOG/$start}")
  rm -f "$out" "$start"
  awk -v a="$whole" -v b="$first" -v n="$(stat -c %s "$log")" \
    'BEGIN { printf "%.2f\n", (a - b) / (n - 2000) }'
}

# queue NAME LOG COMMAND...: per_byte in the background, JOBS at a time; its figure goes to
# counts/NAME once `wait` returns.
queue() {
  local name=$1
  shift
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n
  done
  per_byte "$@" >"counts/$name" &
}
figure() { cat "counts/$1"; }

convert=("$converter" -q -o OUT)

row() { printf '%-58s %8s %s\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

log_of() { # log_of NAME MEGABYTES: makes a log once and gives its name
  local log="$1-$2.adi"
  if [ ! -f "$log" ]; then
    local mixw
    case $1 in
      mixw) "$bin/generate-log" "$2" "$log" ;;
      oneline | stray | loose | noted | cut | cut2 | tagcut)
        mixw=$(log_of mixw "$2")
        case $1 in
          oneline) tr -d '\r\n' <"$mixw" >"$log" ;;
          stray) sed 's/^<CALL/< <CALL/' "$mixw" >"$log" ;;
          loose) sed 's/^<CALL/QSO: <CALL/' "$mixw" >"$log" ;;
          noted) sed 's/^<CALL/QSO\r\n<CALL/' "$mixw" >"$log" ;;
          cut) sed 's/<EOR>/<EO\r\nR>/' "$mixw" >"$log" ;;
          cut2) sed 's/<EOR>/<EO\r\n\r\nR>/' "$mixw" >"$log" ;;
          tagcut) sed 's/^<CALL:/<CA\r\nLL:/' "$mixw" >"$log" ;;
        esac
        ;;
      *) "$bin/hostile-log" "$1" "$2" "$log" ;;
    esac
  fi
  echo "$log"
}

echo "Counting with $jobs jobs at a time."

# The generated MixW log.
log_of mixw 10 >/dev/null
log_of oneline 10 >/dev/null
for size in 100 1000; do log_of mixw "$size" >/dev/null; done
queue base mixw-10.adi "$bin/copy-lines" LOG OUT
queue plain mixw-10.adi "${convert[@]}" LOG
queue contest mixw-10.adi "${convert[@]}" -c contest LOG
queue contest100 mixw-100.adi "${convert[@]}" -c contest LOG
queue contest1000 mixw-1000.adi "${convert[@]}" -c contest LOG
queue dates mixw-10.adi "${convert[@]}" --from 2007-01-01 --to 2007-06-30 LOG
queue oneline oneline-10.adi "${convert[@]}" -c contest LOG
wait
row "run" "instr/B" ""
row "copy-lines (the baseline), 10 MB" "$(figure base)" ""
plain=$(figure plain)
row "corvane-convert, 10 MB" "$plain" "$(ratio "$plain" "$(figure base)") x baseline"
contest=$(figure contest)
row "corvane-convert -c contest, 10 MB (at most 7)" "$contest" \
  "$(ratio "$contest" "$(figure base)") x baseline"
for size in 100 1000; do
  row "corvane-convert -c contest, $size MB" "$(figure "contest$size")" \
    "$(ratio "$(figure "contest$size")" "$contest") x 10 MB"
done
row "corvane-convert --from 2007-01-01 --to 2007-06-30, 10 MB" "$(figure dates)" ""
row "corvane-convert -c contest, 10 MB on one line" "$(figure oneline)" ""

# The real exports, each one's QSOs repeated to 5 MB behind its header.
echo
if compgen -G "$real_logs/*.adi" >/dev/null; then
  echo "Real exports of $real_logs, QSOs repeated to 5 MB (at most 300 a QSO and 6 a byte)"
  printf '%-50s %6s %7s %10s %7s %s\n' "log" "B/QSO" "instr/B" "instr/QSO" "budget" ""
  declare -A qsos
  for export in "$real_logs"/*.adi; do
    name=$(basename "$export" .adi)
    qsos[$name]=$("$bin/repeat-log" "$export" 5 "real-$name.adi")
  done
  for export in "$real_logs"/*.adi; do
    name=$(basename "$export" .adi)
    queue "real-$name" "real-$name.adi" "${convert[@]}" LOG
  done
  wait
  for export in "$real_logs"/*.adi; do
    name=$(basename "$export" .adi)
    awk -v name="$name" -v b="$(figure "real-$name")" -v n="$(stat -c %s "real-$name.adi")" \
      -v q="${qsos[$name]}" 'BEGIN {
        bq = n / q; iq = b * n / q; budget = 300 + 6 * bq
        printf "%-50s %6.0f %7.2f %10.0f %7.0f %s\n", name, bq, b, iq, budget,
          iq <= budget ? "" : sprintf("over by %.0f %%", 100 * (iq / budget - 1)) }'
  done
else
  echo "No real exports in $real_logs: set CORVANE_REAL_LOGS to a folder of .adi files."
fi

# Damaged logs: each shape at 4 and 16 MB, against the sound 10 MB log.
echo
echo "Damaged logs (ratio: per byte, against the sound 10 MB log's $plain, at most 15;"
echo "linear: what 4 times the bytes cost, at most 4.6)"
shapes=(
  'stray:a stray "<" in front of every QSO'
  'loose:"QSO:" in front of every QSO'
  'noted:a line "QSO" in front of every QSO'
  'cut:every <EOR> cut by a line break'
  'cut2:every <EOR> cut by two line breaks'
  'tagcut:every CALL tag cut by a line break'
  'comments:one record of a COMMENT field every 100 bytes'
  'blanks:one record of COMMENT values of blanks'
  'noeor:one record without <EOR> over short lines'
  'nolt:one line without a "<"'
  'header:header lines and no <EOH>'
  'split:COMMENT fields inside a marker'"'"'s letters'
  'lts:one record of nothing but "<"'
  'markers:QSOs of nothing but <EOR>'
  'cutqsos:QSOs of <EOR> cut by two line breaks'
  'letters:QSOs of <EOR>, its letters on three lines'
  'lines:one record over empty lines'
  'commentlines:one record, a COMMENT field on each line'
  'nulpad:NUL bytes after the last QSO'
  'endlines:"-- end of log --" lines after the last QSO'
  'longlength:QSOs whose NAME claims 99999999 bytes'
)
for shape in "${shapes[@]}"; do
  for size in 4 16; do
    queue "${shape%%:*}-$size" "$(log_of "${shape%%:*}" "$size")" "${convert[@]}" LOG
  done
done
wait
for shape in "${shapes[@]}"; do
  once=$(figure "${shape%%:*}-4")
  four=$(figure "${shape%%:*}-16")
  row "${shape#*:}, 4 MB" "$once" \
    "$(ratio "$once" "$plain"), linear: $(ratio "$(awk -v a="$four" 'BEGIN { print 4 * a }')" "$once")"
done
rm -rf counts
