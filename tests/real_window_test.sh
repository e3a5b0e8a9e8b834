#!/usr/bin/env bash
# Starts the built quiz in a real X server (Xvfb) and answers it with real mouse
# clicks and keys, as a pupil would: with no window manager, under real ones and
# under stand-ins for how others frame windows, on two monitors, at a screen
# scale of 1.5 and 2, and in the POSIX locale.
#   real_window_test.sh PROGRAM X-TOOL MODE
# MODE: plain | openbox | icewm | two-monitors | two-monitors-panel |
#       stand-in-unlisted | stand-in-after-map | stand-in-never |
#       scale-2 | scale-1.5 | posix-locale
set -euo pipefail

program=$1
x_tool=$2
mode=${3:-plain}

# The quiz's environment: the caller's locale (none at all in posix-locale),
# whichever locale x_session.sh gives the probes, and in scale-1.5 Qt's scale.
quiz_env=(env -u LC_ALL)
[ -n "${LC_ALL:-}" ] && quiz_env+=("LC_ALL=$LC_ALL")
[ "$mode" = posix-locale ] && quiz_env=(env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE)

# The screen's scale as a desktop sets it (Xft.dpi), or as a user asks Qt for it.
scale=1
dpi=""
case $mode in
plain | posix-locale | stand-in-*) wm="" ;;
two-monitors) wm=openbox screen_width=2048 ;;
two-monitors-panel) wm=icewm screen_width=2048 ;;
scale-2) wm=openbox scale=2 dpi=192 ;;
scale-1.5) wm=openbox scale=1.5 quiz_env+=(QT_SCALE_FACTOR=1.5) ;;
*) wm=$mode ;;
esac

# No real X server or input without these: CTest counts exit code 77 as skipped.
for tool in Xvfb xdotool xwininfo xprop $wm; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

work=$(mktemp -d)
quiz_pid=""
helper_pid=""
stand_in_pid=""

cleanup() {
    stop_processes "$quiz_pid" "$helper_pid" "$stand_in_pid" "$wm_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
# Stopped by hand (Ctrl+C, kill), the X server and the quiz go too. CTest's time
# limit kills this script and every process it started at once, with no trap.
trap 'exit 143' TERM INT

fail() {
    echo "FAIL ($mode): $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        local shot
        shot=$(mktemp --tmpdir "real_window_$mode.XXXXXX.png")
        import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    fi
    exit 1
}

# shellcheck source=SCRIPTDIR/x_session.sh
source "$(dirname "$0")/x_session.sh"

start_quiz() {
    "${quiz_env[@]}" "$program" >"$work/quiz.log" 2>&1 &
    quiz_pid=$!
}

# Display pixels of a length given at scale 1.
scaled() { # length
    awk -v size="$1" -v scale="$scale" 'BEGIN { printf "%d\n", size * scale + 0.5 }'
}

# The part of the screen a window is centred in: the monitor it is on, less the
# window manager's panels.
monitor_left=0
monitor_width=$screen_width
case $mode in two-monitors*) monitor_width=$((screen_width / 2)) ;; esac

# The whole frame, title bar included, centred within a pixel.
expect_size_and_centred() { # id width height
    read_geometry "$1"
    local expected_width expected_height
    expected_width=$(scaled "$2") expected_height=$(scaled "$3")
    # Qt rounds a scaled size at the window's edges: a pixel either way.
    local dw=$((width - expected_width)) dh=$((height - expected_height))
    [ "${dw#-}" -le 1 ] && [ "${dh#-}" -le 1 ] ||
        fail "window $1 is ${width}x${height}, expected ${expected_width}x$expected_height"
    read_frame "$1"
    read_work_area
    local left=$((area_x > monitor_left ? area_x : monitor_left))
    local right=$((area_x + area_width < monitor_left + monitor_width ? area_x + area_width : monitor_left + monitor_width))
    local frame_x=$((x - frame_left)) frame_y=$((y - frame_top))
    local frame_width=$((width + frame_left + frame_right)) frame_height=$((height + frame_top + frame_bottom))
    local dx=$((2 * frame_x + frame_width - left - right))
    local dy=$((2 * frame_y + frame_height - 2 * area_y - area_height))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
        fail "window $1's frame at $frame_x,$frame_y ${frame_width}x$frame_height is not centred in $left..$right x $area_y+$area_height"
}

