#!/usr/bin/env bash
# Starts the built quiz in a real X server (Xvfb, no window manager) and answers
# it with real mouse clicks, as a pupil would.
#   real_window_test.sh PROGRAM
set -euo pipefail

program=$1
screen_width=1024
screen_height=768
work=$(mktemp -d)
quiz_pid=""
xvfb_pid=""

cleanup() {
    [ -n "$quiz_pid" ] && kill "$quiz_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        local shot="${TMPDIR:-/tmp}/real_window_failure.png"
        import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    fi
    exit 1
}

# Waits up to five seconds for a command to succeed.
eventually() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

start_x() {
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    eventually test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

start_quiz() {
    QT_QPA_PLATFORM=xcb "$program" >"$work/quiz.log" 2>&1 &
    quiz_pid=$!
}

visible_window() { # title
    xdotool search --onlyvisible --name "^$1\$" | head -n1 | grep .
}

window_of() { # title -> id, waiting for it to show
    eventually visible_window "$1" || fail "window \"$1\" did not appear"
    visible_window "$1"
}

# Sets x, y, width, height of a window's client area on the screen.
read_geometry() { # id
    local info
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
}

is_unmapped() { # id
    xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'
}

click_at() { # id client-x client-y
    read_geometry "$1"
    xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

expect_size_and_centred() { # id width height
    read_geometry "$1"
    [ "$width" -eq "$2" ] && [ "$height" -eq "$3" ] ||
        fail "window $1 is ${width}x${height}, expected $2x$3"
    local dx=$((2 * x + $2 - screen_width)) dy=$((2 * y + $3 - screen_height))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "window $1 at $x,$y is not centred"
}

expect_running() {
    kill -0 "$quiz_pid" 2>/dev/null || fail "the quiz ended: $(cat "$work/quiz.log")"
}

start_x
start_quiz

# Question 1: a wrong answer, then the right one.
form1=$(window_of 1)
expect_size_and_centred "$form1" 351 125
click_at "$form1" 48 72  # Option2's circle
click_at "$form1" 184 104 # "Далее"
expect_running
xwininfo -id "$form1" | grep -q 'IsViewable' || fail "window 1 went after a wrong answer"
click_at "$form1" 48 48  # Option1's circle
click_at "$form1" 184 104
form2=$(window_of 2)
eventually is_unmapped "$form1" || fail "window 1 still shown after the right answer"
expect_size_and_centred "$form2" 425 170
expect_running

echo "real window test passed"
