#!/usr/bin/env bash
# Starts the built quiz in a real X server (Xvfb, no window manager) and answers
# it with real mouse clicks, as a pupil would.
#   real_window_test.sh PROGRAM SEND-CLOSE-REQUEST
set -euo pipefail

# No real X server or input without these: CTest counts exit code 77 as skipped.
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

program=$1
send_close_request=$2
work=$(mktemp -d)
quiz_pid=""
xvfb_pid=""

cleanup() {
    stop_processes "$quiz_pid" "$xvfb_pid"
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

# shellcheck source=SCRIPTDIR/x_session.sh
source "$(dirname "$0")/x_session.sh"

start_quiz() {
    QT_QPA_PLATFORM=xcb "$program" >"$work/quiz.log" 2>&1 &
    quiz_pid=$!
}

expect_size_and_centred() { # id width height
    read_geometry "$1"
    [ "$width" -eq "$2" ] && [ "$height" -eq "$3" ] ||
        fail "window $1 is ${width}x${height}, expected $2x$3"
    local dx=$((2 * x + $2 - screen_width)) dy=$((2 * y + $3 - screen_height))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "window $1 at $x,$y is not centred"
}

has_focus() { # id
    [ "$(xdotool getwindowfocus)" = "$1" ]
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

select_option() { # window-number id option
    local centres
    read -ra centres <<<"${circle[$1]}"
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
    local client
    read -ra client <<<"${size[$1]}"
    expect_size_and_centred "$id" "${client[0]}" "${client[1]}"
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

# The keyboard alone: the focus starts on the picture of window 1; Tab reaches
# Option1, Space selects it, Tab reaches "Далее" and Enter presses it.
start_quiz
form1=$(window_of 1)
eventually has_focus "$form1" || fail "window 1 did not get the keyboard focus"
xdotool key --delay 50 Tab space Tab Return
form2=$(window_of 2)
eventually has_focus "$form2" || fail "window 2 did not get the keyboard focus"
eventually is_not_shown "$form1" || fail "window 1 still shown after Enter"
xdotool key Return # "Далее" has the focus; with nothing selected nothing happens
sleep 0.2
xwininfo -id "$form2" | grep -q IsViewable || fail "window 2 went with nothing selected"

# A middle window closed through its close box ends the quiz too.
answer 2 "3 N"
form3=$(window_of 3)
"$send_close_request" "$form3"
expect_ended_with 0

echo "real window test passed"
