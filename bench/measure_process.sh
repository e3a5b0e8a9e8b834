#!/usr/bin/env bash
# The quiz as a whole process against a bare Qt program, in a real X server
# (Xvfb, no window manager): the time from launch until the first window is
# mapped, and the peak resident memory.
#   measure_process.sh QUIZ BARE
# RUNS (default 25) sets how many launches of each program are timed.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 QUIZ BARE" >&2
    exit 2
fi
quiz=$(realpath "$1")
bare=$(realpath "$2")
runs=${RUNS:-25}
work=$(mktemp -d)
program_pid=""
xvfb_pid=""
xev_pid=""

cleanup() {
    stop_processes "$program_pid" "$xev_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=SCRIPTDIR/../tests/x_session.sh
source "$(dirname "$0")/../tests/x_session.sh"

# The right answer of each question window.
declare -A right
right=([1]=1 [2]=3 [3]=1 [4]=2 [5]=3 [6]=3 [7]=2 [8]=1 [9]=1 [10]=1)

launch() { # program
    QT_QPA_PLATFORM=xcb "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
}

stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

median() { # numbers, one a line on standard input
    sort -n | awk '{ value[NR] = $1 }
        END { if (NR % 2) print value[(NR + 1) / 2]; else print (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# --- Launch until the first window is mapped ---------------------------------

# xev reports every window mapped on the screen the moment the server maps it,
# and bash reads its lines as they come: a map is timed to a fraction of a
# millisecond, and no polling process competes with the program for the CPU.
start_map_watch() {
    coproc MAPS { exec stdbuf -oL xev -root -event substructure; }
    xev_pid=$MAPS_PID
    sleep 0.5 # until xev has selected its events
}

# Prints the milliseconds from launching the program until its window with
# the title is mapped.
launch_time() { # program title
    local start mapped line window
    # Microseconds, whatever the locale's decimal mark; no command substitution,
    # whose fork would land inside the span.
    start=${EPOCHREALTIME//[.,]/}
    launch "$1"
    while true; do
        IFS= read -r -t 10 line <&"${MAPS[0]}" || fail "no window \"$2\" of $1 was mapped"
        [[ $line == MapNotify* ]] || continue
        mapped=${EPOCHREALTIME//[.,]/}
        IFS= read -r -t 1 line <&"${MAPS[0]}" # "    event 0x..., window 0x..., override NO"
        window=${line##*window }
        window=${window%%,*}
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$2" ] && break
    done
    stop_program
    sleep 0.1 # lets the server finish with the ended client
    awk -v us=$((mapped - start)) 'BEGIN { printf "%.2f\n", us / 1000 }'
}

# --- Peak memory --------------------------------------------------------------

peak_kib() { # pid
    awk '/^VmHWM:/ {print $2}' "/proc/$1/status"
}

# One road from "1" to "Выход" with the right answers; sets quiz_peak to the
# peak read while "Результат" is shown, just before the end, and leaves the
# peak after each window in $work/road.
measure_quiz_peak() {
    local id centres point
    launch "$quiz"
    : >"$work/road"
    for window in $(seq 10); do
        id=$(window_of "$window")
        echo "$window $(peak_kib "$program_pid")" >>"$work/road"
        read -ra centres <<<"${circle[$window]}"
        point=${centres[$((right[$window] - 1))]}
        click_at "$id" "${point%,*}" "${point#*,}"
        point=${next_button[$window]}
        click_at "$id" "${point%,*}" "${point#*,}"
        eventually is_not_shown "$id" || fail "window $window stayed after its right answer"
    done
    id=$(window_of Результат)
    sleep 0.5 # until it is painted
    quiz_peak=$(peak_kib "$program_pid")
    cp "/proc/$program_pid/status" "$work/quiz.status"
    echo "Результат $quiz_peak" >>"$work/road"
    click_at "$id" 264 163 # "Выход"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the quiz ended with status $status"
}

# Sets bare_peak to the peak of the bare program shown and idle.
measure_bare_peak() {
    launch "$bare"
    window_of hello >/dev/null
    sleep 1 # shown and idle
    kill -0 "$program_pid" 2>/dev/null || fail "$bare ended: $(cat "$work/program.log")"
    bare_peak=$(peak_kib "$program_pid")
    cp "/proc/$program_pid/status" "$work/bare.status"
    stop_program
}

# --- The run --------------------------------------------------------------------

start_x
start_map_watch

# One launch of each first, so that both find the libraries in the page cache.
launch_time "$quiz" 1 >/dev/null
launch_time "$bare" hello >/dev/null
: >"$work/quiz.ms"
: >"$work/bare.ms"
for run in $(seq "$runs"); do
    # Which goes first changes every run, so neither always follows the other.
    if [ $((run % 2)) -eq 1 ]; then
        launch_time "$quiz" 1 >>"$work/quiz.ms"
        launch_time "$bare" hello >>"$work/bare.ms"
    else
        launch_time "$bare" hello >>"$work/bare.ms"
        launch_time "$quiz" 1 >>"$work/quiz.ms"
    fi
done
kill "$xev_pid" 2>/dev/null || true
xev_pid=""

quiz_launch=$(median <"$work/quiz.ms")
bare_launch=$(median <"$work/bare.ms")
measure_quiz_peak
measure_bare_peak

awk -v ql="$quiz_launch" -v bl="$bare_launch" -v qp="$quiz_peak" -v bp="$bare_peak" \
    -v runs="$runs" 'BEGIN {
    printf "\n%-26s %9s %9s %9s  %-12s %s\n", "what", "quiz", "bare", "ratio", "goal", "met"
    printf "%-26s %9.2f %9.2f %9.2f  %-12s %s\n", "launch until mapped, ms", ql, bl, ql / bl,
        "<=1.10", ql / bl <= 1.10 ? "yes" : "NO"
    more = (qp - bp) / 1024
    printf "%-26s %9.2f %9.2f %+9.2f  %-12s %s\n", "peak resident (VmHWM), MiB", qp / 1024,
        bp / 1024, more, "<=+4.00 MiB", more <= 4 ? "yes" : "NO"
    printf "(launch: medians of %d runs each, alternating; memory: one road from \"1\" to \"Выход\"\n", runs
    printf " against the bare program shown and idle)\n"
}'
echo "peak resident along the road, MiB:"
awk '{ printf "  %s %.2f", $1, $2 / 1024 } END { printf "\n" }' "$work/road"
# Where the difference lies when the peak was read: the heap (pictures,
# widgets), files mapped (libraries, fonts) and shared memory (the windows'
# MIT-SHM backing stores).
echo "resident at that moment, MiB (quiz / bare):"
status_kib() { # field file
    awk -v field="$1:" '$1 == field { print $2 }' "$2"
}
for kind in RssAnon RssFile RssShmem; do
    awk -v kind="$kind" -v quiz="$(status_kib "$kind" "$work/quiz.status")" \
        -v bare="$(status_kib "$kind" "$work/bare.status")" \
        'BEGIN { printf "  %s %.2f / %.2f (%+.2f)", kind, quiz / 1024, bare / 1024, (quiz - bare) / 1024 }'
done
echo
