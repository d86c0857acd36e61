#!/usr/bin/env bash
# Shows the game's window on a virtual X display (xvfb-run) and checks, from the X server's
# side, that the window shows the picture the game drew (the XvfbWindow test of render_tests).
# ctest runs it as XvfbWindowCheck. Without xvfb-run it says so and exits 77, which ctest
# counts as skipped.
#
#   scripts/xvfb_window_check.sh build/bin/render_tests
set -euo pipefail

tests="${1:-}"
if [[ -z "$tests" || ! -x "$tests" ]]; then
  echo "usage: $0 path/to/render_tests" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb); the window check needs it"
  exit 77
fi

export VRX_XVFB_WINDOW_CHECK=1
export SDL_AUDIODRIVER=dummy
# In a sanitizer build: the X11 and D-Bus libraries SDL opens on a real display keep some blocks
# until the end, which LeakSanitizer would report as ours. Our own code is leak-checked by the
# same render tests on the dummy driver; here the leak check alone is off (later options win).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A display of our own with a 24-bit visual, not reachable over the network.
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$tests" --gtest_filter='XvfbWindow.*'
