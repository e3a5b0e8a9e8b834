# shellcheck shell=bash disable=SC2034,SC2154  # its variables are shared with the script that sources it
# Shared by the real-window tests and the process benchmark: an X server of our
# own (Xvfb), a window manager if asked for, and the quiz's windows driven by
# real clicks. Source it after setting $work (a scratch folder) and defining
# fail(); it sets DISPLAY and xvfb_pid. Set screen_width and screen_height
# first for another screen than 1024x768.

# The probes read and match window titles in UTF-8, whatever the caller's locale.
export LC_ALL=C.UTF-8

screen_width=${screen_width:-1024}
screen_height=${screen_height:-768}
xvfb_pid=""
wm_pid=""

# Ends the given processes; empty arguments are skipped.
stop_processes() { # pid...
    for pid in "$@"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
}

# Waits up to ten seconds for a command to succeed: long enough for a loaded
# machine running the sanitizer build, short enough to fail rather than hang.
eventually() {
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

start_x() {
    # -noreset: a server that resets whenever its last client leaves turns away
    # the clients that connect meanwhile, such as a program starting while a
    # probe of ours has just disconnected.
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    eventually test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# The manager runs, and one with a panel has taken the panel's strip from the
# work area, as on a desktop where the quiz is started.
manager_ready() { # name
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || return 1
    [ "$1" != icewm ] && return 0
    read_work_area
    [ "$area_height" -lt "$screen_height" ]
}

# Starts a window manager and waits until it is ready; sets wm_pid.
start_wm() { # name
    "$1" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    eventually manager_ready "$1" || fail "$1 did not start: $(cat "$work/wm.log")"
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

# Sets frame_left, frame_right, frame_top, frame_bottom: what the window manager
# draws around a window, all 0 without one.
read_frame() { # id
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    IFS=', ' read -r frame_left frame_right frame_top frame_bottom <<<"${extents:-0, 0, 0, 0}"
}

# Sets area_x, area_y, area_width, area_height: the part of the whole screen
# that windows may take, without the window manager's panels.
read_work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p')
    IFS=', ' read -r area_x area_y area_width area_height _ <<<"${area:-0, 0, $screen_width, $screen_height}"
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

# Each question window: its client size, the centres of the option circles and
# of "Далее" in client coordinates.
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
