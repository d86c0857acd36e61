#!/usr/bin/env bash
# Shows the game's window on a virtual X display (Xvfb, no window manager) and checks, from the
# X server's side, that the window shows the picture the game drew, that full screen covers the
# screen with the whole title and takes clicks where they are seen, and that SIGTERM ends the
# game while a question waits (the XvfbWindow tests of app_tests, and of app_game_tests for the
# battle frame); the screen shots of the sample title and of the battle frame are left in
# screenshots/ of the current folder. ctest runs it as XvfbWindowCheck and XvfbBattleFrameCheck,
# as XvfbBattlePlayCheck for a player's turn played by clicks (the XvfbPlay tests of
# app_game_tests) and as XvfbBattleToItsEndCheck for the drill played so to its end (the
# XvfbPlayToTheEnd tests). Without Xvfb it says so and exits 77, which ctest counts as skipped.
#
#   scripts/xvfb_window_check.sh build/bin/app_tests [gtest filter, XvfbWindow.* unless given]
set -euo pipefail

tests="${1:-}"
filter="${2:-XvfbWindow.*}"
if [[ -z "$tests" || ! -x "$tests" ]]; then
  echo "usage: $0 path/to/app_tests [gtest filter]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (Debian package xvfb); the window check needs it"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT

# A display of our own with a 24-bit visual, not reachable over the network. The server picks
# a free display number itself (-displayfd), so checks running side by side never share one,
# and it does not reset when its last client leaves (-noreset): a window opened while it resets
# would be refused.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
display="$(head -n 1 "$work/display" 2>/dev/null || true)"
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "error: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$display"
export VRX_XVFB_WINDOW_CHECK=1
export VRX_SCREENSHOT_DIR="$PWD/screenshots"
export SDL_AUDIODRIVER=dummy
# In a sanitizer build: the X11 and D-Bus libraries SDL opens on a real display keep some blocks
# until the end, which LeakSanitizer would report as ours. Our own code is leak-checked by the
# same render tests on the dummy driver; here the leak check alone is off (later options win).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$tests" --gtest_filter="$filter"
