# The install tests' checks: each says ok or FAILED and is counted; `finish` sums them up and
# gives the status. Sourced, with `set -euo pipefail` on.
passes=0
failures=0

check() { # check WHAT COMMAND...: runs COMMAND, counts a pass or a failure
  if "${@:2}"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
