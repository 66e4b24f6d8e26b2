#!/usr/bin/env bash
# Measures corvane-convert against the I/O baseline and cp on generated logs; prints figures.
# Usage: bench/run.sh [RUNS]   (from the project root, after `cmake --build --preset release`)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/release/bin"
work="$root/build/bench"
runs="${1:-3}"
mkdir -p "$work"
cd "$work"

# One timed run of a command: prints "seconds peak-kB". The wall time comes from the shell's
# microsecond clock, the peak memory from /usr/bin/time. Each run writes a new file after sync,
# so that no run pays for cutting off or writing back what one before it wrote.
time_once() {
  rm -f baseline.out cp.out converted.out
  sync
  local start=$EPOCHREALTIME
  local kb
  kb=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1)
  echo "$(echo "$EPOCHREALTIME - $start" | bc) $kb"
}

# The median run of each of the baseline, cp and corvane-convert on LOG, RUNS rounds in which
# the three take turns, so that a change in the machine's state meets all three alike. Prints
# three lines of "seconds peak-kB".
measure_three() {
  local log=$1 base=() copy=() conv=()
  for _ in $(seq "$runs"); do
    base+=("$(time_once "$bin/copy-lines" "$log" baseline.out)")
    copy+=("$(time_once cp "$log" cp.out)")
    conv+=("$(time_once "$bin/corvane-convert" -q -o converted.out "$log")")
  done
  for results in "${base[*]}" "${copy[*]}" "${conv[*]}"; do
    echo "$results" | xargs -n 2 | sort -n | sed -n "$(((runs + 1) / 2))p"
  done
}

# Median of RUNS runs of one command, as time_once prints it.
measure() {
  local results=()
  for _ in $(seq "$runs"); do
    results+=("$(time_once "$@")")
  done
  printf '%s\n' "${results[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

row() { # row NAME MEGABYTES RECORDS SECONDS KB [BASELINE-SECONDS]
  awk -v name="$1" -v mb="$2" -v records="$3" -v s="$4" -v kb="$5" -v base="${6:-}" 'BEGIN {
    if (s < 0.005) s = 0.005
    ratio = base == "" ? "" : sprintf("%.2f", s / (base < 0.005 ? 0.005 : base))
    printf "%-28s %8.2f s %9.1f MB/s %12.0f rec/s %9.2f ms/MB %8.1f MiB %6s\n",
      name, s, mb / s, records / s, 1000 * s / mb, kb / 1024, ratio }'
}

printf '%-28s %10s %14s %16s %12s %12s %6s\n' "run" "time" "throughput" "records" "time/MB" \
  "peak RSS" "ratio"
for size in 10 100 1000; do
  log="mixw-$size.adi"
  [ -f "$log" ] || "$bin/generate-log" "$size" "$log"
  cat "$log" >/dev/null  # warm the page cache
  records=$(grep -a -c -i '<eor>' "$log")
  { read -r base_s base_kb; read -r cp_s cp_kb; read -r conv_s conv_kb; } < <(measure_three "$log")
  row "baseline $size MB" "$size" "$records" "$base_s" "$base_kb"
  row "cp $size MB" "$size" "$records" "$cp_s" "$cp_kb"
  row "corvane-convert $size MB" "$size" "$records" "$conv_s" "$conv_kb" "$base_s"
  if [ "$size" != 10 ]; then
    # The same records with every line break taken out: one line, header included.
    [ -f "oneline-$size.adi" ] || tr -d '\r\n' <"$log" >"oneline-$size.adi"
    read -r one_s one_kb < <(measure "$bin/corvane-convert" -q -o converted.out "oneline-$size.adi")
    row "  the same on one line" "$size" "$records" "$one_s" "$one_kb" "$base_s"
  fi
  rm -f baseline.out cp.out converted.out
done

echo
echo "Wall time at 200 MB: corvane-convert -q -c contest and the baseline taking turns"
log=mixw-200.adi
[ -f "$log" ] || "$bin/generate-log" 200 "$log"
cat "$log" >/dev/null
ratios=()
for _ in $(seq $((2 * runs + 1))); do
  read -r base_s _ < <(time_once "$bin/copy-lines" "$log" baseline.out)
  read -r conv_s _ < <(time_once "$bin/corvane-convert" -q -c contest -o converted.out "$log")
  ratios+=("$(awk -v a="$conv_s" -v b="$base_s" 'BEGIN { printf "%.2f", a / b }')")
  printf '  baseline %.2f s, corvane-convert %.2f s: %s\n' "$base_s" "$conv_s" "${ratios[-1]}"
done
echo "median ratio: $(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$((runs + 1))p")"
rm -f baseline.out converted.out

echo
echo "Broken sources (ratio: time per MB against the 100 MB MixW-style log's)"
read -r mixw_s _ < <(measure "$bin/corvane-convert" -q -o converted.out mixw-100.adi)
for kind in comments oneline noeor blanks nolt header split; do
  sizes="50 100"
  [ "$kind" = nolt ] && sizes="50 100 200"  # a 200 MB line
  for size in $sizes; do
    log="hostile-$kind-$size.adi"
    [ -f "$log" ] || "$bin/hostile-log" "$kind" "$size" "$log"
    read -r s kb < <(measure "$bin/corvane-convert" -q -o converted.out "$log")
    row "$kind $size MB" "$size" 0 "$s" "$kb" "$(awk -v m="$mixw_s" -v n="$size" 'BEGIN { print m * n / 100 }')"
  done
done
rm -f converted.out

echo
echo "Damaged logs: peak memory (at most 16 MiB) and time, at a size and at 4 times that"
for shape in "cut 32" "nulpad 100" "endlines 50" "longlength 60"; do
  set -- $shape
  times=()
  for size in "$2" "$((4 * $2))"; do
    log="memory-$1-$size.adi"
    if [ ! -f "$log" ]; then
      if [ "$1" = cut ]; then
        [ -f "mixw-$size.adi" ] || "$bin/generate-log" "$size" "mixw-$size.adi"
        sed 's/<EOR>/<EO\r\nR>/' "mixw-$size.adi" >"$log"
      else
        "$bin/hostile-log" "$1" "$size" "$log"
      fi
    fi
    read -r s kb < <(measure "$bin/corvane-convert" -q -o converted.out "$log")
    row "$1 $size MB" "$size" 0 "$s" "$kb" ""
    times+=("$s")
  done
  echo "  4 times the log: $(awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN { printf "%.2f", b / (a < 0.005 ? 0.005 : a) }') times the time"
done
rm -f converted.out

