#!/usr/bin/env bash
# Instructions per input byte under callgrind, which counts alike on a busy machine and an idle
# one. Start-up is taken off: a figure is the count on a log less the count on the log's first
# 2,000 bytes, over the bytes between.
# Usage: bench/instructions.sh   (from the project root, after `cmake --build --preset release`)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/release/bin"
work="$root/build/bench"
mkdir -p "$work"
cd "$work"

# The instructions that COMMAND... executes.
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# per_byte LOG COMMAND...: instructions per byte of COMMAND run on LOG; in COMMAND, LOG stands
# for the log.
per_byte() {
  local log=$1
  shift
  head -c 2000 "$log" >start.adi
  local whole start
  whole=$(count "${@/#LOG/$log}")
  start=$(count "${@/#LOG/start.adi}")
  awk -v a="$whole" -v b="$start" -v n="$(stat -c %s "$log")" \
    'BEGIN { printf "%.2f\n", (a - b) / (n - 2000) }'
}

convert=("$bin/corvane-convert" -q -o counted.out)

row() { printf '%-52s %8s %s\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# four_times ONCE FOUR: what four times the bytes cost against once, given the two costs a byte.
four_times() { ratio "$(awk -v a="$2" 'BEGIN { print 4 * a }')" "$1"; }

log_of() { # log_of NAME MEGABYTES: makes a log once
  local log="$1-$2.adi"
  if [ ! -f "$log" ]; then
    case $1 in
      mixw) "$bin/generate-log" "$2" "$log" ;;
      oneline) log_of mixw "$2" >/dev/null && tr -d '\r\n' <"mixw-$2.adi" >"$log" ;;
      # A "<" that starts no tag is text that the one scan takes.
      stray) log_of mixw "$2" >/dev/null && sed 's/^<CALL/< <CALL/' "mixw-$2.adi" >"$log" ;;
      # Text with a ":" in front of the first field, which the one scan takes too.
      loose) log_of mixw "$2" >/dev/null && sed 's/^<CALL/QSO: <CALL/' "mixw-$2.adi" >"$log" ;;
      # A line of text in front of each QSO: the one scan drops the break, as between fields.
      noted) log_of mixw "$2" >/dev/null && sed 's/^<CALL/QSO\r\n<CALL/' "mixw-$2.adi" >"$log" ;;
      # An <EOR> cut by a line break, which the one scan joins and reports.
      cut) log_of mixw "$2" >/dev/null && sed 's/<EOR>/<EO\r\nR>/' "mixw-$2.adi" >"$log" ;;
      # An <EOR> cut by two line breaks, an empty line between its parts.
      cut2) log_of mixw "$2" >/dev/null && sed 's/<EOR>/<EO\r\n\r\nR>/' "mixw-$2.adi" >"$log" ;;
      # A field tag cut by a line break sends each QSO the step-by-step way.
      tagcut) log_of mixw "$2" >/dev/null && sed 's/^<CALL:/<CA\r\nLL:/' "mixw-$2.adi" >"$log" ;;
      *) "$bin/hostile-log" "$1" "$2" "$log" ;;
    esac
  fi
  echo "$log"
}

row "run" "instr/B" ""
base=$(per_byte "$(log_of mixw 10)" "$bin/copy-lines" LOG counted.out)
row "copy-lines (the baseline), 10 MB" "$base" ""
plain=$(per_byte "$(log_of mixw 10)" "${convert[@]}" LOG)
row "corvane-convert, 10 MB" "$plain" "$(ratio "$plain" "$base") x baseline"
contest=$(per_byte "$(log_of mixw 10)" "${convert[@]}" -c contest LOG)
row "corvane-convert -c contest, 10 MB" "$contest" "$(ratio "$contest" "$base") x baseline"
for size in 100 1000; do
  at=$(per_byte "$(log_of mixw "$size")" "${convert[@]}" -c contest LOG)
  row "corvane-convert -c contest, $size MB" "$at" "$(ratio "$at" "$contest") x 10 MB"
done
row "corvane-convert --from 2007-01-01 --to 2007-06-30, 10 MB" \
  "$(per_byte "$(log_of mixw 10)" "${convert[@]}" --from 2007-01-01 --to 2007-06-30 LOG)" ""
row "corvane-convert -c contest, 10 MB on one line" \
  "$(per_byte "$(log_of oneline 10)" "${convert[@]}" -c contest LOG)" ""

echo
echo "Broken sources (ratio: per byte, against the 10 MB log's $plain)"
stray=$(per_byte "$(log_of stray 10)" "${convert[@]}" LOG)
row "a stray \"<\" in front of every QSO, 10 MB" "$stray" "$(ratio "$stray" "$plain")"
loose=$(per_byte "$(log_of loose 10)" "${convert[@]}" LOG)
row "\"QSO:\" in front of every QSO, 10 MB" "$loose" "$(ratio "$loose" "$plain")"
noted=$(per_byte "$(log_of noted 10)" "${convert[@]}" LOG)
row "a line \"QSO\" in front of every QSO, 10 MB" "$noted" "$(ratio "$noted" "$plain")"
cut=$(per_byte "$(log_of cut 10)" "${convert[@]}" LOG)
row "every <EOR> cut by a line break, 10 MB" "$cut" "$(ratio "$cut" "$plain")"
cut2=$(per_byte "$(log_of cut2 10)" "${convert[@]}" LOG)
row "every <EOR> cut by two line breaks, 10 MB" "$cut2" "$(ratio "$cut2" "$plain")"
tagcut=$(per_byte "$(log_of tagcut 10)" "${convert[@]}" LOG)
row "every CALL tag cut by a line break (step by step), 10 MB" "$tagcut" \
  "$(ratio "$tagcut" "$plain")"
comments=$(per_byte "$(log_of comments 100)" "${convert[@]}" LOG)
row "one record of a million COMMENT fields, 100 MB" "$comments" "$(ratio "$comments" "$plain")"
split=()
for size in 5 20; do
  split+=("$(per_byte "$(log_of split "$size")" "${convert[@]}" LOG)")
  row "COMMENT fields inside a marker's letters, $size MB" "${split[-1]}" \
    "$(ratio "${split[-1]}" "$plain")"
done
echo "4 times the record costs $(four_times "${split[@]}") times the instructions"

echo
echo "Small shapes of damage, repeated (ratio: per byte, against the 10 MB log's;"
echo "linear: what 4 times the bytes cost, 4.00 for a cost per byte that stays)"
shape() { # shape KIND TEXT
  local once four
  once=$(per_byte "$(log_of "$1" 4)" "${convert[@]}" LOG)
  four=$(per_byte "$(log_of "$1" 16)" "${convert[@]}" LOG)
  row "$2, 4 MB" "$once" "$(ratio "$once" "$plain"), linear: $(four_times "$once" "$four")"
}
shape lts 'one record of nothing but "<"'
shape markers 'QSOs of nothing but <EOR>'
shape cutqsos 'QSOs of <EOR> cut by two line breaks'
shape letters 'QSOs of <EOR>, its letters on three lines'
shape lines 'one record over empty lines'
shape commentlines 'one record, a COMMENT field on each line'
rm -f counted.out start.adi
