#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on the seed corpus and what earlier runs found.
# Usage: scripts/fuzz.sh SECONDS   (after `cmake --build --preset fuzz`)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
work="$root/build/fuzz"
mkdir -p "$work/artifacts"
for target in RewriteRecordFuzzer FieldOperationsFuzzer ConversionRunFuzzer; do
  mkdir -p "$work/corpus-$target"
  echo "== $target, $seconds s"
  "$work/bin/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -dict="$root/fuzz/adif.dict" -artifact_prefix="$work/artifacts/$target-" \
    -print_final_stats=1 "$work/corpus-$target" "$root/fuzz/corpus" 2>&1 |
    grep -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==|SUMMARY|INFO: Running|Done)' || true
  # A run that found something stops early and leaves its input in artifacts/.
  if compgen -G "$work/artifacts/$target-*" >/dev/null; then
    echo "$target found a failing input:" "$work"/artifacts/"$target"-*
    exit 1
  fi
done
