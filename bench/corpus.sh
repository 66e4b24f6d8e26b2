#!/usr/bin/env bash
# The corpus that proves two builds convert alike: every input converted by a build's
# corpus-run, each output, summary, failure, mend and progress range kept.
# Usage: bench/corpus.sh run RESULT_FOLDER [BIN_FOLDER]   (BIN_FOLDER: build/release/bin)
#        bench/corpus.sh compare RESULT_A RESULT_B
# The inputs are made once in build/corpus/inputs: the example, generated logs (plain, with a
# comment, with a date filter, on one line, LF only, CR only), the broken sources of the
# benchmarks, damaged logs from broken-logs, the logs of reading-cases (tags inside values,
# trailers, typed tags, lengths that count UTF-8 characters, headers), the fuzz seeds and what
# fuzz runs found, and every .adi in CORVANE_EXTRA_LOGS (a folder of real logs kept outside the
# project).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# with OPTIONS SOURCE OUTPUT: a corpus input, the options as corpus-run reads them in front.
with() {
  printf "$1" >"$3"
  cat "$2" >>"$3"
}

make_inputs() {
  local bin=$1 inputs=$2 work
  work=$(mktemp -d)
  mkdir -p "$inputs"
  # No filter, no comment; a comment; January 2007 (flags 0x33); both.
  local options=('\x00\x00' '\x00\x07contest' '\x33\x00' '\x33\x06band:x')
  local i
  for i in "${!options[@]}"; do
    with "${options[$i]}" "$root/examples/mixw-example.adi" "$inputs/example-$i"
  done
  "$bin/generate-log" 10 "$work/log.adi"
  tr -d '\r\n' <"$work/log.adi" >"$work/oneline.adi"
  tr -d '\r' <"$work/log.adi" >"$work/lf.adi"
  tr -d '\n' <"$work/log.adi" >"$work/cr.adi"
  for i in "${!options[@]}"; do
    with "${options[$i]}" "$work/log.adi" "$inputs/generated-$i"
  done
  with '\x00\x07contest' "$work/oneline.adi" "$inputs/generated-oneline"
  with '\x33\x00' "$work/lf.adi" "$inputs/generated-lf"
  with '\x00\x00' "$work/cr.adi" "$inputs/generated-cr"
  local kind
  for kind in comments oneline noeor blanks nolt header markers cutqsos letters lines split; do
    "$bin/hostile-log" "$kind" 5 "$work/hostile.adi"
    with '\x00\x07contest' "$work/hostile.adi" "$inputs/hostile-$kind"
  done
  "$bin/broken-logs" 3000 "$inputs"
  "$bin/reading-cases" "$inputs"
  local seed
  for seed in "$root"/fuzz/corpus/* "$root"/build/fuzz/corpus-*/*; do
    [ -f "$seed" ] && cp "$seed" "$inputs/fuzz-$(basename "$(dirname "$seed")")-$(basename "$seed")"
  done
  if [ -n "${CORVANE_EXTRA_LOGS:-}" ]; then
    local log
    for log in "$CORVANE_EXTRA_LOGS"/*.adi; do
      for i in "${!options[@]}"; do
        with "${options[$i]}" "$log" "$inputs/extra-$(basename "$log")-$i"
      done
    done
  fi
  rm -rf "$work"
}

case "${1:-}" in
  run)
    results=$2
    bin=${3:-$root/build/release/bin}
    inputs=$root/build/corpus/inputs
    [ -d "$inputs" ] || make_inputs "$bin" "$inputs"
    rm -rf "$results"
    "$bin/corpus-run" "$inputs" "$results"
    echo "$(ls "$inputs" | wc -l) inputs, $(du -sh "$inputs" | cut -f1); results in $results"
    ;;
  compare)
    if diff -rq "$2" "$3"; then
      echo "identical: $(ls "$2" | wc -l) files, $(grep -c '^== ' "$2/events.txt") runs"
    else
      exit 1
    fi
    ;;
  *)
    echo "usage: bench/corpus.sh run RESULT_FOLDER [BIN_FOLDER] | compare RESULT_A RESULT_B" >&2
    exit 2
    ;;
esac
