#!/usr/bin/env bash
# Starts the built quiz in a real X server (Xvfb, no window manager) and answers
# it with real mouse clicks, as a pupil would.
#   real_window_test.sh PROGRAM SEND-CLOSE-REQUEST
set -euo pipefail

program=$1
send_close_request=$2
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

# A hidden window is unmapped, and soon gives back its X window altogether.
is_not_shown() { # id
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 0
    grep -q 'Map State: IsUnMapped' <<<"$info"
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

expect_ended_with() { # status
    local status=""
    for _ in $(seq 20); do
        if ! kill -0 "$quiz_pid" 2>/dev/null; then
            wait "$quiz_pid" && status=0 || status=$?
            break
        fi
        sleep 0.05
    done
    [ -n "$status" ] || fail "the quiz did not end within a second"
    [ "$status" -eq "$1" ] ||
        fail "the quiz ended with status $status, expected $1: $(tail -n 30 "$work/quiz.log")"
    quiz_pid=""
}

# Each question window: its title, client size, the centres of the option
# circles and of "Далее" in client coordinates.
declare -A size circle next_button
size[1]="351 125";  circle[1]="48,48 48,72";          next_button[1]="184,104"
size[2]="425 170";  circle[2]="48,72 48,92 48,112";   next_button[2]="216,152"
size[3]="420 237";  circle[3]="64,136 64,165";        next_button[3]="216,216"
size[4]="475 197";  circle[4]="56,99 56,133";         next_button[4]="248,176"
size[5]="410 228";  circle[5]="56,96 56,123 56,152";  next_button[5]="216,208"
size[6]="522 278";  circle[6]="48,112 48,147 48,184"; next_button[6]="272,256"
size[7]="550 198";  circle[7]="56,96 56,120 56,144";  next_button[7]="256,176"
size[8]="633 165";  circle[8]="64,61 64,81 64,104";   next_button[8]="280,144"
size[9]="418 204";  circle[9]="48,80 48,99 48,120";   next_button[9]="216,184"
size[10]="577 187"; circle[10]="56,56 56,80 56,104";  next_button[10]="272,168"

select_option() { # window-number id option
    local centres=(${circle[$1]})
    local point=${centres[$(($3 - 1))]}
    click_at "$2" "${point%,*}" "${point#*,}"
}

press_next() { # window-number id
    local point=${next_button[$1]}
    click_at "$2" "${point%,*}" "${point#*,}"
}

# Answers window N with a script such as "2 N 1 N" (select Option2, press
# "Далее", ...), checking that it is shown, sized and centred first, and that it
# went after the script.
answer() { # window-number script
    local id
    id=$(window_of "$1")
    expect_size_and_centred "$id" ${size[$1]}
    for step in $2; do
        if [ "$step" = N ]; then press_next "$1" "$id"; else select_option "$1" "$id" "$step"; fi
    done
    eventually is_not_shown "$id" || fail "window $1 still shown after its right answer"
    expect_running
}

start_x

# The whole road: a wrong try in one-group windows, both groups in window 5.
start_quiz
form1=$(window_of 1)
click_at "$form1" 48 72   # Option2, wrong
click_at "$form1" 184 104 # "Далее"
sleep 0.2
xwininfo -id "$form1" | grep -q IsViewable || fail "window 1 went after a wrong answer"
expect_running
answer 1 "1 N"
answer 2 "3 N"
answer 3 "2 N 1 N"
answer 4 "1 N 2 N"
answer 5 "1 3 N"
answer 6 "3 N"
answer 7 "2 N"
answer 8 "1 N"
answer 9 "3 N 1 N"
answer 10 "1 N"
result=$(window_of Результат)
expect_size_and_centred "$result" 525 238
import -window root "${TMPDIR:-/tmp}/real_window_result.png" 2>/dev/null || true
click_at "$result" 264 163 # "Выход"
expect_ended_with 0

# A middle window closed through its close box ends the quiz too.
start_quiz
answer 1 "1 N"
answer 2 "3 N"
form3=$(window_of 3)
"$send_close_request" "$form3"
expect_ended_with 0

echo "real window test passed"
