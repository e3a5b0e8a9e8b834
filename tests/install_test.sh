#!/usr/bin/env bash
# Installs a build into a scratch prefix, as a packager would, and checks what a
# desktop gets from it: the program, which starts from where it was installed, and
# a valid entry for the application menu that starts it.
#   install_test.sh CMAKE BUILD-DIR BINDIR DATADIR
set -euo pipefail

cmake=$1
build=$2
bindir=$3
datadir=$4

# CTest counts exit code 77 as skipped.
command -v desktop-file-validate >/dev/null ||
    { echo "SKIP: desktop-file-validate is not installed (desktop-file-utils)" >&2; exit 77; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A DESTDIR in the caller's environment would put the files somewhere else.
output=$(env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" 2>&1) ||
    fail "cmake --install failed: $output"

program=$prefix/$bindir/physics-quiz
entry=$prefix/$datadir/applications/physics-quiz.desktop
expected=$(printf '%s\n' "$program" "$entry" | sort)
installed=$(find "$prefix" -type f | sort)
[ "$installed" = "$expected" ] ||
    fail "installed files differ; expected:"$'\n'"$expected"$'\n'"installed:"$'\n'"$installed"
[ -x "$program" ] || fail "$program is not executable"

# Hints are advice about menus in general; errors and warnings are faults of the entry.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -E 'error:|warning:' <<<"$report" >&2; then
    fail "desktop-file-validate complains about $entry"
fi

# The menu starts the command named on the Exec line, looked up on the path.
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ "$command" = "$(basename "$program")" ] ||
    fail "the entry starts \"$command\", not the installed $(basename "$program")"

# Started without a display, the installed program gets as far as saying so: its
# libraries and everything it needs came with it.
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "the installed program ended with status $status: $message"
[[ $message == "Нет дисплея для показа окон программы:"* ]] ||
    fail "the installed program said: $message"
echo "installed and valid: ${installed//$'\n'/ }"