is_active() { # id
    if [ -n "$wm" ]; then
        [ "$(xdotool getactivewindow)" = "$1" ]
    else
        [ "$(xdotool getwindowfocus)" = "$1" ]
    fi
}

expect_active() { # id
    eventually is_active "$1" || fail "window $1 is not active, $(xdotool getwindowfocus) has the focus"
}

expect_running() {
    kill -0 "$quiz_pid" 2>/dev/null || fail "the quiz ended: $(cat "$work/quiz.log")"
}

has_ended() {
    ! kill -0 "$quiz_pid" 2>/dev/null
}

expect_ended_with() { # status
    eventually has_ended || fail "the quiz did not end"
    local status=0
    wait "$quiz_pid" || status=$?
    quiz_pid=""
    [ "$status" -eq "$1" ] ||
        fail "the quiz ended with status $status, expected $1: $(tail -n 30 "$work/quiz.log")"
}

select_option() { # window-number id option
    local centres
    read -ra centres <<<"${circle[$1]}"
    local point=${centres[$(($3 - 1))]}
    click_at "$2" "$(scaled "${point%,*}")" "$(scaled "${point#*,}")"
}

press_next() { # window-number id
    local point=${next_button[$1]}
    click_at "$2" "$(scaled "${point%,*}")" "$(scaled "${point#*,}")"
}

is_selected() { # window-number id option: its circle shows the dot
    local centres
    read -ra centres <<<"${circle[$1]}"
    local point=${centres[$(($3 - 1))]} colour
    colour=$("$x_tool" pixel "$2" "${point%,*}" "${point#*,}")
    [ "${colour%% *}" -lt 128 ]
}

has_feedback_on_first() { # id: window 1's feedback label shows a text
    [ "$("$x_tool" ink "$1" 72 88 65 33)" -gt 0 ]
}

is_shown() { # id
    xwininfo -id "$1" | grep -q IsViewable
}

# A press or a click that must not pass the window on is followed by one that
# must show something on the same window: events are handled in order, so once
# that shows, the first has been handled too, and the window must still be the
# only one of the quiz on the screen.
expect_stayed() { # window-number id
    is_shown "$2" || fail "window $1 went"
    ! visible_window $(($1 + 1)) >/dev/null || fail "window $(($1 + 1)) opened while $1 stayed"
    expect_running
}

# Answers window N with a script such as "2 N 1 N" (select Option2, press
# "Далее", ...), checking that it is shown, sized, centred and active first, and
# that it went after the script.
answer() { # window-number script
    local id
    id=$(window_of "$1")
    local client
    read -ra client <<<"${size[$1]}"
    expect_size_and_centred "$id" "${client[0]}" "${client[1]}"
    expect_active "$id"
    for step in $2; do
        if [ "$step" = N ]; then press_next "$1" "$id"; else select_option "$1" "$id" "$step"; fi
    done
    eventually is_not_shown "$id" || fail "window $1 still shown after its right answer"
    expect_running
}

# Both the EWMH title and the old ICCCM one, which some window managers and
# taskbars still read, say the window's caption.
expect_title() { # id title
    local net old
    net=$(xprop -id "$1" _NET_WM_NAME)
    old=$(xprop -id "$1" WM_NAME)
    [ "$net" = "_NET_WM_NAME(UTF8_STRING) = \"$2\"" ] || fail "window $1's title reads $net"
    [[ $old == "WM_NAME("*") = \"$2\"" ]] || fail "window $1's old title reads $old"
}

# Sets form1 and launch_ms: the milliseconds from launching the quiz until its
# window 1 shows, polled a few milliseconds apart.
launch_until_first_window() {
    local start=${EPOCHREALTIME//[.,]/}
    start_quiz
    form1=""
    for _ in $(seq 2000); do
        form1=$(visible_window 1) && break
        sleep 0.005
    done
    [ -n "$form1" ] || fail "window \"1\" did not appear"
    launch_ms=$(((${EPOCHREALTIME//[.,]/} - start) / 1000))
}

start_x
[ -n "$dpi" ] && xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
case $mode in two-monitors*)
    "$x_tool" split-screen >"$work/monitors" 2>&1 &
    helper_pid=$!
    eventually grep -q ready "$work/monitors" || fail "no monitors: $(cat "$work/monitors")"
    ;;
esac
[ -n "$wm" ] && start_wm "$wm"

case $mode in
stand-in-*)
    # Window 1 shows as soon under the stand-in as with no manager at all, and
    # centred with the frame the stand-in draws, however late it tells it.
    launch_until_first_window
    bare_ms=$launch_ms
    "$x_tool" close "$form1"
    expect_ended_with 0
    "$x_tool" wm "${mode#stand-in-}" >"$work/stand-in.log" 2>&1 &
    stand_in_pid=$!
    eventually grep -q ready "$work/stand-in.log" || fail "no stand-in: $(cat "$work/stand-in.log")"
    launch_until_first_window
    [ $((launch_ms - bare_ms)) -le 150 ] ||
        fail "window 1 took $launch_ms ms to show, against $bare_ms ms with no window manager"
    answer 1 "1 N"
    answer 2 "3 N"
    form3=$(window_of 3)
    expect_size_and_centred "$form3" 420 237
    "$x_tool" close "$form3"
    expect_ended_with 0
    echo "real window test passed ($mode: window 1 after $launch_ms ms, $bare_ms ms with no manager)"
    exit 0
    ;;
two-monitors*)
    # Window 1 opens on the primary monitor; the pupil moves it to the other one,
    # and the next windows follow it there.
    start_quiz
    answer_on_right() {
        monitor_left=$((screen_width / 2))
        answer "$@"
    }
    form1=$(window_of 1)
    expect_size_and_centred "$form1" 351 125
    xdotool windowmove "$form1" $((screen_width / 2 + 300)) 200
    moved() { read_geometry "$form1" && [ "$x" -ge $((screen_width / 2)) ]; }
    eventually moved || fail "window 1 could not be moved to the second monitor"
    select_option 1 "$form1" 1
    press_next 1 "$form1"
    answer_on_right 2 "3 N"
    answer_on_right 3 "1 N"
    form4=$(window_of 4)
    expect_size_and_centred "$form4" 475 197
    "$x_tool" close "$form4"
    expect_ended_with 0
    echo "real window test passed ($mode)"
    exit 0
    ;;
scale-*)
    start_quiz
    answer 1 "1 N"
    form2=$(window_of 2)
    expect_size_and_centred "$form2" 425 170
    expect_active "$form2"
    "$x_tool" close "$form2"
    expect_ended_with 0
    echo "real window test passed ($mode)"
    exit 0
    ;;
esac

# The whole road: a wrong try in one-group windows, both groups in window 5.
start_quiz
form1=$(window_of 1)
select_option 1 "$form1" 2 # wrong
press_next 1 "$form1"
eventually has_feedback_on_first "$form1" || fail "window 1 shows no mark after a wrong answer"
expect_stayed 1 "$form1"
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
expect_title "$result" Результат
expect_size_and_centred "$result" 525 238
expect_active "$result"
click_at "$result" 264 163 # "Выход"
expect_ended_with 0

# The keyboard alone: the focus starts on the picture of window 1; Tab reaches
# Option1, Space selects it, Tab reaches "Далее" and Enter presses it.
start_quiz
form1=$(window_of 1)
expect_active "$form1"
xdotool key --delay 50 Tab space Tab Return
form2=$(window_of 2)
expect_active "$form2"
eventually is_not_shown "$form1" || fail "window 1 still shown after Enter"
xdotool key Return # "Далее" has the focus; with nothing selected nothing happens
select_option 2 "$form2" 3
eventually is_selected 2 "$form2" 3 || fail "window 2 did not select its Option3"
expect_stayed 2 "$form2"

# A middle window closed through its close box ends the quiz too.
answer 2 "N"
form3=$(window_of 3)
"$x_tool" close "$form3"
expect_ended_with 0

echo "real window test passed ($mode)"
