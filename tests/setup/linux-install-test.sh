#!/usr/bin/env bash
# corvane-convert as Linux users install it: `cmake --install` into a fresh prefix puts the
# program into bin/ and its manual page into share/man/man1/; where the test runs as root, the
# .deb is installed with dpkg -i, works, and dpkg -r removes every file again.
# Usage: tests/setup/linux-install-test.sh BUILD-FOLDER DEB
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
deb=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=checks.sh
source "$root/tests/setup/checks.sh"

quietly() { "$@" >/dev/null; }

converts_the_example() {
  cp "$root/examples/mixw-example.adi" "$work/example.adi"
  rm -f "$work/example_new.adi"
  "$1" -q -c "CQ WW" "$work/example.adi" >/dev/null &&
    cmp -s "$work/example_new.adi" "$root/examples/mixw-example_new.adi"
}

# The page renders without a warning and names the program and its version.
manual_page_reads() {
  local text
  text=$(groff -man -Tutf8 -ww "$1" 2>&1 >/dev/null) && [ -z "$text" ] &&
    groff -man -Tutf8 "$1" 2>/dev/null | grep -q "Corvane $("$2" --version | grep -o '[0-9.]*$')"
}

not_installed() {
  [ "$(dpkg-query -W -f='${Status}' corvane-convert 2>/dev/null)" != "install ok installed" ]
}

echo "== cmake --install --prefix"
prefix="$work/prefix"
check "cmake --install ends with status 0" quietly cmake --install "$build" --prefix "$prefix"
check "bin/corvane-convert installed" test -x "$prefix/bin/corvane-convert"
check "share/man/man1/corvane-convert.1 installed" test -f "$prefix/share/man/man1/corvane-convert.1"
check "nothing else installed" \
  test "$(find "$prefix" -type f | wc -l)" -eq 2
check "the installed program converts the example" converts_the_example "$prefix/bin/corvane-convert"
check "the manual page reads" \
  manual_page_reads "$prefix/share/man/man1/corvane-convert.1" "$prefix/bin/corvane-convert"

echo "== dpkg -i, dpkg -r"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: dpkg needs root"
elif ! not_installed; then
  # The package of whoever installed it stays as it is.
  echo "skipped: corvane-convert is installed already"
else
  check "dpkg -i ends with status 0" quietly dpkg -i "$deb"
  check "/usr/bin/corvane-convert installed" test -x /usr/bin/corvane-convert
  check "the installed program converts the example" converts_the_example /usr/bin/corvane-convert
  check "the manual page reads" \
    manual_page_reads /usr/share/man/man1/corvane-convert.1 /usr/bin/corvane-convert
  check "dpkg -r ends with status 0" quietly dpkg -r corvane-convert
  check "... the program is gone" test ! -e /usr/bin/corvane-convert
  check "... the manual page is gone" test ! -e /usr/share/man/man1/corvane-convert.1
  check "... the package is gone" not_installed
fi

finish
